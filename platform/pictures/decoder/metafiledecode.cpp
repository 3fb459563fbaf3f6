// Metafiles drawn by libwmf, only inside the picture helper process (see
// picturehelper.cpp), bounded in time and memory: the programs themselves
// never load libwmf.
#include "metafiledecode.h"

#include "picturedecode.h"

#include <QElapsedTimer>
#include <QFile>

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

namespace {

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

QSize MetafilePictureSize(const QString& fileName, double dpi) { return Metafile(fileName, dpi).size(); }

LoadedPicture DecodeMetafile(const QString& fileName, const PictureRequest& request, double dpi)
{
    return readMetafile(fileName, request, dpi);
}
