// The slide show of a folder's pictures. The folder is listed and every
// slide decoded off the window's thread, the next one while the one before
// shows, so that a tick only puts a ready picture on the screen.
#include "frmscreensaver.h"

#include "picturebox.h"
#include "picturefile.h"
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
        if (HasPictureExtension(name))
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

void frmScreenSaver::PrepareSlideshow()
{
    // The list is built once per run, off the window's thread: a folder of
    // many thousands of files must not hold the first frame. Until it is
    // ready the list is empty and a tick is owed.
    SlideFiles = QStringList{QString()};
    SlideCount = 0;
    TimerSlides->setInterval(SlideIntervalMs(Config.SlideShowSeconds));
    m_slideAhead.reset();
    PrepareNextSlide();
}

void frmScreenSaver::PrepareNextSlide() { PrepareSlideAfter(SlideIndex); }

void frmScreenSaver::PrepareSlideAfter(int16_t from)
{
    SlideView view;
    view.stretched = Config.SlideShowFit;
    view.screenWidth = ScreenWidthPx;
    view.screenHeight = ScreenHeightPx;
    // The first slide is decoded during start-up, before the client area is
    // measured: the window covers the screen.
    view.clientWidth = ClientWidth > 0 ? ClientWidth : std::max<int>(ScreenWidthPx, width());
    view.clientHeight = ClientHeight > 0 ? ClientHeight : std::max<int>(ScreenHeightPx, height());
    view.twipsPerPixel = twips::perPixel(this);

    const bool listing = SlideCount == 0 && !m_slideAhead;
    const QStringList names = SlideFiles;
    const QString folder = Config.ForegroundImageFileName;
    const SlideAhead shown = m_slideShown ? *m_slideShown : SlideAhead();
    auto trying = std::make_shared<std::atomic<int>>(
        names.size() > 1 ? NextSlideIndex(from, int16_t(names.size() - 1)) : from);
    m_slideTrying = trying;
    // A job started by a tick has its whole interval by the next tick; one
    // started between ticks has it by the tick after.
    m_slideJobTick = m_inSlideTick ? m_slideTicks : m_slideTicks + 1;
    m_slideListing = listing;
    m_slideJob->start<SlideAhead>(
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
            m_slideAhead = std::make_shared<SlideAhead>(std::move(slide));
            if (m_slideOwed) {
                m_slideOwed = false;
                ShowPreparedSlide();
            }
        });
}

void frmScreenSaver::TimerSlides_Timer()
{
    ++m_slideTicks;
    m_inSlideTick = true;
    if (m_slideJob->isBusy() || !m_slideAhead) {
        m_slideOwed = true; // shown the moment it is ready
        // A slide that has had a whole interval and is still not ready (a
        // hostile file the helper takes seconds over) is passed over for the
        // next one, so that the show goes on. Once every slide has been
        // passed over in a row, all of them are slow: the next is waited for.
        const bool hadItsInterval = m_slideJobTick < m_slideTicks;
        if (m_slideJob->isBusy() && !m_slideListing && SlideCount > 1 && hadItsInterval &&
            m_slidesPassedOver < SlideCount) {
            ++m_slidesPassedOver;
            PrepareSlideAfter(int16_t(m_slideTrying ? m_slideTrying->load() : SlideIndex));
        }
    } else {
        ShowPreparedSlide();
    }
    m_inSlideTick = false;
    DoEvents();
}

void frmScreenSaver::ShowPreparedSlide()
{
    // With no picture at all in the folder there is nothing to show.
    if (SlideCount == 0 || !m_slideAhead)
        return;
    const SlideAhead& slide = *m_slideAhead;
    if (slide.found) {
        // Decoded ahead: a file changed or gone since is read again now (the
        // slide shows once it is ready), so what shows is what the folder holds.
        const QFileInfo info(slide.path);
        if (!info.isFile() || info.lastModified() != slide.modified || info.size() != slide.bytes) {
            m_slideOwed = true;
            PrepareNextSlide();
            return;
        }
    }
    SlideIndex = slide.index;
    m_slideShown = m_slideAhead;
    m_slidesPassedOver = 0;
    if (slide.found) {
        if (Config.SlideShowFit) {
            // Stretched to the screen by the landscape/portrait rule.
            bmpFloat->hide();
            ImageStretchSlide->hide();
            ImageStretchSlide->setGeometry(slide.place);
            ImageStretchSlide->show();
            if (slide.picture.isNull())
                ImageStretchSlide->clearPicture();
            else
                ImageStretchSlide->setPicture(slide.picture);
            bmpBackground->hide();
        } else {
            // At its own size, centred in the client area, in bmpFloat.
            ImageStretchSlide->hide();
            bmpFloat->show();
            bmpFloat->setPicture(slide.picture); // the box takes the picture's size
            bmpFloat->move(CentredPosition(bmpFloat->size(), ClientWidth, ClientHeight));
            bmpFloat->setEnabled(false);
        }
    }
    // The one after it, decoded while this one shows.
    PrepareNextSlide();
}
