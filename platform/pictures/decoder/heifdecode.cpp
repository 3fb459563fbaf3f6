/*
 * Recognises HEIF and AVIF files by their first bytes, reports their size and decodes them into
 * the picture the request asks for. Size and decoding both open the file through HeifFile, whose
 * null handle stands for any failure to open it, and both apply the same size limits before a
 * pixel is decoded. Decoding goes from libheif's own buffer through a QImage view to a scaled or
 * cropped copy, so that buffer must live until the copy is made.
 */
#include "heifdecode.h"

#include "picturedecode.h"

#include <QFile>

#include <libheif/heif.h>

#include <memory>

namespace {

// The file's primary picture, open for reading; null members when it is
// none.
class HeifFile {
public:
    explicit HeifFile(const QString& fileName) : m_context(heif_context_alloc(), heif_context_free)
    {
        if (!m_context)
            return;
        // A declared side beyond this is refused before anything is allocated.
        heif_context_set_maximum_image_size_limit(m_context.get(), kMaxPictureSide);
        if (heif_context_read_from_file(m_context.get(), QFile::encodeName(fileName).constData(), nullptr)
                .code != heif_error_Ok)
            return;
        heif_image_handle* handle = nullptr;
        if (heif_context_get_primary_image_handle(m_context.get(), &handle).code == heif_error_Ok)
            m_handle.reset(handle);
    }

    const heif_image_handle* handle() const { return m_handle.get(); }
    // As shown: libheif applies the file's rotations and mirrors.
    QSize size() const
    {
        return m_handle ? QSize(heif_image_handle_get_width(m_handle.get()),
                                heif_image_handle_get_height(m_handle.get()))
                        : QSize();
    }

private:
    struct ReleaseHandle {
        void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
    };
    // Declared before the handle, so destroyed after it: the handle is released while its context
    // still exists.
    std::unique_ptr<heif_context, void (*)(heif_context*)> m_context;
    std::unique_ptr<heif_image_handle, ReleaseHandle> m_handle;
};

struct ReleaseImage {
    void operator()(heif_image* image) const { heif_image_release(image); }
};

} // namespace

bool IsHeifFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(64);
    // Twelve bytes reach through the major brand of the leading ftyp box. Anything but a definite,
    // supported match counts as no.
    return head.size() >= 12 &&
           heif_check_filetype(reinterpret_cast<const uint8_t*>(head.constData()), int(head.size())) ==
               heif_filetype_yes_supported;
}

QSize HeifPictureSize(const QString& fileName)
{
    const QSize size = HeifFile(fileName).size();
    // The pixel count matters as well as the sides: 20000x15000 passes the side limit but, at 300
    // million pixels, is refused.
    return declaredSizeAcceptable(size) ? size : QSize();
}

LoadedPicture DecodeHeif(const QString& fileName, const PictureRequest& request)
{
    const HeifFile file(fileName);
    const QSize size = file.size();
    if (!file.handle() || !declaredSizeAcceptable(size))
        return {};
    // Picks four or three interleaved bytes a pixel; the view's format below must follow the same
    // choice.
    const bool alpha = heif_image_handle_has_alpha_channel(file.handle());
    heif_image* decoded = nullptr;
    if (heif_decode_image(file.handle(), &decoded, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr)
            .code != heif_error_Ok)
        return {};
    const std::unique_ptr<heif_image, ReleaseImage> image(decoded);
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(decoded, heif_channel_interleaved);
    const int height = heif_image_get_height(decoded, heif_channel_interleaved);
    // The part is worked out from the handle's size, so it fits only a buffer of exactly that
    // size.
    if (!pixels || width != size.width() || height != size.height())
        return {};
    // A view of libheif's pixels: every path below makes its own copy.
    const QImage view(pixels, width, height, stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);

    LoadedPicture picture;
    picture.size = size;
    if (!request.scaledSize.isEmpty()) {
        picture.part = QRect(QPoint(0, 0), size);
        // At an unchanged size scaled() may still share libheif's pixels; paintable() then makes
        // the copy, as neither view format is one it keeps.
        picture.image = paintable(
            view.scaled(request.scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    } else {
        picture.part = visiblePart(size, request);
        // A centred 1920x1080 view of a 4000x3000 photo copies from (1040, 960).
        picture.image = paintable(view.copy(picture.part));
    }
    return picture.image.isNull() ? LoadedPicture() : picture;
}
