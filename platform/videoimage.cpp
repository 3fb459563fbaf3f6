/*
 * Turns a decoded video frame into a QImage on the CPU. VideoFrameImage maps the frame, derives
 * colour coefficients from its format and sends the four 4:2:0 layouts through one converter; they
 * differ only in where the U and V samples start and how far apart they lie. A layout that QImage
 * itself knows is copied out unscaled. A frame that cannot be mapped, or that gives no image here,
 * goes to the toolkit's toImage(). The pixel pointers hold only while the frame is mapped, so all
 * reading ends before unmap().
 */
#include "videoimage.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <algorithm>
#include <vector>

namespace {

// Y'CbCr to R'G'B' in 16.16 fixed point: coefficients for limited range
// (16-235 luma, 16-240 chroma) or full range, BT.601 or BT.709.
struct Matrix {
    // gu and gv are held as positive numbers and subtracted by convert420. yOffset is a plain luma
    // level, not fixed point.
    int y, rv, gu, gv, bu, yOffset;
};

Matrix matrixFor(const QVideoFrameFormat& format)
{
    // Any colour space other than BT.709 gets the BT.601 weights, and any range not marked full
    // counts as limited.
    const bool bt709 = format.colorSpace() == QVideoFrameFormat::ColorSpace_BT709;
    const bool full = format.colorRange() == QVideoFrameFormat::ColorRange_Full;
    const double ys = full ? 1.0 : 255.0 / 219.0;
    const double cs = full ? 1.0 : 255.0 / 224.0;
    // The luma weights of red, blue and green add up to 1; the chroma coefficients all follow from
    // them.
    const double kr = bt709 ? 0.2126 : 0.299, kb = bt709 ? 0.0722 : 0.114, kg = 1 - kr - kb;
    auto fx = [](double v) { return int(v * 65536 + (v < 0 ? -0.5 : 0.5)); };
    // In limited range ys = 255/219 is stored as 76309, so luma 235 gives (235 - 16) * 76309,
    // which rounds to 255 after the shift.
    return {fx(ys),
            fx(cs * 2 * (1 - kr)),
            fx(cs * 2 * (1 - kb) * kb / kg),
            fx(cs * 2 * (1 - kr) * kr / kg),
            fx(cs * 2 * (1 - kb)),
            full ? 0 : 16};
}

// Sums can fall below 0 or above 255 for strong colours, so the clamp comes after the fraction is
// shifted out.
inline uint clamp8(int v) { return uint(std::clamp(v >> 16, 0, 255)); }

// The source column or row for each one of the picture: nearest sampling.
std::vector<int> sampleIndex(int target, int source)
{
    std::vector<int> index(size_t(std::max(target, 0)));
    // Samples at the middle of each target pixel: 4 from 8 gives 1, 3, 5, 7, and 4 from 2 gives 0,
    // 0, 1, 1. The index stays below source, and qint64 keeps the product from overflowing.
    for (int i = 0; i < target; ++i)
        index[size_t(i)] = int((qint64(i) * 2 + 1) * source / (qint64(target) * 2));
    return index;
}

// A picture of `target` size from a luma plane and chroma samples at half
// resolution in both directions; u and v are read with their own step (1 for
// planar, 2 for interleaved chroma). Converting straight to the size shown
// does the scaling in the same pass and skips the pixels never shown.
QImage convert420(const uchar* yPlane, int yStride, const uchar* uPlane, const uchar* vPlane,
                  int cStride, int cStep, QSize source, QSize target, const Matrix& m)
{
    // One entry per byte value keeps multiplications out of the pixel loop.
    int yTab[256], rv[256], gu[256], gv[256], bu[256];
    for (int i = 0; i < 256; ++i) {
        yTab[i] = (i - m.yOffset) * m.y + (1 << 15); // rounding folded in
        rv[i] = m.rv * (i - 128);
        gu[i] = m.gu * (i - 128);
        gv[i] = m.gv * (i - 128);
        bu[i] = m.bu * (i - 128);
    }
    const std::vector<int> columns = sampleIndex(target.width(), source.width());
    std::vector<int> chroma(columns.size());
    // Two columns share a chroma sample: column 5 uses sample 2, which lies at byte 4 when the
    // step is 2.
    for (size_t i = 0; i < columns.size(); ++i)
        chroma[i] = (columns[i] / 2) * cStep;
    const std::vector<int> rows = sampleIndex(target.height(), source.height());
    QImage image(target, QImage::Format_RGB32);
    for (int row = 0; row < target.height(); ++row) {
        const int sy = rows[size_t(row)];
        const uchar* yLine = yPlane + sy * yStride;
        const uchar* uLine = uPlane + (sy / 2) * cStride;
        const uchar* vLine = vPlane + (sy / 2) * cStride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int col = 0; col < target.width(); ++col) {
            const int y = yTab[yLine[columns[size_t(col)]]];
            const int u = uLine[chroma[size_t(col)]];
            const int v = vLine[chroma[size_t(col)]];
            out[col] = 0xFF000000u | (clamp8(y + rv[v]) << 16) | (clamp8(y - gu[u] - gv[v]) << 8) |
                       clamp8(y + bu[u]);
        }
    }
    return image;
}

} // namespace

QImage VideoFrameImage(const QVideoFrame& source, QSize target)
{
    if (!source.isValid())
        return {};
    // map() is not const, so it is called on a second handle to the same frame data.
    QVideoFrame frame(source);
    if (!frame.map(QVideoFrame::ReadOnly))
        return source.toImage();
    const QVideoFrameFormat format = frame.surfaceFormat();
    const QSize size = frame.size();
    if (target.isEmpty())
        target = size;
    const Matrix m = matrixFor(format);
    QImage image;
    switch (frame.pixelFormat()) {
    case QVideoFrameFormat::Format_YUV420P:
        image = convert420(frame.bits(0), frame.bytesPerLine(0), frame.bits(1), frame.bits(2),
                           frame.bytesPerLine(1), 1, size, target, m);
        break;
    // YV12 stores V before U, so planes 1 and 2 change places.
    case QVideoFrameFormat::Format_YV12:
        image = convert420(frame.bits(0), frame.bytesPerLine(0), frame.bits(2), frame.bits(1),
                           frame.bytesPerLine(1), 1, size, target, m);
        break;
    // Plane 1 holds U and V bytes in turn: V starts one byte in and both step by 2. NV21 has the
    // two the other way round.
    case QVideoFrameFormat::Format_NV12:
        image = convert420(frame.bits(0), frame.bytesPerLine(0), frame.bits(1), frame.bits(1) + 1,
                           frame.bytesPerLine(1), 2, size, target, m);
        break;
    case QVideoFrameFormat::Format_NV21:
        image = convert420(frame.bits(0), frame.bytesPerLine(0), frame.bits(1) + 1, frame.bits(1),
                           frame.bytesPerLine(1), 2, size, target, m);
        break;
    default: {
        // The QImage built here only wraps the mapped memory; copy() gives it pixels of its own
        // before unmap().
        const QImage::Format packed = QVideoFrameFormat::imageFormatFromPixelFormat(frame.pixelFormat());
        if (packed != QImage::Format_Invalid)
            image = QImage(frame.bits(0), size.width(), size.height(), frame.bytesPerLine(0), packed)
                        .copy();
        break;
    }
    }
    frame.unmap();
    return image.isNull() ? source.toImage() : image;
}
