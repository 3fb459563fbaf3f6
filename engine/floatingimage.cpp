#include "floatingimage.h"

#include "files/system.h"
#include "partcontext.h"
#include "pictures/picturebox.h"
#include "pictures/picturejob.h"
#include "pictures/pictureloader.h"
#include "pictures/updatepacer.h"
#include "rules.h"
#include "screensaverconfig.h"
#include "timer.h"
#include "twips.h"

#include <algorithm>
#include <cstdlib>

FloatingImage::FloatingImage(PartContext& context) : m_context(context)
{
    bmpFloat = std::make_unique<PictureBox>(&context.Host());
    bmpFloat->setObjectName(QStringLiteral("bmpFloat"));
    // Its design place and size, in twips, until a picture sizes it.
    MoveTwips(bmpFloat.get(), 2160, 1440, 480, 480);
    bmpFloat->setEnabled(false);
    bmpFloat->setAutoSize(true);
    bmpFloat->setBorderStyle(0);
    bmpFloat->hide();
    // Over the centred background; the trail is painted on the window's
    // surface and so stays under both.
    context.WatchControl(bmpFloat.get(), PartContext::ControlInput::ClicksMoves);

    TimerBounce = new Timer(this);
    TimerBounce->setObjectName(QStringLiteral("TimerBounce"));
    connect(TimerBounce, &Timer::fired, this, &FloatingImage::TimerBounce_Timer);
    m_job = new PictureJob(this);
}

FloatingImage::~FloatingImage() = default;

void FloatingImage::Start()
{
    const ScreenSaverConfig& config = m_context.Choices();
    TimerBounce->setInterval(m_context.SpeedInterval());
    if (config.ForegroundVaporTrail == VaporTrailMode::Nothing)
        return; // nothing is drawn, so nothing is read
    // Decoded ahead, off the window's thread: the motion starts once it is
    // ready. A picture larger than the window bounces at every tick on that
    // axis and so only trembles by a step about its top-left corner: nothing
    // beyond the window plus one step of it ever shows, and nothing more is
    // decoded. (The client area is not measured yet: the window covers the
    // screen.)
    const int reach = std::abs(int(config.ImageStep)) + 2;
    const QSize covered =
        m_context.ClientSize().expandedTo(m_context.ScreenSize()).expandedTo(m_context.Host().size());
    PictureRequest request;
    request.visibleSize = covered + QSize(reach, reach);
    const QString file = config.ForegroundImageFileName;
    const double ratio = m_context.Host().devicePixelRatioF();
    m_job->start<LoadedPicture>(
        [file, request, covered, ratio](const PictureJob::Cancelled& cancelled) {
            return LoadFloatingImage(file, request, covered, ratio, cancelled);
        },
        [this](LoadedPicture picture) { m_picture = std::make_shared<LoadedPicture>(std::move(picture)); });
}

LoadedPicture LoadFloatingImage(const QString& file, PictureRequest request, const QSize& screen, double ratio,
                                const std::atomic_bool& cancelled)
{
    // Its own pixels are the screen's: sharp on a scaled desktop, where a
    // pixel of the window is 1.5 or 2 of the screen's.
    const QSize screenPixels = (QSizeF(screen) * ratio).toSize();
    const QSize own = PictureSize(file, &cancelled);
    const bool larger = own.width() > screenPixels.width() || own.height() > screenPixels.height();
    if (larger) {
        // A photo larger than the screen would cover it, and only a corner
        // would move: it is shown whole, a third of the screen's smaller
        // side at most.
        const int side = std::max(1, std::min(screenPixels.width(), screenPixels.height()) / 3);
        request = PictureRequest();
        request.scaledSize = own.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    } else if (ratio != 1.0) {
        request.visibleSize = (QSizeF(request.visibleSize) * ratio).toSize();
    }
    LoadedPicture picture = LoadPicture(file, request, &cancelled);
    if (picture.isNull() || (!larger && ratio == 1.0))
        return picture;
    // The window's pixels it covers: its image drawn one to one on the screen.
    QImage image = std::move(picture.image);
    const QSize shown = (QSizeF(larger ? image.size() : picture.size) / ratio).toSize().expandedTo(QSize(1, 1));
    const QRect part = larger ? QRect(QPoint(0, 0), shown)
                              : QRect((QPointF(picture.part.topLeft()) / ratio).toPoint(),
                                      (QSizeF(picture.part.size()) / ratio).toSize());
    image.setDevicePixelRatio(ratio);
    LoadedPicture onScreen;
    onScreen.size = shown;
    onScreen.part = part;
    onScreen.image = std::move(image);
    return onScreen;
}

void FloatingImage::Pause()
{
    TimerBounce->setEnabled(false);
    m_shownBeforePause = !bmpFloat->isHidden();
    bmpFloat->hide();
}

void FloatingImage::Resume()
{
    TimerBounce->setEnabled(true);
    bmpFloat->setVisible(m_shownBeforePause);
}

void FloatingImage::Stop()
{
    TimerBounce->setEnabled(false);
    m_job->cancel();
}

bool FloatingImage::PicturesPending() const { return m_job->isBusy(); }

void FloatingImage::LoadFloatingPicture()
{
    if (m_pictureRead)
        return; // bmpFloat already holds it (or it was no picture)
    m_pictureRead = true;
    if (!m_picture || m_picture->isNull())
        bmpFloat->clearPicture();
    else
        bmpFloat->setPicture(*m_picture);
}

void FloatingImage::TimerBounce_Timer()
{
    const ScreenSaverConfig& config = m_context.Choices();
    const bool trail = config.ForegroundVaporTrail == VaporTrailMode::Trail;
    const bool noTrail = config.ForegroundVaporTrail == VaporTrailMode::NoTrail;

    // The motion starts once its picture is ready: until then a tick does
    // nothing, so every position is the one it would have been.
    if (m_job->isBusy()) {
        return;
    }

    if (FloatStepX == 0) {
        // First tick; with a step of 0 every tick is a first one.
        FloatStepX = config.ImageStep;
        FloatStepY = config.ImageStep;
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
    const FloatAxis across = FloatAxisTick({FloatX, FloatStepX}, bmpFloat->width(),
                                           m_context.ClientSize().width(), config.ImageStep);
    const FloatAxis down = FloatAxisTick({FloatY, FloatStepY}, bmpFloat->height(),
                                         m_context.ClientSize().height(), config.ImageStep);
    FloatX = across.position;
    FloatStepX = across.step;
    FloatY = down.position;
    FloatStepY = down.step;

    if (trail) {
        // Painted on the window's surface and never erased: one more copy.
        const LoadedPicture& picture = bmpFloat->Picture();
        if (!picture.isNull())
            m_context.PaintPicture(picture.image, FloatX + picture.part.x(),
                                  FloatY + picture.part.y(), picture.part.size());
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
        if (!m_pacer)
            m_pacer = new FramePacer(this, [this] { bmpFloat->move(FloatX, FloatY); });
        m_pacer->request();
    }
}
