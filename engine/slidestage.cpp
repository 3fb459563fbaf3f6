#include "slidestage.h"

#include "files/sharelookup.h"
#include "partcontext.h"
#include "picturelayout.h"
#include "pictures/picturebox.h"
#include "pictures/picturejob.h"
#include "screensaverconfig.h"
#include "slidedecode.h"
#include "slidefade.h"
#include "slidelibrary.h"
#include "slideoverlay.h"
#include "timer.h"
#include "twips.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRandomGenerator>

#include <optional>
#include <utility>

namespace
{
// A shown slide's file, as a look-up on its share found it.
struct FileState {
    bool isFile = false;
    QDateTime modified;
    qint64 bytes = -1;
};
} // namespace

SlideStage::SlideStage(PartContext& context, std::shared_ptr<SlideLibrary> library,
                       QWidget* surface, PictureBox* box, ImageBox* stretched, int startAfter,
                       QObject* parent)
    : QObject(parent), m_context(context), m_libraryShared(std::move(library)),
      m_library(*m_libraryShared), m_surface(surface), m_box(box), m_stretched(stretched),
      m_order(std::make_shared<SharedOrder>(context.Choices().SlideShowShuffle, startAfter))
{
    m_job = new PictureJob(this);
    if (context.Choices().SlideShowFade) {
        m_fade.reset(new SlideFade(surface));
        m_fade->frame = [this] { DriftFrame(); };
        m_fade->ended = [this] { ShowSlideControl(); };
    }
    if (Drifting()) {
        // At the display's pace, like a fade.
        m_driftTimer = new Timer(this, 16, false);
        m_driftTimer->setObjectName(QStringLiteral("TimerDrift"));
        connect(m_driftTimer, &Timer::fired, this, &SlideStage::TimerDrift_Timer);
    }
    if (context.Choices().SlideShowFit && context.Choices().SlideShowWhole &&
        context.Choices().SlideShowBlurFill) {
        m_fill.reset(new ImageBox(surface));
        m_fill->setObjectName(QStringLiteral("SlideFill"));
        m_fill->setStretch(true);
        m_fill->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_fill->hide();
    }
    if (context.Choices().SlideShowCaption) {
        m_caption.reset(new SlideOverlay(surface));
        m_caption->setObjectName(QStringLiteral("SlideCaption"));
    }
    if (context.Choices().SlideShowClock) {
        m_clock.reset(new SlideOverlay(surface));
        m_clock->setObjectName(QStringLiteral("SlideClock"));
        m_clockTimer = new Timer(this, kClockTickMs);
        connect(m_clockTimer, &Timer::fired, this, &SlideStage::TickClock);
        TickClock();
    }
}

void SlideStage::TickClock()
{
    if (!m_clock || !m_surface || m_stopped)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    QStringList lines{ClockTime(now.time(), locale)};
    if (m_context.Choices().SlideShowClockDate)
        lines << LongDate(now.date(), locale);
    // Round the monitor's corners a minute at a time, never where the
    // caption is, so that nothing stays in one place for long.
    const qint64 minute = now.toSecsSinceEpoch() / 60;
    if (m_clockMinute >= 0 && minute != m_clockMinute)
        m_clockCorner = NextCorner(m_clockCorner, m_caption ? int(m_caption->Where()) : -1);
    else if (m_caption && m_clockCorner == m_caption->Where())
        m_clockCorner = NextCorner(m_clockCorner, int(m_caption->Where()));
    m_clockMinute = minute;
    if (lines != m_clock->Lines() || m_clockCorner != m_clock->Where() || m_clock->isHidden())
        m_clock->Show(lines, m_clockCorner, MonitorRect());
}

SlideStage::~SlideStage()
{
    if (m_fade) {
        m_fade->frame = nullptr;
        m_fade->ended = nullptr;
    }
}

bool SlideStage::Busy() const
{
    return m_job->isBusy();
}

void SlideStage::ListGrew()
{
    if (m_waiting && !m_stopped)
        Advance();
}

void SlideStage::Tick()
{
    // A monitor's cover goes before its slide show when the window unloads.
    if (m_stopped || !m_surface || !m_box || !m_stretched)
        return;
    ++m_ticks;
    m_inTick = true;
    const int known = m_library.count();
    if (m_job->isBusy() || !m_ahead) {
        m_owed = true; // shown the moment it is ready
        // A slide that has had a whole interval and is still not ready (a
        // hostile file the helper takes seconds over) is passed over for
        // the next one, so that the show goes on. Once every slide has
        // been passed over in a row, all of them are slow: the next is
        // waited for.
        const bool hadItsInterval = m_jobTick < m_ticks;
        if (m_job->isBusy() && known > 1 && hadItsInterval && m_passedOver < known) {
            ++m_passedOver;
            Advance();
        }
    } else {
        ShowPrepared();
    }
    m_inTick = false;
}

void SlideStage::Stop()
{
    m_stopped = true;
    m_job->cancel();
    if (m_driftTimer)
        m_driftTimer->setEnabled(false);
    if (m_clockTimer)
        m_clockTimer->setEnabled(false);
    if (m_fade)
        m_fade->End();
}

void SlideStage::Pause()
{
    if (m_fade)
        m_fade->End();
}

void SlideStage::Advance()
{
    if (m_stopped || !m_surface)
        return;
    const int position = m_order->next(m_library);
    m_waiting = position == 0;
    if (m_waiting) {
        m_job->cancel();
        return;
    }
    Prepare(position);
}

SlideView SlideStage::View() const
{
    SlideView view;
    view.stretched = m_context.Choices().SlideShowFit;
    view.whole = m_context.Choices().SlideShowWhole;
    if (m_surface == &m_context.Host()) {
        const QSize screen = m_context.ScreenSize();
        const QSize client = m_context.ClientSize();
        view.screenWidth = screen.width();
        view.screenHeight = screen.height();
        // The first slide is decoded during start-up, before the client
        // area is measured: the window covers the screen.
        const QSize covered = screen.expandedTo(m_context.Host().size());
        view.clientWidth = client.width() > 0 ? client.width() : covered.width();
        view.clientHeight = client.height() > 0 ? client.height() : covered.height();
    } else {
        view.screenWidth = view.clientWidth = m_surface->width();
        view.screenHeight = view.clientHeight = m_surface->height();
    }
    view.twipsPerPixel = twips::perPixel(m_surface.data());
    view.mostScale = WholeSlideMostScale(m_surface->devicePixelRatioF());
    view.blurFill = view.whole && m_context.Choices().SlideShowBlurFill;
    view.pairs = view.stretched && m_context.Choices().SlideShowPairs;
    view.caption = m_context.Choices().SlideShowCaption;
    view.captionFile = m_context.Choices().SlideShowCaptionFile;
    view.minRating = m_context.Choices().SlideShowMinRating;
    view.zoom = Drifting() ? kPanZoomMost : 1.0;
    return view;
}

QRect SlideStage::MonitorRect() const
{
    if (m_surface == &m_context.Host())
        return QRect(QPoint(0, 0), m_context.ScreenSize());
    return m_surface->rect();
}

QSize SlideStage::ClientSize() const
{
    if (m_surface == &m_context.Host())
        return m_context.ClientSize();
    return m_surface->size();
}

void SlideStage::Prepare(int position)
{
    const SlideView view = View();
    const QString path = m_library.path(position);
    const SlideAhead onScreen = m_shown ? *m_shown : SlideAhead();
    // A job started by a tick has its whole interval by the next tick;
    // one started between ticks has it by the tick after.
    m_jobTick = m_inTick ? m_ticks : m_ticks + 1;
    m_job->start<SlideAhead>(
        [=, library = m_libraryShared, order = m_order](const PictureJob::Cancelled& cancelled) {
            if (path.isEmpty())
                return slideAt(position, path, view, onScreen, cancelled);
            return firstSlideFrom(position, library, order, view, onScreen, cancelled);
        },
        [this](SlideAhead slide) { Prepared(std::move(slide)); });
}

void SlideStage::Prepared(SlideAhead slide)
{
    if (slide.waiting) {
        m_waiting = true; // the list's growth starts the next
        return;
    }
    // A file that cannot be read as a picture is passed over for the
    // next one, once round the list at most. (The decoding thread has
    // passed over those it could already.) A share that hangs is tried
    // again at the next tick, not at once.
    m_misses += slide.passedOver;
    if (!slide.found && !slide.shareHangs && ++m_misses < m_library.count()) {
        Advance();
        return;
    }
    m_misses = 0;
    m_ahead = std::make_shared<SlideAhead>(std::move(slide));
    // The first slide shows the moment it is ready, not one interval on.
    if (m_owed || !m_shown) {
        m_owed = false;
        ShowPrepared();
    }
}

void SlideStage::ShowPrepared()
{
    // With no picture at all in the folder there is nothing to show.
    if (m_library.count() == 0 || !m_ahead || m_stopped || !m_surface || !m_box || !m_stretched)
        return;
    const SlideAhead& slide = *m_ahead;
    if (slide.found) {
        // Decoded ahead: a file changed or gone since is read again now
        // (the slide shows once it is ready), so what shows is what the
        // folder holds.
        // Asked off the window's thread: on a share that stopped
        // answering, the slide decoded ahead shows as it is.
        const QString path = slide.path;
        const std::optional<FileState> now = LookUpOnShare<FileState>(
            path,
            [path] {
                const QFileInfo info(path);
                return FileState{info.isFile(), info.lastModified(), info.size()};
            },
            kChangeCheckMs);
        if (now && (!now->isFile || now->modified != slide.modified || now->bytes != slide.bytes)) {
            m_owed = true;
            const int index = slide.index; // `slide` goes with m_ahead
            m_ahead.reset();
            Prepare(index);
            return;
        }
    }
    m_index = slide.index;
    if (shown)
        shown(m_index);
    const std::shared_ptr<SlideAhead> before = m_shown;
    m_shown = m_ahead;
    m_passedOver = 0;
    if (slide.found)
        Place(slide, before.get());
    // The one after it, decoded while this one shows.
    Advance();
}

QRect SlideStage::PlaceOf(const SlideAhead& slide) const
{
    if (m_context.Choices().SlideShowFit)
        return slide.place;
    const QSize size = slide.picture.image.size();
    const QSize client = ClientSize();
    return {CentredPosition(size, client.width(), client.height()), size};
}

bool SlideStage::Drifting() const
{
    return m_context.Choices().SlideShowPanZoom && m_context.Choices().SlideShowFit;
}

SlideLayer SlideStage::LayerOf(const SlideAhead& slide, const Drift& drift) const
{
    SlideLayer layer;
    layer.picture = slide.picture;
    layer.place = PlaceOf(slide);
    layer.source = drift.on ? DriftSource(drift, DriftProgress(drift)) : QRectF();
    if (m_fill && !slide.fill.isNull()) {
        layer.fill = slide.fill;
        layer.fillPlace = MonitorRect();
    }
    return layer;
}

void SlideStage::ShowSlideControl()
{
    if (m_stopped || !m_box || !m_stretched)
        return;
    if (m_context.Choices().SlideShowFit)
        m_stretched->show();
    else
        m_box->show();
}

void SlideStage::Place(const SlideAhead& slide, const SlideAhead* before)
{
    // The same picture again (a folder of one) has nothing to fade.
    const bool fade = m_fade && m_surface->isVisible() &&
                      m_context.Choices().SlideShowSeconds > 0 &&
                      !(before && before->found &&
                        before->picture.image.cacheKey() == slide.picture.image.cacheKey());
    if (m_fade)
        m_fade->End();
    // The slide that leaves keeps drifting while it fades out.
    m_leaving = m_drift;
    m_drift = Drift();
    if (Drifting() && !slide.picture.isNull()) {
        m_drift.on = true;
        m_drift.motion = PanZoomFor(++m_drifts, QRandomGenerator::global()->generate());
        m_drift.picture = slide.picture.image.size();
        m_drift.since.start();
    }
    if (m_context.Choices().SlideShowFit) {
        // Stretched to the screen by the landscape/portrait rule.
        m_box->hide();
        m_stretched->hide();
        m_stretched->setGeometry(slide.place);
        m_stretched->setSourceRect(m_drift.on ? DriftSource(m_drift, 0) : QRectF());
        m_stretched->show();
        if (slide.picture.isNull())
            m_stretched->clearPicture();
        else
            m_stretched->setPicture(slide.picture);
        if (m_fill) {
            // The whole monitor, under the slide.
            m_fill->setGeometry(MonitorRect());
            m_fill->setPicture(slide.fill);
            m_fill->setVisible(!slide.fill.isNull());
            m_fill->stackUnder(m_stretched);
        }
        if (m_surface == &m_context.Host())
            m_context.HideBackgroundPicture();
    } else {
        // At its own size, centred in the client area.
        m_stretched->hide();
        m_box->show();
        m_box->setPicture(slide.picture); // the box takes the picture's size
        const QSize client = ClientSize();
        m_box->move(CentredPosition(m_box->size(), client.width(), client.height()));
        m_box->setEnabled(false);
    }
    if (m_caption) {
        // A corner further round at every slide, so that nothing burns in.
        m_captionCorner = NextCorner(m_captionCorner);
        m_caption->Show(slide.caption, m_captionCorner, MonitorRect());
        if (m_clock && m_clock->Where() == m_captionCorner)
            TickClock();
    }
    if (fade) {
        const SlideLayer from = before && before->found ? LayerOf(*before, m_leaving) : SlideLayer();
        const SlideLayer to = LayerOf(slide, m_drift);
        QRect area = to.place | from.place;
        if (m_fill) // the fill changes beside the slides too
            area = MonitorRect();
        area &= m_surface->rect();
        if (!area.isEmpty()) {
            // The fade draws the new slide until it is over.
            m_stretched->hide();
            m_box->hide();
            m_fade->Begin(from, to, area, SlideFadeMs(SlideIntervalMs(m_context.Choices().SlideShowSeconds)));
        }
    }
    // Above the slide and the fade: the caption and the clock stay readable
    // while the slides cross.
    if (m_caption)
        m_caption->raise();
    if (m_clock)
        m_clock->raise();
    if (m_driftTimer)
        m_driftTimer->setEnabled(m_drift.on);
}

double SlideStage::DriftProgress(const Drift& drift) const
{
    // From the start of its fade in to the end of its fade out.
    const int interval = SlideIntervalMs(m_context.Choices().SlideShowSeconds);
    const int span = interval + (m_fade ? SlideFadeMs(interval) : 0);
    return span > 0 ? double(drift.since.elapsed()) / span : 1.0;
}

QRectF SlideStage::DriftSource(const Drift& drift, double progress)
{
    return PanZoomSource(drift.picture, drift.motion, progress);
}

void SlideStage::TimerDrift_Timer()
{
    // During a fade, the fade's own frames move both slides.
    if (!m_fade || !m_fade->IsFading())
        DriftFrame();
}

void SlideStage::DriftFrame()
{
    if (m_stopped || !m_stretched || !m_drift.on)
        return;
    const QRectF shown = DriftSource(m_drift, DriftProgress(m_drift));
    if (m_fade && m_fade->IsFading())
        m_fade->SetSources(m_leaving.on ? DriftSource(m_leaving, DriftProgress(m_leaving)) : QRectF(), shown);
    // Hidden while a fade draws the slide, and shown with this part after.
    m_stretched->setSourceRect(shown);
}

void SlideStage::DriftTo(double progress)
{
    if (m_stretched && m_drift.on)
        m_stretched->setSourceRect(DriftSource(m_drift, progress));
}
