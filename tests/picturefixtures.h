#pragma once

// Picture files the picture tests make for themselves: every kind the engine
// shows (bmp, gif, jpg, ico, cur, wmf, and today's png, webp, tif, heic,
// avif), a photo's orientation tag, and a corpus of damaged files. The HEIF
// and AVIF samples are files of tests/data (no encoder is needed to test).

#include <QBuffer>
#include <algorithm>
#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>

#include "testsupport.h"

namespace fixtures {

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

inline QByteArray encode(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// A picture of one colour with a marker square of another in its top-left
// corner: enough to tell its size, its colour and which way up it is.
inline QImage marked(QSize size, QColor colour, QColor marker = Qt::green, int markerSide = 0)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    if (markerSide > 0) {
        QPainter painter(&image);
        painter.fillRect(0, 0, markerSide, markerSide, marker);
    }
    return image;
}

inline QByteArray bmp(const QImage& image) { return encode(image, "BMP"); }
inline QByteArray jpeg(const QImage& image, int quality = 95) { return encode(image, "JPG", quality); }
inline QByteArray ico(const QImage& image) { return encode(image.convertToFormat(QImage::Format_ARGB32), "ICO"); }

// A cursor file is an icon file of type 2 whose two entry fields for planes
// and bit count hold the hot spot instead.
inline QByteArray cur(const QImage& image)
{
    QByteArray bytes = ico(image);
    bytes[2] = 2;
    for (int i = 10; i < 14; ++i)
        bytes[i] = 0;
    return bytes;
}

// A GIF of solid frames, one per colour, palette of four entries. The LZW
// stream starts the table afresh every two pixels, so every code stays 3 bits
// wide: clear (4), pixel, pixel, ... end (5).
inline QByteArray gif(QSize size, const QList<QColor>& frameColours)
{
    QByteArray out("GIF89a");
    QDataStream s(&out, QIODevice::WriteOnly | QIODevice::Append);
    s.setByteOrder(QDataStream::LittleEndian);
    s << quint16(size.width()) << quint16(size.height());
    s << quint8(0x91) << quint8(0) << quint8(0); // table of 4 colours, 2 bits
    for (int i = 0; i < 4; ++i) {
        const QColor c = frameColours.value(i, Qt::black);
        s << quint8(c.red()) << quint8(c.green()) << quint8(c.blue());
    }
    for (int frame = 0; frame < frameColours.size() && frame < 4; ++frame) {
        s << quint8(0x21) << quint8(0xF9) << quint8(4) << quint8(0) << quint16(10) << quint8(0)
          << quint8(0);
        s << quint8(0x2C) << quint16(0) << quint16(0) << quint16(size.width())
          << quint16(size.height()) << quint8(0);
        s << quint8(2); // minimum code size
        QByteArray data;
        quint32 bits = 0;
        int count = 0;
        auto put = [&](int code) {
            bits |= quint32(code) << count;
            count += 3;
            while (count >= 8) {
                data.append(char(bits & 0xFF));
                bits >>= 8;
                count -= 8;
            }
        };
        const int pixels = size.width() * size.height();
        for (int i = 0; i < pixels; ++i) {
            if (i % 2 == 0)
                put(4);
            put(frame);
        }
        put(5);
        if (count > 0)
            data.append(char(bits & 0xFF));
        for (int at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            s << quint8(block.size());
            s.writeRawData(block.constData(), int(block.size()));
        }
        s << quint8(0);
    }
    s << quint8(0x3B);
    return out;
}

// A placeable Windows metafile of `size` units at `unitsPerInch` (96: one unit
// a pixel on a usual screen): a filled rectangle of `colour` over the whole
// picture, and one of `marker` over its top-left quarter when given.
inline QByteArray wmf(QSize size, QColor colour, QColor marker = QColor(), int unitsPerInch = 96)
{
    QByteArray records;
    QDataStream r(&records, QIODevice::WriteOnly);
    r.setByteOrder(QDataStream::LittleEndian);
    auto record = [&r](quint16 function, std::initializer_list<quint16> params) {
        r << quint32(3 + params.size()) << function;
        for (quint16 p : params)
            r << p;
    };
    auto colorRef = [](QColor c) { return quint32(c.red() | (c.green() << 8) | (c.blue() << 16)); };
    const quint16 w = quint16(size.width()), h = quint16(size.height());
    record(0x020B, {0, 0}); // window origin y, x
    record(0x020C, {h, w}); // window extent y, x
    record(0x02FA, {5, 0, 0, 0, 0}); // null pen: object 0
    record(0x012D, {0});
    quint32 c = colorRef(colour);
    record(0x02FC, {0, quint16(c & 0xFFFF), quint16(c >> 16), 0}); // solid brush: object 1
    record(0x012D, {1});
    record(0x041B, {h, w, 0, 0}); // rectangle bottom, right, top, left
    int objects = 2;
    if (marker.isValid()) {
        record(0x01F0, {1}); // delete the brush
        c = colorRef(marker);
        record(0x02FC, {0, quint16(c & 0xFFFF), quint16(c >> 16), 0});
        record(0x012D, {1});
        record(0x041B, {quint16(h / 2), quint16(w / 2), 0, 0});
    }
    record(0x0000, {});

    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    const quint16 header[10] = {0xCDD7, 0x9AC6, 0, 0, 0, w, h, quint16(unitsPerInch), 0, 0};
    quint16 checksum = 0;
    for (quint16 word : header) {
        s << word;
        checksum ^= word;
    }
    s << checksum;
    s << quint16(1) << quint16(9) << quint16(0x0300) << quint32(9 + records.size() / 2)
      << quint16(objects) << quint32(8) << quint16(0);
    out += records;
    return out;
}

// A JPEG with an Exif orientation tag (1 upright, 3 upside down, 6 to be
// turned a quarter clockwise, 8 a quarter anticlockwise).
inline QByteArray withOrientation(const QByteArray& jpegBytes, int orientation)
{
    QByteArray tiff;
    QDataStream s(&tiff, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("II", 2);
    s << quint16(42) << quint32(8) << quint16(1);
    s << quint16(0x0112) << quint16(3) << quint32(1) << quint16(orientation) << quint16(0);
    s << quint32(0);
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment;
    segment.append(char(0xFF)).append(char(0xE1));
    segment.append(char((body.size() + 2) >> 8)).append(char((body.size() + 2) & 0xFF));
    return jpegBytes.left(2) + segment + body + jpegBytes.mid(2);
}

// ------------------------------------------------------------ damaged files

const QStringList kKinds = {"bmp", "gif", "jpg", "ico", "cur", "wmf"};
// Today's kinds, beside the design's: the toolkit's own readers and plugins
// take the first three, the picture helper's libheif the others.
const QStringList kTodaysKinds = {"png", "webp", "tif", "heic", "avif"};

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A photo of today's kinds: 160 x 120, red, with a blue top-left quarter.
inline QImage quarterPhoto()
{
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter(&image).fillRect(0, 0, 80, 60, Qt::blue);
    return image;
}

inline QByteArray todaysSample(const QString& kind)
{
    if (kind == "heic" || kind == "avif")
        return fileBytes(dataFile("quad." + kind));
    const char* format = kind == "png" ? "PNG" : kind == "webp" ? "WEBP" : "TIFF";
    return encode(quarterPhoto(), format, kind == "webp" ? 100 : -1);
}

inline QByteArray sample(const QString& kind, QSize size = QSize(48, 32))
{
    if (kTodaysKinds.contains(kind))
        return todaysSample(kind);
    const QImage image = marked(size, Qt::red, Qt::green, 8);
    if (kind == "bmp")
        return bmp(image);
    if (kind == "gif")
        return gif(size, {Qt::red, Qt::blue});
    if (kind == "jpg")
        return jpeg(image);
    if (kind == "ico")
        return ico(image);
    if (kind == "cur")
        return cur(image);
    return wmf(size, Qt::red, Qt::green);
}

inline void putLE(QByteArray& bytes, int at, quint32 value, int width)
{
    for (int i = 0; i < width && at + i < bytes.size(); ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

inline void putBE16(QByteArray& bytes, int at, quint16 value)
{
    bytes[at] = char(value >> 8);
    bytes[at + 1] = char(value & 0xFF);
}

// The same picture with a header that declares 50000 x 50000 pixels (what
// the format can hold of it): nothing else changed.
inline QByteArray hugeDeclared(const QString& kind)
{
    QByteArray bytes = sample(kind);
    if (kind == "png") {
        // IHDR: big-endian width and height after the signature and chunk head.
        putBE16(bytes, 16, 0);
        putBE16(bytes, 18, 50000);
        putBE16(bytes, 20, 0);
        putBE16(bytes, 22, 50000);
    } else if (kind == "heic" || kind == "avif") {
        // The image's spatial extent: version and flags, then width and height.
        const int ispe = bytes.indexOf("ispe");
        if (ispe >= 0) {
            putBE16(bytes, ispe + 8 + 2, 50000);
            putBE16(bytes, ispe + 12 + 2, 50000);
        }
    } else if (kind == "webp" || kind == "tif") {
        // Their headers are read by the toolkit's plugins alone: no hostile
        // size of our own making (the limits are the plugins').
    } else if (kind == "bmp") {
        putLE(bytes, 18, 50000, 4);
        putLE(bytes, 22, 50000, 4);
    } else if (kind == "gif") {
        putLE(bytes, 6, 50000, 2);
        putLE(bytes, 8, 50000, 2);
        const int descriptor = bytes.indexOf(char(0x2C), 13 + 12);
        putLE(bytes, descriptor + 5, 50000, 2);
        putLE(bytes, descriptor + 7, 50000, 2);
    } else if (kind == "jpg") {
        const int sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
        putBE16(bytes, sof + 5, 50000);
        putBE16(bytes, sof + 7, 50000);
    } else if (kind == "ico" || kind == "cur") {
        // The directory holds a byte per side; the picture's own header inside
        // holds the real size.
        const int image = int(quint8(bytes[18]) | (quint8(bytes[19]) << 8));
        if (bytes.mid(image, 4) == QByteArray("\x89PNG", 4)) {
            putBE16(bytes, image + 16 + 2, 50000);
            putBE16(bytes, image + 20 + 2, 50000);
        } else {
            putLE(bytes, image + 4, 50000, 4);
            putLE(bytes, image + 8, 100000, 4); // an icon's height counts its mask too
        }
    } else {
        // A metafile's frame is 16-bit: the widest it can hold, at one unit
        // per inch, is a picture three million pixels wide.
        putLE(bytes, 10, 32767, 2);
        putLE(bytes, 12, 32767, 2);
        putLE(bytes, 14, 1, 2);
        quint16 checksum = 0;
        for (int i = 0; i < 10; ++i)
            checksum ^= quint16(quint8(bytes[2 * i]) | (quint8(bytes[2 * i + 1]) << 8));
        putLE(bytes, 20, checksum, 2);
    }
    return bytes;
}

enum class Fault { ZeroBytes, Truncated, RenamedText, DamagedHeader, HugeSize };

inline QString faultName(Fault fault)
{
    switch (fault) {
    case Fault::ZeroBytes: return "zero-byte";
    case Fault::Truncated: return "truncated";
    case Fault::RenamedText: return "renamed text";
    case Fault::DamagedHeader: return "damaged header";
    case Fault::HugeSize: return "huge declared size";
    }
    return {};
}

inline const QList<Fault>& allFaults()
{
    static const QList<Fault> faults = {Fault::ZeroBytes, Fault::Truncated, Fault::RenamedText,
                                        Fault::DamagedHeader, Fault::HugeSize};
    return faults;
}

inline QByteArray damaged(const QString& kind, Fault fault)
{
    switch (fault) {
    case Fault::ZeroBytes:
        return {};
    case Fault::Truncated: {
        const QByteArray whole = sample(kind, QSize(64, 64));
        return whole.left(whole.size() / 2);
    }
    case Fault::RenamedText:
        return "Holiday notes\r\nDay 1: sun.\r\nDay 2: more sun.\r\n";
    case Fault::DamagedHeader: {
        // The file's signature is kept, so its own reader takes it on; the
        // rest of the header is overwritten.
        QByteArray bytes = sample(kind);
        const int keep = kind == "gif"                        ? 6
                         : kind == "heic" || kind == "avif" ? 16 // the box head and its brand
                         : kind == "jpg"                    ? 2
                                                            : 4;
        for (int i = keep; i < keep + 40 && i < bytes.size(); ++i)
            bytes[i] = char(0xFF - (i % 7));
        return bytes;
    }
    case Fault::HugeSize:
        return hugeDeclared(kind);
    }
    return {};
}

// --------------------------------------------------------- hostile files
// Small files that once held the screen saver for seconds to minutes, or
// swelled it by hundreds of megabytes: what a bounded loader must survive.

// Metafile records, little-endian 16-bit words.
struct MetafileRecords {
    QByteArray bytes;
    int objects = 0;
    int largest = 3; // words of the largest record, which the header gives
    void add(quint16 function, const QList<quint16>& params)
    {
        largest = std::max(largest, 3 + int(params.size()));
        QDataStream r(&bytes, QIODevice::WriteOnly | QIODevice::Append);
        r.setByteOrder(QDataStream::LittleEndian);
        r << quint32(3 + params.size()) << function;
        for (quint16 p : params)
            r << p;
    }
};

// A placeable metafile of `size` units at 96 an inch around `records`.
inline QByteArray metafileOf(QSize size, MetafileRecords records)
{
    records.add(0x0000, {});
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    const quint16 w = quint16(size.width()), h = quint16(size.height());
    const quint16 header[10] = {0xCDD7, 0x9AC6, 0, 0, 0, w, h, 96, 0, 0};
    quint16 checksum = 0;
    for (quint16 word : header) {
        s << word;
        checksum ^= word;
    }
    s << checksum;
    s << quint16(1) << quint16(9) << quint16(0x0300) << quint32(9 + records.bytes.size() / 2)
      << quint16(records.objects) << quint32(records.largest) << quint16(0);
    out += records.bytes;
    return out;
}

// One ellipse drawn with a pen 32767 units wide: under 100 bytes.
inline QByteArray hugePenEllipse()
{
    MetafileRecords r;
    r.add(0x020B, {0, 0});
    r.add(0x020C, {300, 400});
    r.add(0x02FA, {0, 32767, 32767, 0x00FF, 0}); // solid red pen: object 0
    r.add(0x012D, {0});
    r.objects = 1;
    r.add(0x0418, {280, 380, 20, 20}); // ellipse bottom, right, top, left
    return metafileOf(QSize(400, 300), r);
}

// Text in a font 32000 units high, a few lines of it.
inline QByteArray hugeText()
{
    MetafileRecords r;
    r.add(0x020B, {0, 0});
    r.add(0x020C, {300, 400});
    // Height -32000 (a character height), then width, escapement, orientation,
    // weight, italic/underline, strike-out/charset, precisions, quality, face.
    QList<quint16> font = {quint16(-32000), 0, 0, 0, 700, 0, 0, 0, 0};
    for (char c : QByteArray("Serif\0\0\0", 8))
        font << quint16(quint8(c));
    r.add(0x02FB, font); // object 0
    r.add(0x012D, {0});
    r.objects = 1;
    for (int line = 0; line < 12; ++line)
        r.add(0x0521, {8, 'W' | ('W' << 8), 'M' | ('M' << 8), 'W' | ('W' << 8), 'M' | ('M' << 8),
                       quint16(line * 20), 0}); // count, text, y, x
    return metafileOf(QSize(400, 300), r);
}

// Polylines of many points drawn with a very thick pen.
inline QByteArray thickPolylines()
{
    MetafileRecords r;
    r.add(0x020B, {0, 0});
    r.add(0x020C, {300, 400});
    r.add(0x02FA, {0, 20000, 20000, 0xFF00, 0}); // solid green pen: object 0
    r.add(0x012D, {0});
    r.objects = 1;
    for (int line = 0; line < 8; ++line) {
        QList<quint16> points = {200};
        for (int i = 0; i < 200; ++i)
            points << quint16((i * 37 + line * 11) % 400) << quint16((i * 53 + line * 7) % 300);
        r.add(0x0325, points);
    }
    return metafileOf(QSize(400, 300), r);
}

// A JPEG of 2 KB or so whose header declares 30000 x 6000 pixels: within
// the loader's pixel limit, far beyond what its data can fill.
inline QByteArray wideDeclaredJpeg()
{
    QByteArray bytes = sample("jpg", QSize(64, 64));
    const int sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    putBE16(bytes, sof + 5, 6000);
    putBE16(bytes, sof + 7, 30000);
    return bytes;
}

// The hostile files by name, with the extension each is saved under.
inline const QList<std::pair<QString, QString>>& hostileFiles()
{
    static const QList<std::pair<QString, QString>> files = {
        {"wide declared jpeg", "jpg"}, {"huge pen ellipse", "wmf"},
        {"huge text", "wmf"}, {"thick polylines", "wmf"}};
    return files;
}

inline QByteArray hostile(const QString& name)
{
    if (name == "wide declared jpeg")
        return wideDeclaredJpeg();
    if (name == "huge pen ellipse")
        return hugePenEllipse();
    if (name == "huge text")
        return hugeText();
    return thickPolylines();
}

} // namespace fixtures
