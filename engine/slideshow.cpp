#include "slideshow.h"

#include "backgroundpainter.h"
#include "controls.h"
#include "frmscreensaver.h"
#include "mediakinds.h"
#include "picturebox.h"
#include "picturejob.h"
#include "picturelayout.h"
#include "pictureloader.h"
#include "rules.h"
#include "system.h"
#include "timer.h"
#include "twips.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <limits>

// The slide that the next tick shows, worked out off the window's thread.
struct SlideAhead {
    QStringList names;   // the list, when this run also listed the folder
    bool listed = false; // `names` holds the listing
    int16_t index = 0;   // SlideIndex once shown
    bool found = false;  // a picture to show (else nothing changes)
    QString path;
    QDateTime modified; // of the file decoded, to know it again
    qint64 bytes = -1;
    LoadedPicture picture;
    QRect place; // a stretched slide's place
};

namespace {

// What a slide is decoded for: the screen and the client area, pixels.
struct SlideView {
    bool stretched = false;
    int screenWidth = 0, screenHeight = 0;
    int clientWidth = 0, clientHeight = 0;
    double twipsPerPixel = 15;
};

// Names only, at positions 1..count (0 unused), in the listing's (name) order.
// The positions are 16-bit.
QStringList slideNames(const QString& folder)
{
    QStringList names{QString()};
    for (const QString& name : ListFiles(folder)) {
        if (names.size() > std::numeric_limits<int16_t>::max())
            break;
        if (IsPictureFileName(name))
            names.append(name);
    }
    return names;
}

// Decodes `path` for the view into `slide`; false when it is no picture.
bool decodeSlide(SlideAhead& slide, const QString& path, const SlideView& view,
                 const PictureJob::Cancelled& cancelled)
{
    slide.path = path;
    if (!view.stretched) {
        // Of a picture larger than the window only the middle shows.
        PictureRequest request;
        request.visibleSize = QSize(view.clientWidth + 4, view.clientHeight + 4);
        request.centred = true;
        slide.picture = LoadPicture(path, request, &cancelled);
        return !slide.picture.isNull();
    }
    // The header alone gives the proportions; the picture is then decoded
    // once, straight at the size it is shown.
    const QSize size = PictureSize(path, &cancelled);
    if (size.isEmpty())
        return false;
    slide.place = StretchedSlideRect(size, view.screenWidth, view.screenHeight, view.twipsPerPixel);
    // A picture so thin that its stretched side rounds to no pixel at all
    // shows as nothing.
    if (slide.place.isEmpty())
        return true;
    PictureRequest request;
    request.scaledSize = slide.place.size();
    slide.picture = LoadPicture(path, request, &cancelled);
    return !slide.picture.isNull();
}

// The slide after `from`: a file that cannot be read as a picture is passed
// over for the next one, once round the list at most. The same file as the
// one shown (unchanged since) is not decoded again.
SlideAhead nextSlide(const QStringList& names, const QString& folder, int16_t from,
                     const SlideView& view, const SlideAhead& shown,
                     const PictureJob::Cancelled& cancelled, std::atomic<int>& trying)
{
    SlideAhead slide;
    slide.index = from;
    const auto count = int16_t(names.size() - 1);
    for (int tries = 0; tries < count && !cancelled; ++tries) {
        slide.index = NextSlideIndex(slide.index, count);
        trying = slide.index;
        const QString path = QDir(folder).filePath(names.value(slide.index));
        const QFileInfo info(path);
        const QDateTime modified = info.lastModified();
        const qint64 bytes = info.size();
        if (shown.found && path == shown.path && modified == shown.modified && bytes == shown.bytes) {
            slide.found = true;
            slide.path = path;
            slide.modified = modified;
            slide.bytes = bytes;
            slide.picture = shown.picture;
            slide.place = shown.place;
            break;
        }
        SlideAhead decoded;
        if (decodeSlide(decoded, path, view, cancelled)) {
            decoded.index = slide.index;
            decoded.found = true;
            decoded.modified = modified;
            decoded.bytes = bytes;
            slide = std::move(decoded);
            break;
        }
    }
    return slide;
}

} // namespace

SlideShow::SlideShow(frmScreenSaver& window) : m_window(window)
{
    // Design places and sizes, in twips, until a picture sizes them.
    bmpFloat = new PictureBox(&window);
    MoveTwips(bmpFloat, 2160, 1440, 480, 480);
    bmpFloat->setEnabled(false);
    bmpFloat->setAutoSize(true);
    bmpFloat->setBorderStyle(0);
    bmpFloat->hide();
    window.WatchControl(bmpFloat, frmScreenSaver::ControlInput::ClicksMoves);

    ImageStretchSlide = new ImageBox(&window);
    MoveTwips(ImageStretchSlide, 240, 1680, 2055, 2055);
    ImageStretchSlide->setStretch(true);
    ImageStretchSlide->hide();
    // An image control is drawn on the window's surface, under picture boxes.
    ImageStretchSlide->lower();
    window.WatchControl(ImageStretchSlide, frmScreenSaver::ControlInput::Clicks);

    TimerSlides = new Timer(this);
    connect(TimerSlides, &Timer::fired, this, &SlideShow::TimerSlides_Timer);
    m_job = new PictureJob(this);
}

SlideShow::~SlideShow()
{
    delete bmpFloat;
    delete ImageStretchSlide;
}

void SlideShow::Start()
{
    // The list is built once per run, off the window's thread: a folder of
    // many thousands of files must not hold the first frame. Until it is
    // ready the list is empty and a tick is owed.
    SlideFiles = QStringList{QString()};
    SlideCount = 0;
    TimerSlides->setInterval(SlideIntervalMs(m_window.Config.SlideShowSeconds));
    m_ahead.reset();
    PrepareNextSlide();
}

void SlideShow::Pause()
{
    m_shownBeforePause = !bmpFloat->isHidden();
    bmpFloat->hide();
}

void SlideShow::Resume() { bmpFloat->setVisible(m_shownBeforePause); }

void SlideShow::Stop()
{
    TimerSlides->setEnabled(false);
    m_job->cancel();
}

bool SlideShow::PicturesPending() const { return m_job->isBusy(); }

void SlideShow::PrepareNextSlide() { PrepareSlideAfter(SlideIndex); }

void SlideShow::PrepareSlideAfter(int16_t from)
{
    SlideView view;
    view.stretched = m_window.Config.SlideShowFit;
    view.screenWidth = m_window.ScreenWidthPx;
    view.screenHeight = m_window.ScreenHeightPx;
    // The first slide is decoded during start-up, before the client area is
    // measured: the window covers the screen.
    view.clientWidth = m_window.ClientWidth > 0 ? m_window.ClientWidth
                                                : std::max<int>(m_window.ScreenWidthPx, m_window.width());
    view.clientHeight = m_window.ClientHeight > 0
                            ? m_window.ClientHeight
                            : std::max<int>(m_window.ScreenHeightPx, m_window.height());
    view.twipsPerPixel = twips::perPixel(&m_window);

    const bool listing = SlideCount == 0 && !m_ahead;
    const QStringList names = SlideFiles;
    const QString folder = m_window.Config.ForegroundImageFileName;
    const SlideAhead shown = m_shown ? *m_shown : SlideAhead();
    auto trying = std::make_shared<std::atomic<int>>(
        names.size() > 1 ? NextSlideIndex(from, int16_t(names.size() - 1)) : from);
    m_trying = trying;
    // A job started by a tick has its whole interval by the next tick; one
    // started between ticks has it by the tick after.
    m_jobTick = m_inTick ? m_ticks : m_ticks + 1;
    m_listing = listing;
    m_job->start<SlideAhead>(
        [=](const PictureJob::Cancelled& cancelled) {
            if (!listing)
                return nextSlide(names, folder, from, view, shown, cancelled, *trying);
            const QStringList listed = slideNames(folder);
            SlideAhead slide = nextSlide(listed, folder, from, view, shown, cancelled, *trying);
            slide.names = listed;
            slide.listed = true;
            return slide;
        },
        [this](SlideAhead slide) {
            if (slide.listed) {
                SlideFiles = slide.names;
                SlideCount = int16_t(SlideFiles.size() - 1);
                slide.names.clear();
            }
            m_ahead = std::make_shared<SlideAhead>(std::move(slide));
            if (m_owed) {
                m_owed = false;
                ShowPreparedSlide();
            }
        });
}

void SlideShow::TimerSlides_Timer()
{
    ++m_ticks;
    m_inTick = true;
    if (m_job->isBusy() || !m_ahead) {
        m_owed = true; // shown the moment it is ready
        // A slide that has had a whole interval and is still not ready (a
        // hostile file the helper takes seconds over) is passed over for the
        // next one, so that the show goes on. Once every slide has been
        // passed over in a row, all of them are slow: the next is waited for.
        const bool hadItsInterval = m_jobTick < m_ticks;
        if (m_job->isBusy() && !m_listing && SlideCount > 1 && hadItsInterval &&
            m_passedOver < SlideCount) {
            ++m_passedOver;
            PrepareSlideAfter(int16_t(m_trying ? m_trying->load() : SlideIndex));
        }
    } else {
        ShowPreparedSlide();
    }
    m_inTick = false;
    DoEvents();
}

void SlideShow::ShowPreparedSlide()
{
    // With no picture at all in the folder there is nothing to show.
    if (SlideCount == 0 || !m_ahead)
        return;
    const SlideAhead& slide = *m_ahead;
    if (slide.found) {
        // Decoded ahead: a file changed or gone since is read again now (the
        // slide shows once it is ready), so what shows is what the folder holds.
        const QFileInfo info(slide.path);
        if (!info.isFile() || info.lastModified() != slide.modified || info.size() != slide.bytes) {
            m_owed = true;
            PrepareNextSlide();
            return;
        }
    }
    SlideIndex = slide.index;
    m_shown = m_ahead;
    m_passedOver = 0;
    if (slide.found) {
        if (m_window.Config.SlideShowFit) {
            // Stretched to the screen by the landscape/portrait rule.
            bmpFloat->hide();
            ImageStretchSlide->hide();
            ImageStretchSlide->setGeometry(slide.place);
            ImageStretchSlide->show();
            if (slide.picture.isNull())
                ImageStretchSlide->clearPicture();
            else
                ImageStretchSlide->setPicture(slide.picture);
            m_window.Background().bmpBackground->hide();
        } else {
            // At its own size, centred in the client area, in bmpFloat.
            ImageStretchSlide->hide();
            bmpFloat->show();
            bmpFloat->setPicture(slide.picture); // the box takes the picture's size
            bmpFloat->move(CentredPosition(bmpFloat->size(), m_window.ClientWidth, m_window.ClientHeight));
            bmpFloat->setEnabled(false);
        }
    }
    // The one after it, decoded while this one shows.
    PrepareNextSlide();
}
