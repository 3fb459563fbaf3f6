// Two 1920x1080 monitors on the offscreen platform, in one process: the
// engine runs the slide show of the store in the environment on both; at a
// random moment after WAIT_MS a thread posts a key, and the time until the
// window has unloaded is taken. The first run also reports what the centre
// of each monitor shows.
//
//   QT_QPA_PLATFORM=offscreen bench_monitors RUNS
#include "frmscreensaver.h"
#include "slideshow.h"
#include "uiservice.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QScreen>
#include <QtTest>
#include <qpa/qplatformnativeinterface.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

bool setTwoMonitors()
{
    QJsonArray screens;
    for (int x : {0, 1920})
        screens.append(QJsonObject{{"name", QString("M%1").arg(screens.size() + 1)}, {"x", x}, {"y", 0},
                                   {"width", 1920}, {"height", 1080}, {"logicalDpi", 96},
                                   {"logicalBaseDpi", 96}, {"dpr", 1}});
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    using SetConfiguration = void (*)(const QJsonObject&, QPlatformNativeInterface*);
    auto set = reinterpret_cast<SetConfiguration>(native->nativeResourceForIntegration("setConfiguration"));
    if (!set)
        return false;
    set(QJsonObject{{"screens", screens}}, native);
    return QTest::qWaitFor([] { return QGuiApplication::screens().size() == 2; }, 5000);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    if (!setTwoMonitors()) {
        std::fprintf(stderr, "the offscreen platform takes no screen configuration\n");
        return 1;
    }
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        RecordingUiService ui;
        frmScreenSaver form(ui);
        if (!form.Form_Load({"/s"})) {
            std::fprintf(stderr, "the engine did not start\n");
            return 1;
        }
        // Past the first slide, then a different moment of a switch each run.
        QTest::qWait(2500 + QRandomGenerator::global()->bounded(2000));
        if (run == 0) {
            const auto* show = dynamic_cast<SlideShow*>(form.foreground());
            std::printf("monitors showing slides: %d (slide %d on the primary)\n",
                        show ? 1 + show->OtherMonitors() : 0, show ? show->SlideIndex() : 0);
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (!window->isVisible())
                    continue;
                const QImage shot = window->grab().toImage();
                std::printf("  window at %d,%d: centre #%06x\n", window->x(), window->y(),
                            shot.pixel(shot.width() / 2, shot.height() / 2) & 0xffffff);
            }
        }
        std::atomic<qint64> posted{0};
        QElapsedTimer clock;
        clock.start();
        // Made here: a key event's first making registers the keyboard, an
        // object of the window's thread.
        auto* press = new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
        std::thread key([&] {
            posted = clock.nsecsElapsed();
            QCoreApplication::postEvent(&form, press);
        });
        while (!form.isUnloaded())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const qint64 ended = clock.nsecsElapsed();
        key.join();
        times.push_back(double(ended - posted) / 1e6);
        QCoreApplication::processEvents(); // the covers' deletion
    }
    std::sort(times.begin(), times.end());
    std::printf("key to unload over two monitors: median %.1f ms, worst %.1f ms (%zu runs)\n",
                times[times.size() / 2], times.back(), times.size());
    return 0;
}
