#include "slideshow.h"

#include "monitorcovers.h"
#include "partcontext.h"
#include "picturelayout.h"
#include "pictures/picturebox.h"
#include "screensaverconfig.h"
#include "slidefade.h"
#include "slidelibrary.h"
#include "slidestage.h"
#include "timer.h"
#include "twips.h"

#include <algorithm>

SlideShow::SlideShow(PartContext& context)
    : m_context(context), m_newsPosted(std::make_shared<std::atomic<bool>>(false))
{
    // Design places and sizes, in twips, until a picture sizes them.
    bmpFloat = std::make_unique<PictureBox>(&context.Host());
    bmpFloat->setObjectName(QStringLiteral("bmpFloat"));
    MoveTwips(bmpFloat.get(), 2160, 1440, 480, 480);
    bmpFloat->setEnabled(false);
    bmpFloat->setAutoSize(true);
    bmpFloat->setBorderStyle(0);
    bmpFloat->hide();
    context.WatchControl(bmpFloat.get(), PartContext::ControlInput::ClicksMoves);

    ImageStretchSlide = std::make_unique<ImageBox>(&context.Host());
    ImageStretchSlide->setObjectName(QStringLiteral("ImageStretchSlide"));
    MoveTwips(ImageStretchSlide.get(), 240, 1680, 2055, 2055);
    ImageStretchSlide->setStretch(true);
    ImageStretchSlide->hide();
    // An image control is drawn on the window's surface, under picture boxes.
    ImageStretchSlide->lower();
    context.WatchControl(ImageStretchSlide.get(), PartContext::ControlInput::Clicks);

    TimerSlides = new Timer(this);
    TimerSlides->setObjectName(QStringLiteral("TimerSlides"));
    connect(TimerSlides, &Timer::fired, this, &SlideShow::TimerSlides_Timer);
}

SlideShow::~SlideShow()
{
    // The listing's news stops before anything it would reach goes; a
    // decoding thread still under way may hold the list a moment longer.
    if (m_library)
        m_library->stop();
    m_library.reset();
    m_primary.reset();
    m_others.clear();
}

void SlideShow::Start()
{
    // The list is built once per run, off the window's thread, and grows
    // while it is built: a library of many thousands of pictures must not
    // hold the first frame, nor the first slide.
    const ScreenSaverConfig& config = m_context.Choices();
    TimerSlides->setInterval(SlideIntervalMs(config.SlideShowSeconds));
    m_library = std::make_shared<SlideLibrary>(config.ForegroundImageFileName, config.SlideShowSubfolders);
    m_primary = std::make_unique<SlideStage>(m_context, m_library, &m_context.Host(), bmpFloat.get(),
                                             ImageStretchSlide.get(), 0, nullptr);
    m_primary->shown = [this](int position) { m_slideIndex = position; };
    m_started = true;
    if (config.SlideShowAllMonitors && m_context.Covers()) {
        connect(m_context.Covers(), &MonitorCovers::changed, this, &SlideShow::FollowMonitors);
        FollowMonitors();
    }
    // News of a list that grew is posted once until it is read.
    m_library->start([this, sender = m_inbox.sender(), posted = m_newsPosted] {
        if (!posted->exchange(true))
            sender.post([this] { ListGrew(); });
    });
}

void SlideShow::ListGrew()
{
    m_newsPosted->store(false);
    if (!m_library)
        return;
    // Complete first: once it is, the count read after it is the whole list.
    m_listComplete = m_library->complete();
    m_slideCount = m_library->count();
    m_primary->ListGrew();
    for (const auto& other : m_others)
        other->stage->ListGrew();
}

void SlideShow::FollowMonitors()
{
    // A monitor gone takes its slide show with it; a monitor come gets one
    // of its own, its order starting further on than the others'.
    const QList<QWidget*> covers = m_context.Covers()->covers();
    for (auto it = m_others.begin(); it != m_others.end();) {
        SlideStage& stage = *(*it)->stage;
        if (!stage.Surface() || !covers.contains(stage.Surface())) {
            stage.Stop();
            it = m_others.erase(it);
        } else {
            ++it;
        }
    }
    for (QWidget* cover : covers) {
        const bool shown = std::any_of(m_others.begin(), m_others.end(),
                                       [cover](const auto& other) { return other->stage->Surface() == cover; });
        if (shown)
            continue;
        auto other = std::make_unique<CoverStage>();
        other->box.reset(new PictureBox(cover));
        other->box->setAutoSize(true);
        other->box->setBorderStyle(0);
        other->box->hide();
        other->stretched.reset(new ImageBox(cover));
        other->stretched->setStretch(true);
        other->stretched->hide();
        // The cover takes every input itself.
        for (QWidget* control : {static_cast<QWidget*>(other->box), static_cast<QWidget*>(other->stretched)})
            control->setAttribute(Qt::WA_TransparentForMouseEvents);
        other->stage = std::make_unique<SlideStage>(m_context, m_library, cover, other->box, other->stretched,
                                                    int(m_others.size()) + 1, nullptr);
        SlideStage& stage = *other->stage;
        m_others.push_back(std::move(other));
        stage.Advance();
    }
}

void SlideShow::Pause()
{
    m_primary->Pause();
    m_shownBeforePause = !bmpFloat->isHidden();
    bmpFloat->hide();
}

void SlideShow::Resume() { bmpFloat->setVisible(m_shownBeforePause); }

void SlideShow::Stop()
{
    TimerSlides->setEnabled(false);
    if (m_primary)
        m_primary->Stop();
    for (const auto& other : m_others)
        other->stage->Stop();
}

bool SlideShow::PicturesPending() const
{
    if (!m_started)
        return false;
    if (!m_listComplete || m_primary->Busy())
        return true;
    return std::any_of(m_others.begin(), m_others.end(), [](const auto& other) { return other->stage->Busy(); });
}

void SlideShow::TimerSlides_Timer()
{
    m_primary->Tick();
    for (const auto& other : m_others)
        other->stage->Tick();
}

QString SlideShow::SlideFile(int position) const { return m_library ? m_library->name(position) : QString(); }

SlideFade* SlideShow::Fade() const { return m_primary ? m_primary->Fade() : nullptr; }
