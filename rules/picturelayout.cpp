/*
 * Computes where slides go on a screen and which part of a picture a pan shows. Degenerate sizes
 * give an empty rectangle instead of a division by zero. Coordinates that must be whole are
 * rounded with nearbyint, which sends ties to even in the default rounding mode.
 */
#include "picturelayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

int16_t saturate16(int value)
{
    return int16_t(std::clamp<int>(value, std::numeric_limits<int16_t>::min(),
                                   std::numeric_limits<int16_t>::max()));
}

QRect StretchedSlideRect(const QSize& picture, int screenWidthPx, int screenHeightPx,
                         double twipsPerPixel)
{
    const double w = picture.width(), h = picture.height();
    if (w <= 0 || h <= 0 || twipsPerPixel <= 0)
        return {};
    if (h < w) {
        // A 1600 x 1200 picture on 1920 x 1080 at 15 twips a pixel gives 21600 twips, so 1440
        // pixels; top is then -180 and the picture overhangs the screen equally above and below.
        const double heightTwips = std::nearbyint(screenWidthPx * twipsPerPixel * h / w);
        const int height = int(std::nearbyint(heightTwips / twipsPerPixel));
        const int top = int(std::nearbyint((screenHeightPx - height) / 2.0));
        return QRect(0, top, screenWidthPx, height);
    }
    const double widthTwips = std::nearbyint(screenHeightPx * twipsPerPixel * w / h);
    const int width = int(std::nearbyint(widthTwips / twipsPerPixel));
    const int left = int(std::nearbyint((screenWidthPx - width) / 2.0));
    return QRect(left, 0, width, screenHeightPx);
}

QRect WholeSlideRect(const QSize& picture, int screenWidthPx, int screenHeightPx, double mostScale)
{
    const double w = picture.width(), h = picture.height();
    if (w <= 0 || h <= 0 || screenWidthPx <= 0 || screenHeightPx <= 0)
        return {};
    // The tighter axis decides, so neither side overflows; an infinite mostScale drops out of the
    // minimum.
    const double scale = std::min({screenWidthPx / w, screenHeightPx / h, mostScale});
    // Keeps a very thin picture visible: 10000 x 1 scaled by 0.1 would round to a height of 0, and
    // becomes 1.
    const QSize size(std::clamp(int(std::nearbyint(w * scale)), 1, screenWidthPx),
                     std::clamp(int(std::nearbyint(h * scale)), 1, screenHeightPx));
    return {CentredPosition(size, screenWidthPx, screenHeightPx), size};
}

QPoint CentredPosition(const QSize& box, int clientWidth, int clientHeight)
{
    return QPoint(int(std::nearbyint((clientWidth - box.width()) / 2.0)),
                  int(std::nearbyint((clientHeight - box.height()) / 2.0)));
}

int SlideIntervalMs(int16_t seconds) { return std::max(0, int(seconds) * 1000); }

QRectF PanZoomSource(const QSizeF& picture, const PanZoom& motion, double progress)
{
    const double zoom = std::max(motion.zoom, 1.0);
    const double fx = std::clamp(motion.focusX, 0.0, 1.0), fy = std::clamp(motion.focusY, 0.0, 1.0);
    const QRectF whole(QPointF(0, 0), picture);
    const QSizeF part = picture / zoom;
    // The focus divides the slack left beside the part, so the part cannot leave the picture: 1100
    // wide at zoom 1.1 leaves 100, and focus 0.5 puts the left edge at 50.
    const QRectF close(QPointF(fx * (picture.width() - part.width()), fy * (picture.height() - part.height())),
                       part);
    double t = std::clamp(progress, 0.0, 1.0);
    // Zooming out is the same path run backwards, from the close part to the whole.
    if (!motion.zoomIn)
        t = 1.0 - t;
    // Both ends lie inside the picture, and so does every rectangle between.
    return {whole.x() + (close.x() - whole.x()) * t, whole.y() + (close.y() - whole.y()) * t,
            whole.width() + (close.width() - whole.width()) * t,
            whole.height() + (close.height() - whole.height()) * t};
}

PanZoom PanZoomFor(int slide, quint32 random)
{
    PanZoom motion;
    motion.zoom = kPanZoomMost;
    // The low and high 16 bits serve as independent fractions; dividing by 0xffff makes both 0 and
    // 1 reachable.
    motion.focusX = double(random & 0xffff) / 0xffff;
    motion.focusY = double(random >> 16) / 0xffff;
    motion.zoomIn = slide % 2 == 0;
    return motion;
}
