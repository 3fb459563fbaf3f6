#pragma once

// A running engine over a store of the test's own, its timers driven by the
// test, and what its slide show shows: for the suites of the engine's
// pictures.
#include "engineparts.h"
#include "fakemedia.h"
#include "frmscreensaver.h"
#include "picturefixtures.h"
#include "pictures/picturebox.h"
#include "slideshow.h"
#include "testsupport.h"
#include "timer.h"
#include "uiservice.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QScreen>
#include <QtTest>

#include <memory>

// Helpers each suite uses some of.
namespace {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"

// The running slide show.
SlideShow& slides(const frmScreenSaver& form) { return dynamic_cast<SlideShow&>(*form.foreground()); }
// The slide list as listed so far.
QStringList slideNames(const SlideShow& show)
{
    QStringList names;
    for (int position = 1; position <= show.SlideCount(); ++position)
        names << show.SlideFile(position);
    return names;
}
// The floating picture's box, or the box of a slide at its own size.
PictureBox* floatBox(const frmScreenSaver& form) { return engineControl<PictureBox>(form, "bmpFloat"); }
PictureBox* backgroundBox(const frmScreenSaver& form) { return engineControl<PictureBox>(form, "bmpBackground"); }
ImageBox* stretchedSlide(const frmScreenSaver& form) { return engineControl<ImageBox>(form, "ImageStretchSlide"); }
Timer* bounceTimer(const frmScreenSaver& form) { return engineTimer(form, "TimerBounce"); }
Timer* tileTimer(const frmScreenSaver& form) { return engineTimer(form, "TimerTile"); }
Timer* slideTimer(const frmScreenSaver& form) { return engineTimer(form, "TimerSlides"); }
void bounce(const frmScreenSaver& form) { tick(form, "TimerBounce"); }
// The floating box where the picture is: it follows at the next display frame.
bool boxReaches(const frmScreenSaver& form, QPoint at)
{
    return QTest::qWaitFor([&] { return floatBox(form)->pos() == at; }, 5000);
}

// A colour as the store holds it: red + 256 green + 65536 blue.
QString stored(QColor c) { return QString::number(c.red() + 256 * c.green() + 65536 * c.blue()); }

// A running engine over a store of the test's own.
class Engine {
public:
    explicit Engine(const QMap<QString, QString>& data)
    {
        store.writeColourSaver(data);
    }

    // Starts it, then stops its timers (keeping their intervals) so that the
    // test drives every tick itself.
    bool start()
    {
        form = std::make_unique<frmScreenSaver>(ui);
        if (!form->Form_Load({"/s"}))
            return false;
        for (const char* timer : {"TimerTile", "TimerBounce", "TimerSlides"})
            if (Timer* running = engineTimer(*form, timer))
                running->setEnabled(false);
        return settle();
    }

    // Waits until the pictures asked for are decoded and shown.
    bool settle() const
    {
        return QTest::qWaitFor([this] { return !form->PicturesPending(); }, 30000);
    }
    // One tile tick; the first asks for the picture and lays it once ready.
    void tileTick() const
    {
        tick(*form, "TimerTile");
        if (form->PicturesPending() && settle())
            tick(*form, "TimerTile");
    }
    // One slide tick, and the next slide decoded ahead.
    void slideTick() const
    {
        tick(*form, "TimerSlides");
        settle();
    }

    QImage shown() const { return form->grab().toImage(); }
    // What the screen holds now: only what has been repainted since it changed.
    QImage onScreen() const { return form->screen()->grabWindow(form->winId()).toImage(); }
    // The colour painted on the window's surface at a point (transparent: none).
    QRgb painted(int x, int y) const
    {
        return form->surface().isNull() ? 0 : form->surface().pixel(x, y);
    }

    RecordingMediaPlayers media; // the movie's playback is not under test here
    TestStore store;
    RecordingUiService ui;
    std::unique_ptr<frmScreenSaver> form; // ends before the store it reads
};

QString folderIn(const TestStore& store, const QString& name) { return makeFolder(store.folder(), name); }

QString writeIn(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(folder).filePath(name);
    fixtures::writeFile(path, bytes);
    return path;
}

#pragma GCC diagnostic pop
} // namespace

// An 800 x 600 screen at 96 DPI for the offscreen platform, where the
// design's own examples are worked out.
#define ENGINE_TEST_MAIN(TestClass)                                                                \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        QTemporaryDir dir;                                                                         \
        const QString screens = dir.filePath("screens.json");                                     \
        fixtures::writeFile(screens, R"({"screens":[{"name":"S1","x":0,"y":0,"width":800,"height":600,)" \
                                     R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");        \
        qputenv("QT_QPA_PLATFORM", QFile::encodeName("offscreen:configfile=" + screens));         \
        QApplication app(argc, argv);                                                              \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
