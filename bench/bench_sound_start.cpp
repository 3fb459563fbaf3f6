// Time from the engine's start (the window made and loaded with a sound
// chosen) to the first buffer of that sound played, for a WAV, a MIDI and an MP3
// file; the media control alone, opened and played on the file; beside them
// their floor, a bare playbin started on the same file.
//
// "Played" is when GStreamer's audio sink renders its first buffer, in real
// time: the sink's own debug message, caught by a log function installed
// before GStreamer starts. Run it headless:
//   QT_QPA_PLATFORM=offscreen bench_sound_start --benchmark_repetitions=5
// The first iteration in a process also starts the media backend; it is
// printed on its own as the cold start.
#include "copyright.h"
#include "dialoguiservice.h"
#include "frmscreensaver.h"
#include "media/mmcontrol.h"
#include "settingsstore.h"

#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<Clock::rep> g_firstRender{0};
bool g_coldPrinted = false;

// GStreamer's log interface, looked up at run time before GStreamer starts
// (the engine loads it only with its media library).
using LogFunction = void (*)(void* category, int level, const char* file, const char* function,
                             int line, void* object, void* message, void* userData);
using AddLogFunction = void (*)(LogFunction, void*, void (*)(void*));
using MessageText = const char* (*)(void*);
using CategoryName = const char* (*)(void*);
using ObjectName = char* (*)(void*);
using Free = void (*)(void*);

MessageText messageText;
CategoryName categoryName;
ObjectName objectName;
Free gFree;

constexpr int kLevelDebug = 5;

void onLog(void* category, int level, const char*, const char*, int, void* object, void* message,
           void*)
{
    if (level != kLevelDebug || !object || g_firstRender.load() != 0)
        return;
    if (std::strcmp(categoryName(category), "basesink") != 0)
        return;
    const char* text = messageText(message);
    if (!text || std::strncmp(text, "rendering object", 16) != 0)
        return;
    char* name = objectName(object);
    const bool audio = name && (std::strstr(name, "audio") || std::strstr(name, "Audio"));
    gFree(name);
    if (audio) {
        Clock::rep expected = 0;
        g_firstRender.compare_exchange_strong(expected, Clock::now().time_since_epoch().count());
    }
}

bool hookGStreamer()
{
    qputenv("GST_DEBUG", "basesink:5");
    qputenv("GST_DEBUG_FILE", "/dev/null");
    void* gst = dlopen("libgstreamer-1.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    void* glib = dlopen("libglib-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    if (!gst || !glib)
        return false;
    auto add = reinterpret_cast<AddLogFunction>(dlsym(gst, "gst_debug_add_log_function"));
    messageText = reinterpret_cast<MessageText>(dlsym(gst, "gst_debug_message_get"));
    categoryName = reinterpret_cast<CategoryName>(dlsym(gst, "gst_debug_category_get_name"));
    objectName = reinterpret_cast<ObjectName>(dlsym(gst, "gst_object_get_name"));
    gFree = reinterpret_cast<Free>(dlsym(glib, "g_free"));
    if (!add || !messageText || !categoryName || !objectName || !gFree)
        return false;
    add(onLog, nullptr, nullptr);
    return true;
}

QString g_data;

// A store with the copyright marker and a sound chosen, in a folder of its own.
struct Store {
    explicit Store(const QString& sound)
    {
        QDir(dir.path()).mkpath("config");
        QDir(dir.path()).mkpath("runtime");
        QFile::setPermissions(dir.path() + "/runtime",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/config"));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path() + "/runtime"));
        WriteSetting("Copyright", "Copyright", QString::fromLatin1(kCopyrightMarker));
        const QMap<QString, QString> data = {{"Password", "False"},  {"PasswordValue", " "},
                                             {"Background", "Color"}, {"BackgroundColor", "0"},
                                             {"Foreground", "None"},  {"Sound", "True"},
                                             {"SelectedSound", sound}, {"RepeatSound", "False"}};
        for (auto it = data.cbegin(); it != data.cend(); ++it)
            WriteSetting("Data", it.key(), it.value());
    }
    QTemporaryDir dir;
};

// Lets events run until the first buffer is rendered; its time from t0 in
// seconds, or a negative value after 10 s without sound.
double awaitFirstRender(Clock::time_point t0)
{
    QElapsedTimer waited;
    waited.start();
    while (g_firstRender.load() == 0 && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    const Clock::rep at = g_firstRender.load();
    if (at == 0)
        return -1;
    return std::chrono::duration<double>(Clock::time_point(Clock::duration(at)) - t0).count();
}

void report(benchmark::State& state, double seconds, const char* what)
{
    if (seconds < 0) {
        state.SkipWithError("no sound buffer was played");
        return;
    }
    if (!g_coldPrinted) {
        g_coldPrinted = true;
        std::fprintf(stderr, "cold start (first in the process, %s): %.1f ms\n", what, seconds * 1e3);
    }
    state.SetIterationTime(seconds);
}

void BM_EngineStartToSound(benchmark::State& state, const char* file)
{
    const QString sound = g_data + "/" + file;
    for (auto _ : state) {
        Store store(sound);
        DialogUiService ui;
        g_firstRender = 0;
        const auto t0 = Clock::now();
        auto form = std::make_unique<frmScreenSaver>(ui);
        form->Form_Load({"/s"});
        const double seconds = awaitFirstRender(t0);
        form.reset();
        report(state, seconds, file);
    }
}

void BM_ControlToSound(benchmark::State& state, const char* file)
{
    const QString sound = g_data + "/" + file;
    for (auto _ : state) {
        g_firstRender = 0;
        const auto t0 = Clock::now();
        auto control = std::make_unique<MMControl>();
        control->FileName = sound;
        control->setCommand("Open");
        control->setCommand("Play");
        const double seconds = awaitFirstRender(t0);
        control.reset();
        report(state, seconds, file);
    }
}

void BM_BarePlayerToSound(benchmark::State& state, const char* file)
{
    const QByteArray path = QFile::encodeName(g_data + "/" + file);
    for (auto _ : state) {
        g_firstRender = 0;
        const auto t0 = Clock::now();
        gst_init(nullptr, nullptr);
        GstElement* player = gst_element_factory_make("playbin", nullptr);
        gchar* uri = gst_filename_to_uri(path.constData(), nullptr);
        g_object_set(player, "uri", uri, "flags", 0x12, nullptr); // sound only, soft volume
        g_free(uri);
        gst_element_set_state(player, GST_STATE_PLAYING);
        const double seconds = awaitFirstRender(t0);
        gst_element_set_state(player, GST_STATE_NULL);
        gst_object_unref(player);
        report(state, seconds, file);
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_EngineStartToSound, wav, "chime.wav")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ControlToSound, wav, "chime.wav")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BarePlayerToSound, wav, "chime.wav")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EngineStartToSound, midi, "tune.mid")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ControlToSound, midi, "tune.mid")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BarePlayerToSound, midi, "tune.mid")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EngineStartToSound, mp3, "chime.mp3")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ControlToSound, mp3, "chime.mp3")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BarePlayerToSound, mp3, "chime.mp3")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (!hookGStreamer()) {
        std::fprintf(stderr, "GStreamer's debug log cannot be reached\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The tests' media: a 0.3 s WAV and a 0.25 s MIDI file.
    g_data = QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath("../tests/data");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
