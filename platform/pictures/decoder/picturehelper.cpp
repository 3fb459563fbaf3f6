// lumifram-picture: decodes one picture and writes it to its standard output,
// so that a damaged or hostile file can cost the screen saver neither its
// memory nor its time: the program that starts it reads the result within a
// time limit and kills it past the limit or when the picture is no longer
// wanted. See pictureloader.cpp for the other side.
//
//   lumifram-picture size|load FILE METAFILE SCALED_W SCALED_H VISIBLE_W VISIBLE_H CENTRED DPI
//
// Output: PictureReply (picturereply.h), then the image's rows, 4 bytes a
// pixel, when there is one. Exit status 0 when a reply was written.
#include "heifdecode.h"
#include "metafiledecode.h"
#include "picturedecode.h"
#include "picturereply.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdio>
#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr rlim_t kDataLimit = rlim_t(kHelperDataLimitBytes);
constexpr rlim_t kCpuLimit = rlim_t(kHelperCpuSeconds);

void bound()
{
    // Ends with the thread that started it, whatever ends that.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit data{kDataLimit, kDataLimit};
    setrlimit(RLIMIT_DATA, &data);
#endif
    const rlimit cpu{kCpuLimit, kCpuLimit};
    setrlimit(RLIMIT_CPU, &cpu);
    const rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
}

bool writeAll(const void* data, size_t size)
{
    return std::fwrite(data, 1, size, stdout) == size;
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer maps its shadow memory as data, so a data limit would fail
// its every allocation: it bounds the helper's memory itself instead.
extern "C" const char* __asan_default_options()
{
    return "hard_rss_limit_mb=1024:allocator_may_return_null=1";
}
#endif

int main(int argc, char* argv[])
{
    bound();
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 10)
        return 2;
    const bool sizeOnly = args[1] == QLatin1String("size");
    const QString file = args[2];
    const bool metafile = args[3] == QLatin1String("1");
    PictureRequest request;
    request.scaledSize = QSize(args[4].toInt(), args[5].toInt());
    request.visibleSize = QSize(args[6].toInt(), args[7].toInt());
    request.centred = args[8] == QLatin1String("1");
    const double dpi = args[9].toDouble();

    // Phone photos (HEIF, AVIF) through libheif; everything else as the
    // programs would decode it themselves.
    const bool heif = !metafile && IsHeifFile(file);
    PictureReply reply;
    LoadedPicture picture;
    if (sizeOnly) {
        const QSize size = heif       ? HeifPictureSize(file)
                           : metafile ? MetafilePictureSize(file, dpi)
                                      : DecodePictureSize(file);
        reply.sizeW = size.width();
        reply.sizeH = size.height();
    } else {
        picture = heif       ? DecodeHeif(file, request)
                  : metafile ? DecodeMetafile(file, request, dpi)
                             : DecodePicture(file, request);
        if (!picture.isNull()) {
            reply.sizeW = picture.size.width();
            reply.sizeH = picture.size.height();
            reply.partX = picture.part.x();
            reply.partY = picture.part.y();
            reply.partW = picture.part.width();
            reply.partH = picture.part.height();
            reply.imageW = picture.image.width();
            reply.imageH = picture.image.height();
            reply.alpha = picture.image.format() == QImage::Format_ARGB32_Premultiplied ? 1 : 0;
        }
    }
    if (!writeAll(&reply, sizeof reply))
        return 1;
    const size_t row = size_t(reply.imageW) * 4;
    for (int y = 0; y < reply.imageH; ++y)
        if (!writeAll(picture.image.constScanLine(y), row))
            return 1;
    return std::fflush(stdout) == 0 ? 0 : 1;
}
