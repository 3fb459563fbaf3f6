// The floating image, with or without its vapor trail.
#include "frmscreensaver.h"

#include "picturebox.h"
#include "picturelayout.h"
#include "pictureloader.h"
#include "system.h"
#include "timer.h"
#include "updatepacer.h"

#include <cstdlib>

void frmScreenSaver::PrepareFloatingImage() { TimerBounce->setInterval(SpeedInterval()); }

void frmScreenSaver::LoadFloatingPicture()
{
    if (m_floatPictureRead)
        return; // bmpFloat already holds it (or it was no picture)
    m_floatPictureRead = true;
    // A picture larger than the window bounces at every tick on that axis and
    // so only trembles by a step about its top-left corner: nothing beyond
    // the window plus one step of it ever shows, and nothing more is decoded.
    const int reach = std::abs(int(Config.ImageStep)) + 2;
    PictureRequest request;
    request.visibleSize = QSize(ClientWidth + reach, ClientHeight + reach);
    const LoadedPicture picture = LoadPicture(Config.ForegroundImageFileName, request);
    if (picture.isNull())
        bmpFloat->clearPicture();
    else
        bmpFloat->setPicture(picture);
}

void frmScreenSaver::TimerBounce_Timer()
{
    const bool trail = Config.ForegroundVaporTrail == QLatin1String("True");
    const bool noTrail = Config.ForegroundVaporTrail == QLatin1String("False");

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

    // 16-bit positions and steps, summed in 32 bits and held to 16: a huge
    // step from a hand-edited store sends the picture off the screen and no
    // further.
    FloatX = saturate16(FloatX + FloatStepX);
    FloatY = saturate16(FloatY + FloatStepY);

    // The far edge is tested first and the near one after, so the near one
    // wins when both hold (a picture larger than the window). The step is set,
    // never negated.
    const int16_t back = saturate16(-int(Config.ImageStep));
    if (FloatX + bmpFloat->width() > ClientWidth)
        FloatStepX = back;
    if (FloatX < 0)
        FloatStepX = Config.ImageStep;
    if (FloatY + bmpFloat->height() > ClientHeight)
        FloatStepY = back;
    if (FloatY < 0)
        FloatStepY = Config.ImageStep;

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
