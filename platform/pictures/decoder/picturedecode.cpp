// The decoding of raster pictures through the toolkit's readers, in the
// program itself or in the picture helper (see picturedecode.h). Metafiles
// are the helper's alone (metafiledecode.cpp).
#include "picturedecode.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>


// ---------------------------------------------------------------- planning

QRect visiblePart(const QSize& shown, const PictureRequest& request)
{
    const QRect whole(QPoint(0, 0), shown);
    if (request.visibleSize.isEmpty())
        return whole;
    const int w = std::min(shown.width(), request.visibleSize.width());
    const int h = std::min(shown.height(), request.visibleSize.height());
    if (!request.centred)
        return QRect(0, 0, w, h);
    return QRect((shown.width() - w) / 2, (shown.height() - h) / 2, w, h);
}

bool declaredSizeAcceptable(const QSize& size)
{
    return size.width() > 0 && size.height() > 0 && size.width() <= kMaxPictureSide &&
           size.height() <= kMaxPictureSide &&
           qint64(size.width()) * size.height() <= kMaxPicturePixels;
}

QImage paintable(QImage image)
{
    const QImage::Format wanted =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (!image.isNull() && image.format() != wanted)
        image = std::move(image).convertToFormat(wanted);
    return image;
}

namespace {

// A JPEG cut short (a copy that stopped, a card pulled out) decodes without
// an error: the toolkit fills what is missing with grey and only warns. A
// whole one ends its last scan with the end-of-image marker, which the
// scans' own bytes never hold (a 0xFF in them is followed by 0x00 or a
// restart marker); what follows it (a phone's motion clip) does not matter.
bool jpegCutShort(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const qint64 size = file.size();
    // The marker segments up to the first scan, their lengths skipped, so
    // that a thumbnail's own end inside them is not taken for the end.
    qint64 at = 2;
    while (at + 4 <= size) {
        uchar head[4];
        if (!file.seek(at) || file.read(reinterpret_cast<char*>(head), 4) != 4 || head[0] != 0xFF)
            return true;
        if (head[1] == 0xFF) {
            ++at;
            continue;
        }
        at += 2 + ((qint64(head[2]) << 8) | head[3]);
        if (head[1] == 0xDA)
            break;
    }
    // The end marker, looked for from the file's end back: a whole photo has
    // it in the last block read. Read, not mapped: the blocks stay out of
    // the program's memory.
    constexpr qint64 kBlock = 64 * 1024;
    QByteArray block;
    for (qint64 end = size; end > at;) {
        const qint64 start = std::max(at, end - kBlock);
        // One byte of overlap, for a marker split between two blocks.
        const qint64 length = std::min(size, end + 1) - start;
        if (!file.seek(start))
            return true;
        block = file.read(length);
        if (block.size() != length)
            return true;
        if (block.contains(QByteArrayView("\xFF\xD9", 2)))
            return false;
        end = start;
    }
    return true;
}

// Reads the picture; null for a JPEG cut short.
QImage readWhole(QImageReader& reader)
{
    if (reader.format() == "jpeg" && jpegCutShort(reader.fileName()))
        return {};
    return reader.read();
}

QImage scaledTrueColour(QImage image, const QSize& size)
{
    image = paintable(std::move(image));
    if (image.isNull() || image.size() == size)
        return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// ------------------------------------------------------- toolkit's readers

// Readers decode in the file's own orientation; the tag is applied after.
// Maps a rectangle of the picture as shown back onto the stored pixels.
QRect storedRect(const QRect& shownRect, const QSize& stored, QImageIOHandler::Transformations t)
{
    if (t == QImageIOHandler::TransformationNone)
        return shownRect;
    const qreal w = stored.width(), h = stored.height();
    // Stored to shown, in the reader's order: mirror, flip, then a quarter
    // turn clockwise of the result.
    QTransform toShown;
    if (t & QImageIOHandler::TransformationMirror)
        toShown *= QTransform(-1, 0, 0, 1, w, 0);
    if (t & QImageIOHandler::TransformationFlip)
        toShown *= QTransform(1, 0, 0, -1, 0, h);
    if (t & QImageIOHandler::TransformationRotate90)
        toShown *= QTransform(0, 1, -1, 0, h, 0);
    return toShown.inverted().mapRect(QRectF(shownRect)).toAlignedRect() &
           QRect(QPoint(0, 0), stored);
}

bool turnsQuarter(QImageIOHandler::Transformations t)
{
    return t & QImageIOHandler::TransformationRotate90;
}

struct ReaderPlan {
    QSize stored; // as the file holds it
    QSize shown;  // after the orientation tag
    QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone;
};

bool planReader(QImageReader& reader, ReaderPlan& plan)
{
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kMaxDecodedMegabytes);
    if (!reader.canRead())
        return false;
    plan.stored = reader.size();
    plan.transformation = reader.transformation();
    plan.shown = turnsQuarter(plan.transformation) ? plan.stored.transposed() : plan.stored;
    // A reader that cannot tell the size before decoding is held to the
    // allocation limit alone.
    return !plan.stored.isValid() || declaredSizeAcceptable(plan.shown);
}

LoadedPicture readWithToolkit(const QString& fileName, const PictureRequest& request)
{
    QImageReader reader(fileName);
    ReaderPlan plan;
    if (!planReader(reader, plan))
        return {};

    LoadedPicture picture;
    if (!plan.stored.isValid()) {
        // No header size: decode whole (within the allocation limit), then keep
        // what the request can see.
        QImage image = readWhole(reader);
        if (image.isNull())
            return {};
        picture.size = image.size();
        if (!request.scaledSize.isEmpty()) {
            picture.part = QRect(QPoint(0, 0), picture.size);
            picture.image = scaledTrueColour(std::move(image), request.scaledSize);
        } else {
            picture.part = visiblePart(picture.size, request);
            if (picture.part.size() != picture.size)
                image = image.copy(picture.part);
            picture.image = paintable(std::move(image));
        }
        return picture;
    }

    picture.size = plan.shown;
    if (!request.scaledSize.isEmpty()) {
        picture.part = QRect(QPoint(0, 0), plan.shown);
        // A reader without scaling of its own, or one that scales in the
        // file's own format when that is a palette or 1 bit (PNG's does: it
        // then picks pixels instead of blending them, and a fine pattern
        // comes out as noise): decode whole, then scale in true colour.
        const QImage::Format stored = reader.imageFormat();
        const bool fewColours = stored == QImage::Format_Mono || stored == QImage::Format_MonoLSB ||
                                stored == QImage::Format_Indexed8;
        if (!reader.supportsOption(QImageIOHandler::ScaledSize) || fewColours) {
            picture.image = scaledTrueColour(readWhole(reader), request.scaledSize);
            if (picture.image.isNull())
                return {};
            return picture;
        }
        reader.setScaledSize(turnsQuarter(plan.transformation) ? request.scaledSize.transposed()
                                                                : request.scaledSize);
    } else {
        picture.part = visiblePart(plan.shown, request);
        if (picture.part.size() != plan.shown)
            reader.setClipRect(storedRect(picture.part, plan.stored, plan.transformation));
    }
    picture.image = paintable(readWhole(reader));
    if (picture.image.isNull())
        return {};
    return picture;
}

} // namespace

QSize DecodePictureSize(const QString& fileName)
{
    QImageReader reader(fileName);
    ReaderPlan plan;
    if (!planReader(reader, plan))
        return {};
    if (plan.stored.isValid())
        return plan.shown;
    // No size in the header: the picture must be decoded to know it.
    return readWithToolkit(fileName, {}).size;
}

LoadedPicture DecodePicture(const QString& fileName, const PictureRequest& request)
{
    return readWithToolkit(fileName, request);
}
