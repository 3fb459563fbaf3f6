// The floating image, with or without its vapor trail.
#include "frmscreensaver.h"

#include "picturebox.h"
#include "picturejob.h"
#include "picturelayout.h"
#include "pictureloader.h"
#include "rules.h"
#include "system.h"
#include "timer.h"
#include "updatepacer.h"

#include <algorithm>
#include <cstdlib>

void frmScreenSaver::PrepareFloatingImage()
{
    TimerBounce->setInterval(SpeedInterval());
    if (Config.ForegroundVaporTrail == VaporTrailMode::Nothing)
        return; // nothing is drawn, so nothing is read
    // Decoded ahead, off the window's thread: the motion starts once it is
    // ready. A picture larger than the window bounces at every tick on that
    // axis and so only trembles by a step about its top-left corner: nothing
    // beyond the window plus one step of it ever shows, and nothing more is
    // decoded. (The client area is not measured yet: the window covers the
    // screen.)
    const int reach = std::abs(int(Config.ImageStep)) + 2;
    const int width = std::max<int>(ClientWidth, std::max<int>(ScreenWidthPx, this->width()));
    const int height = std::max<int>(ClientHeight, std::max<int>(ScreenHeightPx, this->height()));
    PictureRequest request;
    request.visibleSize = QSize(width + reach, height + reach);
    const QString file = Config.ForegroundImageFileName;
    m_floatJob->start<LoadedPicture>(
        [file, request](const PictureJob::Cancelled& cancelled) {
            return LoadPicture(file, request, &cancelled);
        },
        [this](LoadedPicture picture) {
            m_floatPicture = std::make_shared<LoadedPicture>(std::move(picture));
        });
}

void frmScreenSaver::LoadFloatingPicture()
{
    if (m_floatPictureRead)
        return; // bmpFloat already holds it (or it was no picture)
    m_floatPictureRead = true;
    if (!m_floatPicture || m_floatPicture->isNull())
        bmpFloat->clearPicture();
    else
        bmpFloat->setPicture(*m_floatPicture);
}

void frmScreenSaver::TimerBounce_Timer()
{
    const bool trail = Config.ForegroundVaporTrail == VaporTrailMode::Trail;
    const bool noTrail = Config.ForegroundVaporTrail == VaporTrailMode::NoTrail;

    // The motion starts once its picture is ready: until then a tick does
    // nothing, so every position is the one it would have been.
    if (m_floatJob->isBusy()) {
        DoEvents();
        return;
    }

    if (FloatStepX == 0) {
        // First tick; with a step of 0 every tick is a first one.
        FloatStepX = Config.ImageStep;
        FloatStepY = Config.ImageStep;
        FloatLoaded = false;
        FloatX = 1;
        FloatY = 1;
        if (trail) {
            // The box stays hidden: it only holds the picture to paint.
            bmpFloat->setEnabled(true);
            bmpFloat->setAutoSize(true);
            LoadFloatingPicture();
        }
    }

    // The far edge is tested first and the near one after, so the near one
    // wins when both hold (a picture larger than the window). Positions and
    // steps are held to 16 bits: a huge step from a hand-edited store sends
    // the picture off the screen and no further.
    const FloatAxis across =
        FloatAxisTick({FloatX, FloatStepX}, bmpFloat->width(), ClientWidth, Config.ImageStep);
    const FloatAxis down =
        FloatAxisTick({FloatY, FloatStepY}, bmpFloat->height(), ClientHeight, Config.ImageStep);
    FloatX = across.position;
    FloatStepX = across.step;
    FloatY = down.position;
    FloatStepY = down.step;

    if (trail) {
        // Painted on the window's surface and never erased: one more copy.
        const LoadedPicture& picture = bmpFloat->Picture();
        if (!picture.isNull())
            PaintPicture(picture.image, FloatX + picture.part.x(), FloatY + picture.part.y(),
                         picture.part.size());
    } else if (noTrail) {
        if (!FloatLoaded) {
            bmpFloat->setAutoSize(true);
            LoadFloatingPicture();
            // A file that is no picture shows nothing, not an empty box.
            bmpFloat->setVisible(!bmpFloat->Picture().isNull());
            FloatLoaded = true;
        }
        // The box goes where the picture is at most once a display frame (at
        // once when a frame has passed): at 1 ms a tick, moving it every
        // tick would flush the screen a thousand times a second for nothing.
        if (!m_floatPacer)
            m_floatPacer = new FramePacer(this, [this] { bmpFloat->move(FloatX, FloatY); });
        m_floatPacer->request();
    }
    DoEvents();
}
