#include "pictures/pictureloader.h"

#include "files/systemname.h"
#include "pictures/decoder/picturedecode.h"
#include "pictures/decoder/picturereply.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QThread>

#include <cmath>
#include <cstring>

namespace {

// How often a waiting decode looks whether it is still wanted.
constexpr int kPollMs = 20;

bool looksLikeMetafile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(6);
    if (head.size() < 6)
        return false;
    auto u16 = [&head](int at) {
        return quint16(quint8(head[at]) | (quint8(head[at + 1]) << 8));
    };
    // A placeable metafile's key, or a plain metafile's header: memory or disk
    // type, a header of 9 words, Windows 2 or 3.
    if (u16(0) == 0xCDD7 && u16(2) == 0x9AC6)
        return true;
    return (u16(0) == 1 || u16(0) == 2) && u16(2) == 9 && (u16(4) == 0x0100 || u16(4) == 0x0300);
}

// The screen's resolution, read on the window's thread (the only one that may
// ask the screen) and kept for decodes on other threads.
std::atomic<double> g_dpi{96.0};

double screenDpi()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app && QThread::currentThread() == app->thread()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
        if (dpi > 0)
            g_dpi = dpi;
    }
    return g_dpi;
}

bool isReadableFile(const QString& fileName)
{
    // Folders, devices and pipes are no pictures; a pipe would block the
    // read. An empty file is none either.
    const QFileInfo info(fileName);
    return !fileName.isEmpty() && info.isFile() && info.isReadable() && info.size() > 0;
}

QString helperProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lumifram-picture"));
}

bool wanted(const std::atomic_bool* cancelled) { return !cancelled || !cancelled->load(); }

// The helper's run: its reply read within the time limit, while still wanted.
class HelperRun {
public:
    HelperRun(bool metafile, const std::atomic_bool* cancelled)
        : m_deadline(metafile ? kMetafileLimitMs : kRasterLimitMs), m_cancelled(cancelled)
    {
    }
    ~HelperRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(1000);
        }
    }

    bool start(const QStringList& arguments)
    {
        m_process.setProgram(helperProgram());
        m_process.setArguments(arguments);
        m_process.setStandardInputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QIODevice::ReadOnly);
        return m_process.waitForStarted(kRasterLimitMs);
    }

    // Reads exactly `size` bytes into `into`.
    bool read(char* into, qint64 size)
    {
        while (size > 0) {
            if (!wanted(m_cancelled) || m_deadline.hasExpired())
                return false;
            if (m_process.bytesAvailable() == 0) {
                if (m_process.state() == QProcess::NotRunning)
                    return false;
                m_process.waitForReadyRead(kPollMs);
                continue;
            }
            const qint64 got = m_process.read(into, size);
            if (got <= 0)
                return false;
            into += got;
            size -= got;
        }
        return true;
    }

private:
    QProcess m_process;
    QDeadlineTimer m_deadline;
    const std::atomic_bool* m_cancelled;
};

bool soundReply(const PictureReply& r)
{
    if (std::memcmp(r.magic, "LFP1", 4) != 0)
        return false;
    auto side = [](int v) { return v >= 0 && v <= kMaxPictureSide; };
    if (!side(r.sizeW) || !side(r.sizeH) || !side(r.partW) || !side(r.partH) || !side(r.imageW) ||
        !side(r.imageH))
        return false;
    return qint64(r.imageW) * r.imageH * 4 <= qint64(kMaxDecodedMegabytes) * 1024 * 1024;
}

LoadedPicture runHelper(const QString& fileName, const PictureRequest& request, bool sizeOnly,
                        const std::atomic_bool* cancelled)
{
    if (!isReadableFile(fileName) || !wanted(cancelled))
        return {};
    const bool metafile = looksLikeMetafile(fileName);
    auto n = [](int v) { return QString::number(v); };
    const QStringList arguments = {
        sizeOnly ? QStringLiteral("size") : QStringLiteral("load"),
        fileName,
        n(metafile),
        n(request.scaledSize.width()),
        n(request.scaledSize.height()),
        n(request.visibleSize.width()),
        n(request.visibleSize.height()),
        n(request.centred),
        QString::number(screenDpi())};
    HelperRun run(metafile, cancelled);
    if (!run.start(arguments))
        return {};
    PictureReply reply;
    if (!run.read(reinterpret_cast<char*>(&reply), sizeof reply) || !soundReply(reply))
        return {};
    LoadedPicture picture;
    picture.size = QSize(reply.sizeW, reply.sizeH);
    if (sizeOnly || reply.imageW == 0 || reply.imageH == 0)
        return picture;
    picture.part = QRect(reply.partX, reply.partY, reply.partW, reply.partH);
    QImage image(reply.imageW, reply.imageH,
                 reply.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const qint64 row = qint64(reply.imageW) * 4;
    for (int y = 0; y < reply.imageH; ++y)
        if (!run.read(reinterpret_cast<char*>(image.scanLine(y)), row))
            return {};
    picture.image = std::move(image);
    return picture;
}

// Whether a JPEG is progressive: its reader then holds every coefficient of
// the whole picture, however small the size asked for. Reads the markers up to
// the first frame header.
bool progressiveJpeg(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray data = file.read(256 * 1024);
    qsizetype at = 2; // past the start-of-image marker
    while (at + 4 <= data.size()) {
        if (quint8(data[at]) != 0xFF)
            return true; // not where a marker should be: treat as the costly kind
        const quint8 marker = quint8(data[at + 1]);
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        // Frame headers: C0..CF but for C4 (tables), C8 (reserved), CC (arithmetic tables).
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
        const int length = (quint8(data[at + 2]) << 8) | quint8(data[at + 3]);
        if (length < 2)
            return true;
        at += 2 + length;
    }
    return true;
}

// The ISO base media container of HEIF and AVIF photos, which only the
// helper reads: "ftyp" after the first box's length.
bool looksLikeHeif(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && file.read(8).mid(4) == "ftyp";
}

bool decodesInProcess(QImageReader& reader, const QSize& size, const QString& fileName)
{
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels > kInProcessPixels)
        return false;
    if (reader.format() == "jpeg")
        return pixels <= kInProcessProgressivePixels || !progressiveJpeg(fileName);
    return pixels * 4 <= qint64(kMaxDecodedMegabytes) * 1024 * 1024;
}

enum class Decoder { InProcess, Helper, None };

// Where a picture is decoded (picture.h says which are decoded in this
// process). A file that no decoder knows starts no helper: a folder of
// thousands of broken files must not start thousands of processes.
Decoder decoderFor(const QString& fileName, bool metafile)
{
    if (metafile)
        return Decoder::Helper;
    QImageReader reader(fileName);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return reader.canRead() || looksLikeHeif(fileName) ? Decoder::Helper : Decoder::None;
    return decodesInProcess(reader, size, fileName) ? Decoder::InProcess : Decoder::Helper;
}


LoadedPicture decode(const QString& fileName, const PictureRequest& request, bool sizeOnly,
                     const std::atomic_bool* cancelled)
{
    if (!isReadableFile(fileName) || !wanted(cancelled))
        return {};
    const bool metafile = looksLikeMetafile(fileName);
    const Decoder decoder = decoderFor(fileName, metafile);
    if (decoder == Decoder::None)
        return {};
    if (decoder == Decoder::Helper)
        return runHelper(fileName, request, sizeOnly, cancelled);
    if (sizeOnly) {
        LoadedPicture picture;
        picture.size = DecodePictureSize(fileName);
        return picture;
    }
    return DecodePicture(fileName, request);
}

} // namespace

LoadedPicture LoadedPicture::fromImage(const QImage& image)
{
    LoadedPicture picture;
    picture.image = image;
    picture.size = image.size();
    picture.part = image.rect();
    return picture;
}

QRect LoadedPicture::partIn(const QRect& target) const
{
    if (size.isEmpty())
        return {};
    if (target.size() == size)
        return part.translated(target.topLeft());
    const double sx = double(target.width()) / size.width();
    const double sy = double(target.height()) / size.height();
    const int left = int(std::lround(target.left() + part.left() * sx));
    const int top = int(std::lround(target.top() + part.top() * sy));
    const int right = int(std::lround(target.left() + (part.left() + part.width()) * sx));
    const int bottom = int(std::lround(target.top() + (part.top() + part.height()) * sy));
    return QRect(left, top, right - left, bottom - top);
}

void LoadedPicture::draw(QPainter& painter, const QRect& target) const
{
    if (isNull())
        return;
    const QRect where = partIn(target);
    if (where.size() == image.size()) {
        painter.drawImage(where.topLeft(), image);
    } else {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(where, image);
        painter.restore();
    }
}

QSize PictureSize(const QString& fileName, const std::atomic_bool* cancelled)
{
    return decode(OpenableFileName(fileName), {}, true, cancelled).size;
}

LoadedPicture LoadPicture(const QString& fileName, const PictureRequest& request,
                          const std::atomic_bool* cancelled)
{
    const LoadedPicture picture = decode(OpenableFileName(fileName), request, false, cancelled);
    return picture.isNull() ? LoadedPicture() : picture;
}
