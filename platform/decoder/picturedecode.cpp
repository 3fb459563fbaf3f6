// The decoding itself, run only inside the picture helper process (see
// picturehelper.cpp): the toolkit's readers for bmp, gif, jpg, ico and cur,
// libwmf for metafiles.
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

extern "C" {
#include <libwmf/api.h>
#include <libwmf/gd.h>
#include <libwmf/gd/gd.h>
}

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
        QImage image = reader.read();
        if (image.isNull())
            return {};
        picture.size = image.size();
        if (!request.scaledSize.isEmpty()) {
            picture.part = QRect(QPoint(0, 0), picture.size);
            image = image.scaled(request.scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        } else {
            picture.part = visiblePart(picture.size, request);
            if (picture.part.size() != picture.size)
                image = image.copy(picture.part);
        }
        picture.image = paintable(std::move(image));
        return picture;
    }

    picture.size = plan.shown;
    if (!request.scaledSize.isEmpty()) {
        picture.part = QRect(QPoint(0, 0), plan.shown);
        reader.setScaledSize(turnsQuarter(plan.transformation) ? request.scaledSize.transposed()
                                                                : request.scaledSize);
    } else {
        picture.part = visiblePart(plan.shown, request);
        if (picture.part.size() != plan.shown)
            reader.setClipRect(storedRect(picture.part, plan.stored, plan.transformation));
    }
    picture.image = paintable(reader.read());
    if (picture.image.isNull())
        return {};
    return picture;
}

// --------------------------------------------------------------- metafiles

// libwmf hands its finished drawing over as its own gd image and, its copy
// of gd being hidden, offers no way to free it: this frees what that copy's
// gdImageDestroy would (all of it from malloc), by the layout its header gives.
void freeMetafileCanvas(void* canvas)
{
    auto* image = static_cast<gdImage*>(canvas);
    if (!image)
        return;
    if (image->pixels) {
        for (int y = 0; y < image->sy; ++y)
            std::free(image->pixels[y]);
        std::free(image->pixels);
    }
    if (image->tpixels) {
        std::free(image->_tpixels); // one block, the rows point into it
        std::free(image->tpixels);
    }
    std::free(image->polyInts);
    std::free(image->style);
    if (image->clip) {
        std::free(image->clip->list);
        std::free(image->clip);
    }
    std::free(image);
}

// libwmf allocates through these, against a budget: a damaged metafile that
// asks for more memory than any picture needs gets a failed allocation, which
// ends its playing, instead of taking the machine's memory.
struct MetafileMemory {
    static constexpr size_t kBudget = kMetafileMemoryBytes;
    static constexpr size_t kHeader = alignof(std::max_align_t);
    size_t used = 0;

    static void* allocate(void* context, size_t size)
    {
        auto* memory = static_cast<MetafileMemory*>(context);
        if (size > kBudget - memory->used)
            return nullptr;
        auto* block = static_cast<unsigned char*>(std::malloc(kHeader + size));
        if (!block)
            return nullptr;
        std::memcpy(block, &size, sizeof size);
        memory->used += size;
        return block + kHeader;
    }
    static void* reallocate(void* context, void* data, size_t size)
    {
        if (!data)
            return allocate(context, size);
        auto* memory = static_cast<MetafileMemory*>(context);
        auto* block = static_cast<unsigned char*>(data) - kHeader;
        size_t old = 0;
        std::memcpy(&old, block, sizeof old);
        if (size > old && size - old > kBudget - memory->used)
            return nullptr;
        auto* grown = static_cast<unsigned char*>(std::realloc(block, kHeader + size));
        if (!grown)
            return nullptr;
        std::memcpy(grown, &size, sizeof size);
        memory->used = memory->used - old + size;
        return grown + kHeader;
    }
    static void release(void* context, void* data)
    {
        if (!data)
            return;
        auto* memory = static_cast<MetafileMemory*>(context);
        auto* block = static_cast<unsigned char*>(data) - kHeader;
        size_t old = 0;
        std::memcpy(&old, block, sizeof old);
        memory->used -= old;
        std::free(block);
    }
};

// One metafile opened through libwmf, drawn by its own raster device.
class Metafile {
public:
    Metafile(const QString& fileName, double dpi)
    {
        wmfAPI_Options options{};
        options.function = wmf_gd_function;
        options.context = &m_memory;
        options.malloc = &MetafileMemory::allocate;
        options.realloc = &MetafileMemory::reallocate;
        options.free = &MetafileMemory::release;
        // Quiet, and lenient with records it cannot draw.
        const unsigned long flags = WMF_OPT_ALLOC | WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL |
                                    WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        // On failure libwmf frees what it made and hands back no API.
        if (wmf_api_create(&m_api, flags, &options) != wmf_E_None) {
            m_api = nullptr;
            return;
        }
        wmf_status_function(m_api, this, &Metafile::status);
        m_path = QFile::encodeName(fileName);
        m_clock.start();
        if (wmf_file_open(m_api, m_path.data()) != wmf_E_None)
            return;
        if (wmf_scan(m_api, 0, &m_bounds) != wmf_E_None)
            return;
        unsigned int w = 0, h = 0;
        if (wmf_display_size(m_api, &w, &h, dpi, dpi) != wmf_E_None || w == 0 || h == 0)
            return;
        if (!(m_bounds.BR.x > m_bounds.TL.x && m_bounds.BR.y > m_bounds.TL.y))
            return;
        // A metafile is drawn, so a very large one is scaled down, not refused.
        double scale = 1.0;
        scale = std::min(scale, double(kMaxPictureSide) / w);
        scale = std::min(scale, double(kMaxPictureSide) / h);
        scale = std::min(scale, std::sqrt(double(kMaxMetafilePixels) / (double(w) * h)));
        m_size = QSize(std::max(1, int(w * scale)), std::max(1, int(h * scale)));
    }

    ~Metafile()
    {
        if (!m_api)
            return;
        // The drawing handed over by the last play is ours to free.
        freeMetafileCanvas(WMF_GD_GetData(m_api)->gd_image);
        WMF_GD_GetData(m_api)->gd_image = nullptr;
        wmf_api_destroy(m_api); // closes the file
    }

    Metafile(const Metafile&) = delete;
    Metafile& operator=(const Metafile&) = delete;

    // The size it is drawn at, at the screen's resolution; empty when unreadable.
    QSize size() const { return m_size; }

    // Draws `part` (in pixels of size()) into an image of `out` size.
    QImage draw(const QRect& part, const QSize& out)
    {
        if (m_size.isEmpty() || out.isEmpty())
            return {};
        const double bw = m_bounds.BR.x - m_bounds.TL.x, bh = m_bounds.BR.y - m_bounds.TL.y;
        wmfD_Rect bounds;
        bounds.TL.x = float(m_bounds.TL.x + bw * part.left() / m_size.width());
        bounds.TL.y = float(m_bounds.TL.y + bh * part.top() / m_size.height());
        bounds.BR.x = float(m_bounds.TL.x + bw * (part.left() + part.width()) / m_size.width());
        bounds.BR.y = float(m_bounds.TL.y + bh * (part.top() + part.height()) / m_size.height());

        wmf_gd_t* device = WMF_GD_GetData(m_api);
        device->type = wmf_gd_image;
        device->bbox = bounds;
        device->width = unsigned(out.width());
        device->height = unsigned(out.height());
        m_clock.restart();
        const wmf_error_t played = wmf_play(m_api, 0, &bounds);
        if (played != wmf_E_None || !device->gd_image)
            return {};
        const int* pixels = wmf_gd_image_pixels(device->gd_image);
        if (!pixels)
            return {};

        QImage image(out, QImage::Format_ARGB32);
        if (image.isNull())
            return {};
        bool transparent = false;
        for (int y = 0; y < out.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            const int* row = pixels + qsizetype(y) * out.width();
            for (int x = 0; x < out.width(); ++x) {
                // The raster device keeps 7 bits of transparency on top:
                // 0 opaque, 127 clear.
                const unsigned int c = unsigned(row[x]);
                const int clear = int((c >> 24) & 0x7F);
                transparent |= clear != 0;
                line[x] = qRgba(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF),
                                255 - (clear * 255 + 63) / 127);
            }
        }
        return transparent ? image : std::move(image).convertToFormat(QImage::Format_RGB32);
    }

private:
    // Called between records: a metafile that takes this long is given up,
    // so that no file can hold the screen saver.
    static int status(void* context, float)
    {
        return static_cast<Metafile*>(context)->m_clock.hasExpired(kMetafileLimitMs) ? 1 : 0;
    }

    MetafileMemory m_memory; // outlives m_api, which allocates from it
    wmfAPI* m_api = nullptr;
    QByteArray m_path;
    wmfD_Rect m_bounds{};
    QSize m_size;
    QElapsedTimer m_clock;
};

LoadedPicture readMetafile(const QString& fileName, const PictureRequest& request, double dpi)
{
    Metafile metafile(fileName, dpi);
    if (metafile.size().isEmpty())
        return {};
    LoadedPicture picture;
    picture.size = metafile.size();
    QSize out;
    if (!request.scaledSize.isEmpty()) {
        picture.part = QRect(QPoint(0, 0), picture.size);
        out = request.scaledSize;
    } else {
        picture.part = visiblePart(picture.size, request);
        out = picture.part.size();
    }
    // Drawn at a lower resolution when even the seen part is too large; the
    // picture then shows scaled up, never refused.
    const double budget = double(kMaxDecodedMegabytes) * 1024 * 1024 / 4 / 2; // ours and libwmf's
    const double area = double(out.width()) * out.height();
    if (area > budget) {
        const double f = std::sqrt(budget / area);
        out = QSize(std::max(1, int(out.width() * f)), std::max(1, int(out.height() * f)));
    }
    picture.image = paintable(metafile.draw(picture.part, out));
    if (picture.image.isNull())
        return {};
    return picture;
}

} // namespace

QSize DecodePictureSize(const QString& fileName, bool metafile, double dpi)
{
    if (metafile)
        return Metafile(fileName, dpi).size();
    QImageReader reader(fileName);
    ReaderPlan plan;
    if (!planReader(reader, plan))
        return {};
    if (plan.stored.isValid())
        return plan.shown;
    // No size in the header: the picture must be decoded to know it.
    return readWithToolkit(fileName, {}).size;
}

LoadedPicture DecodePicture(const QString& fileName, const PictureRequest& request, bool metafile,
                            double dpi)
{
    if (metafile)
        return readMetafile(fileName, request, dpi);
    return readWithToolkit(fileName, request);
}
