#include "slidefade.h"

#include "timer.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

int SlideFadeMs(int interval) { return std::clamp(interval / 2, 0, 1000); }

namespace
{

// `to` over `from`, `alpha` of 256 of the way: each byte from × (256 −
// alpha) + to × alpha, over 256, two bytes at a time. Neither sum passes 16
// bits.
inline quint32 blendPixel(quint32 from, quint32 to, int alpha)
{
    const quint32 rest = quint32(256 - alpha), at = quint32(alpha);
    const quint32 redBlue = (((from & 0xff00ffu) * rest + (to & 0xff00ffu) * at) >> 8) & 0xff00ffu;
    const quint32 alphaGreen = (((from >> 8) & 0xff00ffu) * rest + ((to >> 8) & 0xff00ffu) * at) & 0xff00ff00u;
    return redBlue | alphaGreen;
}

// `count` pixels of `to` over `from` into `out`, as blendPixel does.
void blendRow(quint32* out, const quint32* from, const quint32* to, int count, int alpha)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i a = _mm_set1_epi16(short(alpha));
    const __m128i others = _mm_set1_epi16(short(256 - alpha));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
        const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        const __m128i low = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(f, zero), others),
                                                         _mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), a)),
                                           8);
        const __m128i high = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(f, zero), others),
                                                          _mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), a)),
                                            8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i)
        out[i] = blendPixel(from[i], to[i], alpha);
}

// Where a layer's picture lands on the parent.
QRect coverOf(const SlideLayer& layer)
{
    if (layer.picture.isNull())
        return {};
    return layer.source.isEmpty() ? layer.picture.partIn(layer.place) : layer.place;
}

void drawSlide(QPainter& painter, const SlideLayer& layer, double opacity)
{
    if (layer.picture.isNull() || opacity <= 0)
        return;
    painter.setOpacity(opacity);
    if (layer.source.isEmpty()) {
        layer.picture.draw(painter, layer.place);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(layer.place), layer.picture.image, layer.source);
    }
}

void drawFill(QPainter& painter, const SlideLayer& layer, double opacity)
{
    if (layer.fill.isNull() || opacity <= 0)
        return;
    painter.setOpacity(opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(layer.fillPlace), layer.fill);
}

// Both layers' fills, of one size and place over all of `area`, under
// opaque slides: the fade draws every pixel itself.
bool fillsCover(const SlideLayer& from, const SlideLayer& to, const QRect& area)
{
    return !from.picture.image.hasAlphaChannel() && !to.picture.image.hasAlphaChannel() && !from.fill.isNull() && !to.fill.isNull() && from.fill.size() == to.fill.size() &&
           from.fill.format() == QImage::Format_RGB32 && to.fill.format() == QImage::Format_RGB32 &&
           from.fillPlace == to.fillPlace && from.fillPlace.contains(area);
}

// A layer drawn at its own pixels, opaque, from a 32-bit picture.
bool atOwnPixels(const SlideLayer& layer)
{
    const QImage& image = layer.picture.image;
    return !image.isNull() && layer.source.isEmpty() && image.format() == QImage::Format_RGB32 &&
           image.devicePixelRatio() == 1.0 && coverOf(layer).size() == image.size();
}

// The surface the window is painted on, when it is a 32-bit image in
// memory (a window's backing store, or a picture taken of the window) at
// its own pixels: where the painter's (parent's) point (0, 0) lies in it.
struct Surface {
    QImage* image = nullptr;
    QPoint offset;
};

std::optional<Surface> surfaceOf(QPainter& painter)
{
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return std::nullopt;
    auto* target = dynamic_cast<QImage*>(engine->paintDevice());
    if (!target || !target->isDetached() || target->devicePixelRatio() != 1.0 ||
        (target->format() != QImage::Format_RGB32 && target->format() != QImage::Format_ARGB32_Premultiplied))
        return std::nullopt;
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::trunc(transform.dx()) ||
        transform.dy() != std::trunc(transform.dy()))
        return std::nullopt;
    return Surface{target, QPoint(int(transform.dx()), int(transform.dy()))};
}

// Where a pixel of a picture `from` pixels wide, stretched smoothly over
// `to`, takes its colour from: the picture's pixel `first`, `next` and the
// weight of `next` of 256, pixel centres on pixel centres (as the painter
// draws it).
struct Sample {
    int first = 0, next = 0, weight = 0;
};

Sample sampleAt(int at, int to, int from)
{
    const double position = (at + 0.5) * from / to - 0.5;
    if (position <= 0)
        return {};
    if (position >= from - 1)
        return {from - 1, from - 1, 0};
    const int first = int(position);
    return {first, first + 1, std::clamp(int((position - first) * 256), 0, 256)};
}

// `small` stretched smoothly over `place` (the parent's pixels), drawn over
// the part `region` of the surface: each small row is widened once, each
// line of the screen is two widened rows blended. A small picture blown up
// thirty-two times costs about one blend of the screen, on this thread.
void stretchSmall(const Surface& surface, const QRegion& region, const QImage& small, const QRect& place)
{
    const int sw = small.width(), sh = small.height();
    for (const QRect& part : region & place) {
        const QRect rows = part.translated(surface.offset) & surface.image->rect();
        if (rows.isEmpty())
            continue;
        const int left = rows.left() - surface.offset.x() - place.left();
        std::vector<Sample> columns(std::size_t(rows.width()));
        for (int x = 0; x < rows.width(); ++x)
            columns[std::size_t(x)] = sampleAt(left + x, place.width(), sw);
        std::vector<std::vector<quint32>> widened(static_cast<std::size_t>(sh), std::vector<quint32>());
        const auto widen = [&](int row) -> const quint32* {
            std::vector<quint32>& line = widened[std::size_t(row)];
            if (line.empty()) {
                line.resize(std::size_t(rows.width()));
                const auto* source = reinterpret_cast<const quint32*>(small.constScanLine(row));
                for (std::size_t x = 0; x < line.size(); ++x)
                    line[x] = blendPixel(source[columns[x].first], source[columns[x].next], columns[x].weight);
            }
            return line.data();
        };
        for (int y = rows.top(); y <= rows.bottom(); ++y) {
            const Sample row = sampleAt(y - surface.offset.y() - place.top(), place.height(), sh);
            blendRow(reinterpret_cast<quint32*>(surface.image->scanLine(y)) + rows.left(), widen(row.first),
                     widen(row.next), rows.width(), row.weight);
        }
    }
}

} // namespace

SlideFade::SlideFade(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    TimerFade = new Timer(this, 16, false);
    connect(TimerFade, &Timer::fired, this, &SlideFade::TimerFade_Timer);
}

void SlideFade::Begin(const SlideLayer& from, const SlideLayer& to, const QRect& area, int milliseconds)
{
    m_from = from;
    m_to = to;
    m_milliseconds = milliseconds;
    m_progress = 0;
    setGeometry(area);
    // Where both slides cover all of it, opaque, nothing under it need be
    // painted first.
    const QRect both = coverOf(m_from) & coverOf(m_to);
    const auto opaque = [](const SlideLayer& layer) { return !layer.picture.image.hasAlphaChannel(); };
    setAttribute(Qt::WA_OpaquePaintEvent,
                 fillsCover(m_from, m_to, area) || (both.contains(area) && opaque(m_from) && opaque(m_to)));
    raise();
    show();
    update();
    m_clock.start();
    TimerFade->setEnabled(true);
}

void SlideFade::SetSources(const QRectF& from, const QRectF& to)
{
    if (from == m_from.source && to == m_to.source)
        return;
    m_from.source = from;
    m_to.source = to;
    update();
}

void SlideFade::TimerFade_Timer()
{
    if (frame)
        frame();
    SetProgress(m_milliseconds > 0 ? double(m_clock.elapsed()) / m_milliseconds : 1.0);
}

void SlideFade::SetProgress(double progress)
{
    if (progress >= 1.0) {
        End();
        return;
    }
    m_progress = std::max(progress, 0.0);
    update();
}

void SlideFade::End()
{
    const bool was = IsFading();
    TimerFade->setEnabled(false);
    hide();
    m_from = SlideLayer();
    m_to = SlideLayer();
    m_progress = 1;
    if (was && ended)
        ended();
}

bool SlideFade::BlendInOnePass(QPainter& painter, const QRegion& region, const QRect& overlap) const
{
    if (!atOwnPixels(m_from) || !atOwnPixels(m_to))
        return false;
    const std::optional<Surface> surface = surfaceOf(painter);
    if (!surface)
        return false;
    const QRect fromCover = coverOf(m_from), toCover = coverOf(m_to);
    const int alpha = int(std::lround(m_progress * 256));
    for (const QRect& part : region & overlap) {
        const QRect rows = part.translated(surface->offset) & surface->image->rect();
        for (int y = rows.top(); y <= rows.bottom(); ++y) {
            const int x = rows.left(), parentX = x - surface->offset.x(), parentY = y - surface->offset.y();
            const auto* from = reinterpret_cast<const quint32*>(
                                   m_from.picture.image.constScanLine(parentY - fromCover.top())) +
                               (parentX - fromCover.left());
            const auto* to = reinterpret_cast<const quint32*>(m_to.picture.image.constScanLine(parentY - toCover.top())) +
                             (parentX - toCover.left());
            blendRow(reinterpret_cast<quint32*>(surface->image->scanLine(y)) + x, from, to, rows.width(), alpha);
        }
    }
    return true;
}

void SlideFade::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The slides' places are the parent's.
    painter.translate(-pos());
    const QRect area = geometry();
    const QRegion dirty = event->region().translated(pos());
    const QRect fromCover = coverOf(m_from) & area, toCover = coverOf(m_to) & area;
    const QRect overlap = fromCover & toCover;
    const double a = m_progress;
    const auto within = [&painter, &dirty](const QRegion& region) {
        const QRegion clip = region & dirty;
        painter.setClipRegion(clip);
        return !clip.isEmpty();
    };
    if (fillsCover(m_from, m_to, area)) {
        // Beside both slides the two fills, blended while small: a blend
        // of the small pictures stretched is the stretched pictures'
        // blend, in one pass over the screen. Beside one slide, the other
        // side's fill under it.
        QImage fills(m_from.fill.size(), QImage::Format_RGB32);
        const int alpha = int(std::lround(a * 256));
        for (int y = 0; y < fills.height(); ++y)
            blendRow(reinterpret_cast<quint32*>(fills.scanLine(y)),
                     reinterpret_cast<const quint32*>(m_from.fill.constScanLine(y)),
                     reinterpret_cast<const quint32*>(m_to.fill.constScanLine(y)), fills.width(), alpha);
        const QRegion beside = (QRegion(area) - QRegion(fromCover) - QRegion(toCover)) & dirty;
        if (const std::optional<Surface> surface = surfaceOf(painter)) {
            stretchSmall(*surface, beside, fills, m_from.fillPlace);
        } else if (within(beside)) {
            SlideLayer blended;
            blended.fill = fills;
            blended.fillPlace = m_from.fillPlace;
            drawFill(painter, blended, 1.0);
        }
        if (within(QRegion(toCover) - QRegion(fromCover)))
            drawFill(painter, m_from, 1.0);
        if (within(QRegion(fromCover) - QRegion(toCover)))
            drawFill(painter, m_to, 1.0);
    } else if (!m_from.fill.isNull()) {
        // Where the old slide's fill lay beside it: under the new slide as
        // it was, elsewhere over the new fill (or the colour) as it fades
        // out.
        if (within(QRegion(toCover) - QRegion(fromCover)))
            drawFill(painter, m_from, 1.0);
        if (within(QRegion(area) - QRegion(fromCover) - QRegion(toCover)))
            drawFill(painter, m_from, 1.0 - a);
    }
    if (!overlap.isEmpty() && !(dirty & overlap).isEmpty()) {
        painter.setClipping(false);
        if (!BlendInOnePass(painter, dirty, overlap) && within(overlap)) {
            drawSlide(painter, m_from, 1.0);
            drawSlide(painter, m_to, a);
        }
    }
    // Each slide alone, over what lies under the other.
    if (within(QRegion(fromCover) - QRegion(toCover)))
        drawSlide(painter, m_from, 1.0 - a);
    if (within(QRegion(toCover) - QRegion(fromCover)))
        drawSlide(painter, m_to, a);
}
