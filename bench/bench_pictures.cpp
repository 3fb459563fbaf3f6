// The slide switch for a 24-megapixel photo (or a 12-megapixel HEIC one)
// stretched to a 1920x1080 screen, side by side with its floor: a bare
// QImageReader decode (libheif's, for HEIC) scaled to the same size. Run
// through bench/bench_pictures.sh, which also measures peak memory.
//
//   bench_pictures FOLDER [--heic] [benchmark flags]
//                                           time the floor and the switch of
//                                           FOLDER's a.jpg and b.jpg (a.heic
//                                           and b.heic)
//   bench_pictures --make-photo PATH [SEED [W H]]  a photo-like JPEG, 6000x4000 unless given
//   bench_pictures --make-bmp PATH W H      a small opaque picture
//   bench_pictures --floor-once PATH W H    one bare scaled decode (peak memory)
//   bench_pictures --heic-floor-once PATH W H  the same through libheif
//   bench_pictures --make-hostile FOLDER    the loader tests' hostile files
#include "copyright.h"
#include "engineparts.h"
#include "frmscreensaver.h"
#include "picturefixtures.h"
#include "pictures/picturebox.h"
#include "pictures/pictureloader.h"
#include "settingsstore.h"
#include "slideshow.h"
#include "timer.h"
#include "uiservice.h"

#include <benchmark/benchmark.h>
#include <libheif/heif.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Smooth gradients, soft shapes and fine grain: about what a camera's JPEG
// costs to decode, unlike a flat test card.
bool makePhoto(const QString& path, quint32 seed, int width = 6000, int height = 4000)
{
    QRandomGenerator random(seed);
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 6000, 4000);
    sky.setColorAt(0, QColor::fromHsv(int(random.bounded(360)), 160, 230));
    sky.setColorAt(1, QColor::fromHsv(int(random.bounded(360)), 200, 90));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 2500; ++i) {
        QColor c = QColor::fromHsv(int(random.bounded(360)), int(random.bounded(256)),
                                   int(random.bounded(256)), 60 + int(random.bounded(150)));
        painter.setBrush(c);
        painter.drawEllipse(QPointF(random.bounded(6000.0), random.bounded(4000.0)),
                            random.bounded(300.0), random.bounded(300.0));
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] ^= random.generate() & 0x1F1F1F;
    }
    QImageWriter writer(path, "jpg");
    writer.setQuality(90);
    return writer.write(image);
}

bool makeBmp(const QString& path, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::darkBlue);
    painter.setBrush(Qt::yellow);
    painter.drawEllipse(image.rect().adjusted(2, 2, -2, -2));
    painter.end();
    return image.save(path, "BMP");
}

// The photo as a stretched slide fills 1920 wide: 1920 x 1280 for 3:2, 1920
// x 1440 for a phone's 4:3.
QSize g_shown(1920, 1280);

QString g_photoA, g_photoB;
bool g_heic = false;

// A bare libheif decode of the primary picture, scaled as the toolkit scales.
QImage heifScaled(const QString& path, QSize size)
{
    heif_context* context = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_image* decoded = nullptr;
    QImage scaled;
    if (heif_context_read_from_file(context, QFile::encodeName(path).constData(), nullptr).code ==
            heif_error_Ok &&
        heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok &&
        heif_decode_image(handle, &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code ==
            heif_error_Ok) {
        int stride = 0;
        const uint8_t* pixels = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
        const QImage view(pixels, heif_image_get_width(decoded, heif_channel_interleaved),
                          heif_image_get_height(decoded, heif_channel_interleaved), stride, QImage::Format_RGB888);
        scaled = view.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (decoded)
        heif_image_release(decoded);
    if (handle)
        heif_image_handle_release(handle);
    heif_context_free(context);
    return scaled;
}

void BM_FloorDecode(benchmark::State& state)
{
    bool odd = false;
    for (auto _ : state) {
        QImage image;
        if (g_heic) {
            image = heifScaled(odd ? g_photoB : g_photoA, g_shown);
        } else {
            QImageReader reader(odd ? g_photoB : g_photoA);
            reader.setScaledSize(g_shown);
            image = reader.read();
        }
        benchmark::DoNotOptimize(image.constBits());
        odd = !odd;
    }
}

// The parts of a switch: the header read that gives the proportions, and
// the loader's decode at the shown size.
void BM_HeaderOnly(benchmark::State& state)
{
    bool odd = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PictureSize(odd ? g_photoB : g_photoA));
        odd = !odd;
    }
}

void BM_LoaderDecode(benchmark::State& state)
{
    PictureRequest request;
    request.scaledSize = g_shown;
    bool odd = false;
    for (auto _ : state) {
        LoadedPicture picture = LoadPicture(odd ? g_photoB : g_photoA, request);
        benchmark::DoNotOptimize(picture.image.constBits());
        odd = !odd;
    }
}

// The engine running a stretched slide show of the two photos: one timer
// tick (read the header, decode at the shown size, place, paint) per
// iteration, each showing the other photo.
void BM_SlideSwitch(benchmark::State& state)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath("config");
    QDir(home.path()).mkpath("runtime");
    QFile::setPermissions(home.filePath("runtime"), QFileDevice::ReadOwner |
                                                        QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.filePath("runtime")));
    WriteSetting("Copyright", "Copyright", QString::fromLatin1(kCopyrightMarker));
    const QMap<QString, QString> data = {
        {"Password", "False"},     {"PasswordValue", " "},
        {"Background", "Color"},   {"BackgroundColor", "0"},
        {"Foreground", "Slideshow"}, {"ForegroundImageFileName", QFileInfo(g_photoA).absolutePath()},
        {"SlideShowSeconds", "5"}, {"SlideShowFit", "True"},
        {"Sound", "False"}};
    for (auto it = data.cbegin(); it != data.cend(); ++it)
        WriteSetting("Data", it.key(), it.value());

    RecordingUiService ui;
    auto form = std::make_unique<frmScreenSaver>(ui);
    if (!form->Form_Load({"/s"})) {
        state.SkipWithError("the engine did not start");
        return;
    }
    auto* slides = dynamic_cast<SlideShow*>(form->foreground());
    if (!slides) {
        state.SkipWithError("the engine shows no slide show");
        return;
    }
    engineTimer(*form, "TimerSlides")->setEnabled(false); // every switch is driven here
    // A switch shows the slide decoded ahead and decodes the next one off the
    // window's thread: timed until that one is ready, as the next tick needs.
    auto settle = [&form] {
        while (form->PicturesPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    };
    settle();
    tick(*form, "TimerSlides"); // the first slide, not counted
    settle();
    for (auto _ : state) {
        tick(*form, "TimerSlides");
        settle();
    }
    const QImage& decoded = engineControl<ImageBox>(*form, "ImageStretchSlide")->Picture().image;
    state.counters["decoded_w"] = decoded.width();
    state.counters["decoded_h"] = decoded.height();
    form.reset();
}

BENCHMARK(BM_FloorDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3);
BENCHMARK(BM_HeaderOnly)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_LoaderDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3);
BENCHMARK(BM_SlideSwitch)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--make-photo") == 0) {
        QCoreApplication app(argc, argv);
        if (argc >= 6)
            return makePhoto(QString::fromLocal8Bit(argv[2]), quint32(std::atoi(argv[3])),
                             std::atoi(argv[4]), std::atoi(argv[5]))
                       ? 0
                       : 1;
        return makePhoto(QString::fromLocal8Bit(argv[2]), argc > 3 ? quint32(std::atoi(argv[3])) : 1)
                   ? 0
                   : 1;
    }
    if (argc >= 5 && std::strcmp(argv[1], "--make-bmp") == 0) {
        QCoreApplication app(argc, argv);
        return makeBmp(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4])) ? 0 : 1;
    }
    if (argc >= 3 && std::strcmp(argv[1], "--make-hostile") == 0) {
        QGuiApplication app(argc, argv);
        const QDir folder(QString::fromLocal8Bit(argv[2]));
        for (const auto& [name, kind] : fixtures::hostileFiles()) {
            const QString file = folder.filePath(QString(name).replace(' ', '-') + "." + kind);
            if (!fixtures::writeFile(file, fixtures::hostile(name)))
                return 1;
        }
        return 0;
    }
    if (argc >= 5 && std::strcmp(argv[1], "--heic-floor-once") == 0) {
        QGuiApplication app(argc, argv);
        const QImage image = heifScaled(QString::fromLocal8Bit(argv[2]), QSize(std::atoi(argv[3]), std::atoi(argv[4])));
        std::printf("%dx%d\n", image.width(), image.height());
        return image.isNull() ? 1 : 0;
    }
    if (argc >= 5 && std::strcmp(argv[1], "--floor-once") == 0) {
        QGuiApplication app(argc, argv);
        QImageReader reader(QString::fromLocal8Bit(argv[2]));
        reader.setScaledSize(QSize(std::atoi(argv[3]), std::atoi(argv[4])));
        const QImage image = reader.read();
        std::printf("%dx%d\n", image.width(), image.height());
        return image.isNull() ? 1 : 0;
    }

    // The photos' folder is the first argument that is not a flag.
    QString folder;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--heic") == 0)
            g_heic = true;
        else if (argv[i][0] != '-')
            folder = QString::fromLocal8Bit(argv[i]);
    }
    if (folder.isEmpty()) {
        std::fprintf(stderr, "usage: bench_pictures FOLDER-WITH-a.jpg-AND-b.jpg [--heic] [benchmark flags]\n");
        return 2;
    }
    const char* ending = g_heic ? "heic" : "jpg";
    g_photoA = QDir(folder).filePath(QStringLiteral("a.%1").arg(ending));
    g_photoB = QDir(folder).filePath(QStringLiteral("b.%1").arg(ending));
    if (g_heic)
        g_shown = QSize(1920, 1440);

    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
