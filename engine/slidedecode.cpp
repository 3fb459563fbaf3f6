#include "slidedecode.h"

#include "files/sharelookup.h"
#include "picturelayout.h"
#include "pictures/photoinfo.h"
#include "pictures/pictureloader.h"
#include "slidelibrary.h"
#include "slideoverlay.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <vector>

int SharedOrder::next(const SlideLibrary& library)
{
    const std::lock_guard lock(mutex);
    if (givenBack > 0)
        return std::exchange(givenBack, 0);
    return order.next(library.count(), library.complete());
}

namespace
{


// Three passes of a box blur over a small picture, each way: close to a
// Gaussian's softness, a few thousand pixels' work.
QImage boxBlurred(QImage image, int radius)
{
    image = std::move(image).convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    std::vector<QRgb> line(std::size_t(std::max(w, h)));
    const auto blurLine = [radius, &line](auto at, int length) {
        for (int pass = 0; pass < 3; ++pass) {
            for (int i = 0; i < length; ++i)
                line[std::size_t(i)] = at(i);
            int sum[3] = {0, 0, 0};
            const auto add = [&sum](QRgb c, int sign) {
                sum[0] += sign * qRed(c);
                sum[1] += sign * qGreen(c);
                sum[2] += sign * qBlue(c);
            };
            // Edges repeat their last pixel.
            const auto px = [&line, length](int i) { return line[std::size_t(std::clamp(i, 0, length - 1))]; };
            for (int i = -radius; i <= radius; ++i)
                add(px(i), 1);
            const int n = 2 * radius + 1;
            for (int i = 0; i < length; ++i) {
                at(i) = qRgb(sum[0] / n, sum[1] / n, sum[2] / n);
                add(px(i - radius), -1);
                add(px(i + radius + 1), 1);
            }
        }
    };
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        blurLine([row](int x) -> QRgb& { return row[x]; }, w);
    }
    for (int x = 0; x < w; ++x)
        blurLine([&image, x](int y) -> QRgb& { return reinterpret_cast<QRgb*>(image.scanLine(y))[x]; }, h);
    return image;
}

// The space beside a whole slide on a monitor of `monitor` size: the photo
// itself, enlarged to cover it, blurred and dimmed; small, to be stretched.
QImage BlurredFill(const QImage& photo, const QSize& monitor)
{
    if (photo.isNull() || monitor.isEmpty())
        return {};
    // The photo as it would fill the monitor (cropped to its proportions), a
    // thirty-second of its size: stretched back over the monitor, smoothly,
    // it is soft all over.
    const QSize small = (monitor / 32).expandedTo(QSize(4, 4));
    const QImage covering =
        photo.scaled(small, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QImage fill = boxBlurred(covering.copy(QRect(QPoint((covering.width() - small.width()) / 2,
                                                        (covering.height() - small.height()) / 2),
                                                 small)),
                             2);
    // Dimmed to about half, so that the photo itself stands out.
    for (int y = 0; y < fill.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(fill.scanLine(y));
        for (int x = 0; x < fill.width(); ++x)
            row[x] = qRgb(qRed(row[x]) * 45 / 100, qGreen(row[x]) * 45 / 100, qBlue(row[x]) * 45 / 100);
    }
    return fill;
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
    slide.place = view.whole ? WholeSlideRect(size, view.screenWidth, view.screenHeight, view.mostScale)
                             : StretchedSlideRect(size, view.screenWidth, view.screenHeight,
                                                  view.twipsPerPixel);
    // A picture so thin that its stretched side rounds to no pixel at all
    // shows as nothing.
    if (slide.place.isEmpty())
        return true;
    PictureRequest request;
    request.scaledSize = (QSizeF(slide.place.size()) * view.zoom).toSize();
    slide.picture = LoadPicture(path, request, &cancelled);
    if (view.blurFill && !slide.picture.isNull())
        slide.fill = BlurredFill(slide.picture.image, QSize(view.screenWidth, view.screenHeight));
    return !slide.picture.isNull();
}

} // namespace

SlideAhead slideAt(int position, const QString& path, const SlideView& view,
                   const SlideAhead& shown, const PictureJob::Cancelled& cancelled)
{
    SlideAhead slide;
    slide.index = position;
    {
        // Only this call may block on a share that stopped answering; one
        // that hangs is not asked again while it does.
        const ShareCall call(path);
        if (call.refused()) {
            slide.shareHangs = true;
            return slide;
        }
        const QFileInfo info(path);
        slide.modified = info.lastModified();
        slide.bytes = info.exists() ? info.size() : -1;
    }
    // An empty file is no picture: no decoder is started for it.
    if (slide.bytes <= 0)
        return slide;
    if (shown.found && !shown.paired && path == shown.path && slide.modified == shown.modified &&
        slide.bytes == shown.bytes) {
        slide.found = true;
        slide.path = path;
        slide.picture = shown.picture;
        slide.place = shown.place;
        slide.caption = shown.caption;
        slide.fill = shown.fill;
        return slide;
    }
    // Its tags, where the caption or the stars need them: a photo rated
    // below the stars asked for is passed over like a file that is no
    // picture, before it is decoded.
    PhotoFacts facts;
    if (view.caption || view.minRating > 0)
        if (PhotoInfo* reader = PhotoInfoReader())
            facts = reader->Read(path);
    if (facts.rating < view.minRating)
        return slide;
    slide.found = !path.isEmpty() && decodeSlide(slide, path, view, cancelled);
    if (slide.found && view.caption)
        slide.caption = SlideCaption(facts, path, slide.modified, view.captionFile);
    return slide;
}


namespace
{

// A photo upright on a wide monitor, or wide on an upright one: shown
// alone, it leaves most of the monitor empty.
bool acrossTheMonitor(const QSize& photo, const SlideView& view)
{
    const bool wideMonitor = view.screenWidth > view.screenHeight;
    return !photo.isEmpty() && view.screenWidth != view.screenHeight && photo.width() != photo.height() &&
           (photo.width() > photo.height()) != wideMonitor;
}

// With the next photo, when it lies across the monitor as `slide` does: both
// whole, side by side along the monitor's long side, in one picture.
// Otherwise the next photo is left for the next slide.
void pairWithNext(SlideAhead& slide, const std::shared_ptr<SlideLibrary>& library,
                  const std::shared_ptr<SharedOrder>& order, const SlideView& view,
                  const PictureJob::Cancelled& cancelled)
{
    if (!acrossTheMonitor(slide.picture.size, view) || library->count() < 2 || cancelled)
        return;
    const int next = order->next(*library);
    if (next == 0)
        return;
    const QString path = library->path(next);
    // Its header alone says whether it pairs.
    const bool pairs = next != slide.index && [&] {
        const ShareCall call(path);
        return !call.refused() && acrossTheMonitor(PictureSize(path, &cancelled), view);
    }();
    // Its stars still count; its caption and fill would go unused.
    SlideView partnerView = view;
    partnerView.caption = partnerView.blurFill = false;
    const SlideAhead partner = pairs ? slideAt(next, path, partnerView, SlideAhead(), cancelled) : SlideAhead();
    if (!partner.found || !acrossTheMonitor(partner.picture.size, view)) {
        order->giveBack(next);
        return;
    }
    // Two halves, a hundredth of the monitor apart.
    const bool wide = view.screenWidth > view.screenHeight;
    const int gap = std::max(view.screenWidth, view.screenHeight) / 100;
    const QSize each = wide ? QSize((view.screenWidth - gap) / 2, view.screenHeight)
                            : QSize(view.screenWidth, (view.screenHeight - gap) / 2);
    const QPoint second = wide ? QPoint(view.screenWidth - each.width(), 0)
                               : QPoint(0, view.screenHeight - each.height());
    QRect places[2] = {WholeSlideRect(slide.picture.size, each.width(), each.height(), view.mostScale),
                       WholeSlideRect(partner.picture.size, each.width(), each.height(), view.mostScale)
                           .translated(second)};
    const QRect both = places[0] | places[1];
    QImage pair((QSizeF(both.size()) * view.zoom).toSize(), QImage::Format_ARGB32_Premultiplied);
    pair.fill(Qt::transparent);
    {
        QPainter painter(&pair);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(view.zoom, view.zoom);
        const LoadedPicture* pictures[2] = {&slide.picture, &partner.picture};
        for (int i = 0; i < 2; ++i)
            painter.drawImage(places[i].translated(-both.topLeft()), pictures[i]->image);
    }
    slide.place = both;
    slide.picture = LoadedPicture::fromImage(pair);
    slide.paired = true;
}

} // namespace

SlideAhead firstSlideFrom(int position, const std::shared_ptr<SlideLibrary>& library,
                          const std::shared_ptr<SharedOrder>& order, const SlideView& view,
                          const SlideAhead& shown, const PictureJob::Cancelled& cancelled)
{
    SlideAhead slide = slideAt(position, library->path(position), view, shown, cancelled);
    int passedOver = 0;
    while (!slide.found && !slide.shareHangs && !cancelled && ++passedOver < library->count()) {
        const int next = order->next(*library);
        if (next == 0) {
            slide = SlideAhead();
            slide.waiting = true;
            break;
        }
        slide = slideAt(next, library->path(next), view, shown, cancelled);
    }
    slide.passedOver = passedOver;
    if (slide.found && view.pairs)
        pairWithNext(slide, library, order, view, cancelled);
    return slide;
}
