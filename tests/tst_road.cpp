// The road of one screen saver, as a user walks it: the real builder started
// on an X server, driven with the mouse and the keyboard (its file dialogs by
// typing a path), Finish; then the real engine started to run, and what it
// shows read from the screen; then the builder once more, showing the choices
// restored. Needs an X server (the test command starts one).
#include "testsupport.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include <cmath>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

const QString kBuilder = QStringLiteral(LUMIFRAME_BIN_DIR "/Screen Saver Lumiframe");
const QString kEngine = QStringLiteral(LUMIFRAME_BIN_DIR "/Lumifram");

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The X server, seen and driven as a user would: screenshots, the pointer
// and the keyboard (through XTest).
class Desktop {
public:
    Desktop() : m_display(XOpenDisplay(nullptr))
    {
        // A window the test looks at may close in the meantime (the engine
        // ending, a dialog going): Xlib's own handler would end the test
        // from inside the request, where its clean-up can hang. Such a
        // request simply finds nothing.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~Desktop()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool open() const { return m_display != nullptr; }

    QImage grab() const
    {
        const Window root = DefaultRootWindow(m_display);
        const int w = DisplayWidth(m_display, DefaultScreen(m_display));
        const int h = DisplayHeight(m_display, DefaultScreen(m_display));
        XImage* image = XGetImage(m_display, root, 0, 0, w, h, AllPlanes, ZPixmap);
        QImage shot(w, h, QImage::Format_RGB32);
        if (!image)
            return {};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                shot.setPixel(x, y, 0xFF000000 | (XGetPixel(image, x, y) & 0xFFFFFF));
        XDestroyImage(image);
        return shot;
    }

    // The top-left corner of the client area of the window whose title
    // begins with `title`; nothing while there is none.
    std::optional<QPoint> window(const QString& title) const
    {
        std::optional<QPoint> found;
        walk(DefaultRootWindow(m_display), [&](Window w) {
            char* name = nullptr;
            if (!found && XFetchName(m_display, w, &name) && name) {
                XWindowAttributes attributes;
                if (QString::fromUtf8(name).startsWith(title) && XGetWindowAttributes(m_display, w, &attributes) &&
                    attributes.map_state == IsViewable) {
                    int x = 0, y = 0;
                    Window child;
                    XTranslateCoordinates(m_display, w, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
                    found = QPoint(x, y);
                }
                XFree(name);
            }
        });
        return found;
    }
    std::optional<QPoint> waitForWindow(const QString& title, int seconds = 20) const
    {
        for (int i = 0; i < seconds * 20; ++i) {
            if (auto at = window(title))
                return at;
            pause(50);
        }
        return std::nullopt;
    }

    void click(QPoint at)
    {
        XTestFakeMotionEvent(m_display, -1, at.x(), at.y(), 0);
        XTestFakeButtonEvent(m_display, 1, True, 0);
        XTestFakeButtonEvent(m_display, 1, False, 0);
        XFlush(m_display);
        pause(300);
    }
    void moveBy(int dx)
    {
        XTestFakeRelativeMotionEvent(m_display, dx, dx, 0);
        XFlush(m_display);
    }
    void key(KeySym sym, bool alt = false, bool ctrl = false)
    {
        const KeyCode code = XKeysymToKeycode(m_display, sym);
        const bool shift = XkbKeycodeToKeysym(m_display, code, 0, 0) != sym;
        const KeyCode shiftCode = XKeysymToKeycode(m_display, XK_Shift_L);
        const KeyCode altCode = XKeysymToKeycode(m_display, XK_Alt_L);
        const KeyCode ctrlCode = XKeysymToKeycode(m_display, XK_Control_L);
        if (ctrl)
            XTestFakeKeyEvent(m_display, ctrlCode, True, 0);
        if (alt)
            XTestFakeKeyEvent(m_display, altCode, True, 0);
        if (shift)
            XTestFakeKeyEvent(m_display, shiftCode, True, 0);
        XTestFakeKeyEvent(m_display, code, True, 0);
        XTestFakeKeyEvent(m_display, code, False, 0);
        if (shift)
            XTestFakeKeyEvent(m_display, shiftCode, False, 0);
        if (alt)
            XTestFakeKeyEvent(m_display, altCode, False, 0);
        if (ctrl)
            XTestFakeKeyEvent(m_display, ctrlCode, False, 0);
        XFlush(m_display);
        pause(60);
    }
    void type(const QString& text)
    {
        for (const QChar c : text) {
            KeySym sym = XK_space;
            switch (c.unicode()) {
            case '/': sym = XK_slash; break;
            case '.': sym = XK_period; break;
            case '-': sym = XK_minus; break;
            case '_': sym = XK_underscore; break;
            case '#': sym = XK_numbersign; break;
            case ' ': sym = XK_space; break;
            default: sym = XStringToKeysym(QString(c).toLatin1().constData()); break;
            }
            key(sym);
        }
    }

private:
    void walk(Window w, const std::function<void(Window)>& visit) const
    {
        visit(w);
        Window root, parent;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, w, &root, &parent, &children, &count))
            return;
        for (unsigned i = 0; i < count; ++i)
            walk(children[i], visit);
        if (children)
            XFree(children);
    }

    Display* m_display;
};

// Where a control lies: its frame's offsets and its own place, in twips, as
// the pages lay them out.
struct Place {
    double left, top, width, height;
};
QPoint twipsToPixels(QPoint origin, double left, double top) { return origin + QPoint(qRound(left / 15), qRound(top / 15)); }

// The wizard's client area at 96 DPI.
const QSize kWizardSize(7155 / 15, 5055 / 15);

// Controls the road touches (frame offsets added).
const Place kOptBkgImage{2880 + 360, 1680 + 840, 1455, 255};
const Place kOptBkgTiled{5040 + 240, 2160 + 480, 735, 375};
const Place kCmdColor{2880, 3600, 1695, 495};
const Place kSwatch{840, 3360, 975, 615};
const Place kBkgPreview{120, 120, 2415, 3015};
const Place kOptForeImage{5280 + 240, 840 + 840, 975, 255};
const Place kOptForeSlides{5280 + 240, 840 + 1320, 1215, 255};
const Place kOptForeMovie{5280 + 240, 840 + 1800, 1095, 195};
const Place kForePreview{240, 240, 2295, 3015};
const Place kChkPassword{2640, 2280, 2295, 255};
const Place kTxtPassword{3240, 2880, 1695, 285};
const Place kTxtPasswordAgain{3240, 3300, 1695, 285};
const Place kChkNoSound{4680, 2280, 1815, 255};
const Place kCmdSelectSound{4680, 2640, 1695, 495};
const Place kChkRepeatSound{4680, 3240, 1695, 255};
const Place kCmdTestSound{4680, 3600, 1695, 495};
const Place kCmdSlideImages{2880, 2520, 1815, 495};
const Place kCmdPreviewMovie{5040, 3840, 1815, 495};

QPoint optionPoint(QPoint origin, const Place& p) { return twipsToPixels(origin, p.left + 120, p.top + p.height / 2); }
QPoint centrePoint(QPoint origin, const Place& p)
{
    return twipsToPixels(origin, p.left + p.width / 2, p.top + p.height / 2);
}

int countNear(const QImage& image, QColor colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            count += near(image.pixel(x, y), colour) ? 1 : 0;
    return count * 4;
}

// Whether a control shows in its place: enough of its rectangle differs from
// the page's own colour (a border, a caption).
bool shows(const QImage& page, QPoint origin, const Place& p)
{
    const QRect area(twipsToPixels(origin, p.left, p.top), QSize(qRound(p.width / 15), qRound(p.height / 15)));
    const QRgb background = page.pixel(origin + QPoint(3, 3));
    int differing = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            differing += near(page.pixel(x, y), background, 30) ? 0 : 1;
    return differing > 20;
}

// A sound server of the test's own (PulseAudio with a null output), which the
// programs it starts play into: it tells which program plays.
class SoundServer {
public:
    ~SoundServer()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }
    // Starts the server; the programs started after this play into it.
    bool start()
    {
        if (!m_folder.isValid())
            return false;
        const QString socket = m_folder.path() + "/native";
        m_server.setProcessChannelMode(QProcess::ForwardedChannels);
        m_server.start("pulseaudio", {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                                      "--log-level=error",
                                      "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket,
                                      "-L", "module-null-sink"});
        if (!m_server.waitForStarted())
            return false;
        qputenv("PULSE_SERVER", QFile::encodeName("unix:" + socket));
        return QTest::qWaitFor(
            [&] { return QFile::exists(socket) && pactl({"info"}).contains("Server Name"); }, 5000);
    }
    // A program of this name plays a stream that is not paused.
    bool plays(const QString& program) const
    {
        // One block per stream, each starting "Sink Input #".
        const QStringList streams = pactl({"list", "sink-inputs"}).split("Sink Input #");
        for (const QString& stream : streams)
            if (stream.contains("Corked: no") &&
                stream.contains("application.process.binary = \"" + program + "\""))
                return true;
        return false;
    }

private:
    static QString pactl(const QStringList& arguments)
    {
        QProcess tool;
        tool.start("pactl", arguments);
        tool.waitForFinished(5000);
        return QString::fromUtf8(tool.readAllStandardOutput());
    }
    QTemporaryDir m_folder;
    QProcess m_server;
};

// A quiet 440 Hz tone of 20 s: 8 kHz, 16-bit mono PCM.
void writeTone(const QString& path)
{
    constexpr quint32 rate = 8000, seconds = 20, dataBytes = rate * seconds * 2;
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (quint32 i = 0; i < rate * seconds; ++i)
        out << qint16(2000 * std::sin(2 * M_PI * 440 * i / rate));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(wav), qint64(wav.size()));
}

} // namespace

class TestRoad : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void road_data();
    void road();
    void previewBeforeFinish();
    void cleanupTestCase();

private:
    // Starts a program with the test's store on the X server.
    void start(QProcess& process, const QString& program, const QStringList& arguments);
    // The builder, from start to Finish; `choose` makes the row's choices.
    void build(const std::function<void(QPoint)>& choose);
    QPoint startBuilder(QProcess& builder);
    void goToStep(int from, int to);
    void pickFile(const QString& title, const QString& path);
    void selectOption(QPoint origin, const Place& option);
    void chooseColour(QColor colour);

    std::unique_ptr<TestStore> m_store;
    std::unique_ptr<Desktop> m_screen;
    QString m_files;
    QString m_shots;
    QString m_photos;
    // Keeps a screenshot for the README: with photos, in 256 colours, so
    // that the README's pictures stay small.
    void keepShot(const QImage& shot, const QString& name) const
    {
        const QImage kept = m_photos.isEmpty() ? shot : shot.convertToFormat(QImage::Format_Indexed8);
        kept.save(m_shots + "/" + name);
    }
    SoundServer m_sound;
    bool m_soundServer = false;
};

void TestRoad::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("no X server: the road needs one (the test command runs xvfb-run)");
    if (!QFile::exists(kBuilder) || !QFile::exists(kEngine))
        QSKIP("the programs are not built");
    m_screen = std::make_unique<Desktop>();
    if (!m_screen->open())
        QSKIP("the X server cannot be opened");
    m_soundServer = m_sound.start();
    // Paths typed on the keyboard: lower case, no blanks.
    m_files = QDir::tempPath() + QStringLiteral("/lumiframe-road-%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(m_files + "/slides");
    // The README's pictures walk the road with real photos (a folder of them,
    // such as a desktop's wallpapers) in place of the plain colours the test
    // checks for; the colours are then not checked.
    m_photos = qEnvironmentVariable("LUMIFRAME_ROAD_PHOTOS");
    int photo = 0;
    auto save = [this, &photo](const QString& path, QSize size, QColor colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QStringList photos = QDir(m_photos).entryList({"*.jpg"}, QDir::Files, QDir::Name);
        if (!m_photos.isEmpty() && !photos.isEmpty()) {
            QImageReader reader(QDir(m_photos).filePath(photos.at(photo++ % photos.size())));
            reader.setScaledSize(reader.size().scaled(size, Qt::KeepAspectRatioByExpanding));
            image = reader.read().copy(QRect(QPoint(0, 0), size));
        }
        QVERIFY(image.save(path, "JPG", 95));
    };
    save(m_files + "/red.jpg", m_photos.isEmpty() ? QSize(200, 100) : QSize(480, 300), Qt::red);
    save(m_files + "/green.jpg", m_photos.isEmpty() ? QSize(64, 64) : QSize(192, 128), Qt::green);
    save(m_files + "/slides/one.jpg", QSize(300, 200), Qt::blue);
    save(m_files + "/slides/two.jpg", QSize(300, 200), Qt::blue);
    QFile::copy(QStringLiteral(LUMIFRAME_TEST_DATA "/red.avi"), m_files + "/movie.avi");
    writeTone(m_files + "/tone.wav");
    m_shots = qEnvironmentVariable("LUMIFRAME_ROAD_SHOTS");
}

void TestRoad::cleanupTestCase()
{
    if (!m_files.isEmpty())
        QDir(m_files).removeRecursively();
}

void TestRoad::start(QProcess& process, const QString& program, const QStringList& arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QT_XCB_GL_INTEGRATION", "none");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    QVERIFY(process.waitForStarted());
}

QPoint TestRoad::startBuilder(QProcess& builder)
{
    start(builder, kBuilder, {});
    const auto at = m_screen->waitForWindow("Screen Saver Lumiframe");
    if (!at) {
        if (!m_shots.isEmpty())
            keepShot(m_screen->grab(), "road-builder-not-shown.png");
        return {-1, -1};
    }
    pause(700); // its first paint
    return *at;
}

void TestRoad::goToStep(int from, int to)
{
    for (int step = from; step < to; ++step) {
        m_screen->key(XK_n, true);
        pause(400);
    }
    for (int step = from; step > to; --step) {
        m_screen->key(XK_b, true);
        pause(400);
    }
}

void TestRoad::pickFile(const QString& title, const QString& path)
{
    const auto dialog = m_screen->waitForWindow(title);
    QVERIFY2(dialog, qPrintable(title));
    pause(500);
    // A click on its margin makes it the active window, with the focus in
    // its file name box (no window manager does that here). On a slow
    // machine (the sanitizer build) keys typed while it is still coming up
    // may be lost: if it stays, the name is typed again over what it holds,
    // as a user would.
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_screen->click(*dialog + QPoint(3, 3));
        m_screen->key(XK_a, false, true);
        m_screen->type(path);
        m_screen->key(XK_Return);
        pause(800);
        // Gone before the test goes on: a click meant for the wizard must
        // not reach a dialog that is still shown.
        for (int i = 0; i < 50 && m_screen->window(title); ++i)
            pause(100);
        if (!m_screen->window(title))
            return;
    }
    QFAIL(qPrintable(title + " does not take the file"));
}

// A slow machine (the sanitizer build) may let a click go astray just after
// a dialog has gone: the screen shows whether the option took it (its dot),
// and it is clicked again if not, as a user would.
void TestRoad::selectOption(QPoint origin, const Place& option)
{
    const QPoint dot = optionPoint(origin, option);
    for (int i = 0; i < 10; ++i) {
        m_screen->click(dot);
        for (int j = 0; j < 10; ++j, pause(100))
            if (qGray(m_screen->grab().pixel(dot)) < 100)
                return;
    }
    QFAIL("the option does not take the click");
}

void TestRoad::chooseColour(QColor colour)
{
    const auto dialog = m_screen->waitForWindow("Select Color");
    QVERIFY(dialog);
    pause(500);
    // The toolkit's colour dialog: its "HTML" box takes a colour as typed.
    m_screen->click(*dialog + QPoint(419, 346));
    m_screen->key(XK_a, false, true);
    m_screen->type(colour.name());
    m_screen->key(XK_Return);
    pause(500);
}

void TestRoad::build(const std::function<void(QPoint)>& choose)
{
    QProcess builder;
    const QPoint origin = startBuilder(builder);
    QVERIFY(origin.x() >= 0);
    choose(origin);
    if (QTest::currentTestFailed())
        return;
    // Back to the wizard after a dialog: a click on its margin.
    m_screen->click(origin + QPoint(3, 3));
    goToStep(0, 7); // Next until the last step; a press more does nothing
    // On a slow machine (the sanitizer build), with no window manager, a
    // press may go astray while a movie's window comes up, or the keyboard
    // may still be with a dialog that has just gone: the wizard clicked and
    // the key pressed again, as a user would.
    for (int i = 0; i < 20 && !m_screen->window("Screen Saver Lumiframe - Finished!"); ++i) {
        if (i > 0)
            m_screen->click(origin + QPoint(3, 3));
        m_screen->key(XK_n, true);
        pause(400);
    }
    if (!m_screen->window("Screen Saver Lumiframe - Finished!") && !m_shots.isEmpty())
        keepShot(m_screen->grab(), "road-not-finished.png");
    QVERIFY(m_screen->window("Screen Saver Lumiframe - Finished!"));
    m_screen->key(XK_f, true); // Finish
    // The confirmation box: Enter is its OK.
    QVERIFY(m_screen->waitForWindow("Screen Saver Created"));
    pause(300);
    m_screen->key(XK_Return);
    QVERIFY(builder.waitForFinished(10000));
    QCOMPARE(builder.exitCode(), 0);
}

void TestRoad::road_data()
{
    QTest::addColumn<QString>("row");
    QTest::newRow("colour") << "colour";
    QTest::newRow("centred image on a colour") << "centred";
    QTest::newRow("tiled image") << "tiled";
    QTest::newRow("floating image with vapor trail") << "floating";
    QTest::newRow("slide folder") << "slides";
    QTest::newRow("bouncing movie") << "movie";
    QTest::newRow("sound") << "sound";
    QTest::newRow("password") << "password";
}

void TestRoad::road()
{
    QFETCH(QString, row);
    m_store.reset(); // it puts the environment back as it found it
    m_store = std::make_unique<TestStore>();
    // The user: every step from the Introduction on, by Next (Alt+N).
    build([&](QPoint o) {
        if (row == "colour" || row == "centred") {
            goToStep(0, 2);
            m_screen->click(centrePoint(o, kCmdColor));
            chooseColour(QColor(0, 0, 255));
        }
        if (row == "centred" || row == "tiled") {
            goToStep(row == "tiled" ? 0 : 2, 2);
            m_screen->click(optionPoint(o, kOptBkgImage));
            pickFile("Select an Image File", m_files + "/red.jpg");
            if (row == "tiled")
                selectOption(o, kOptBkgTiled);
        }
        if (row == "floating" || row == "slides" || row == "movie") {
            goToStep(0, 3);
            if (row == "floating") {
                m_screen->click(optionPoint(o, kOptForeImage));
                pickFile("Select an Image File", m_files + "/green.jpg");
            } else if (row == "slides") {
                // A new slide show asks for its folder.
                m_screen->click(optionPoint(o, kOptForeSlides));
                pickFile("Select the Folder of Your Pictures", m_files + "/slides");
            } else {
                m_screen->click(optionPoint(o, kOptForeMovie));
                pickFile("Select a Movie File", m_files + "/movie.avi");
            }
        }
        if (row == "sound") {
            goToStep(0, 5);
            m_screen->click(optionPoint(o, kChkNoSound));
            m_screen->click(centrePoint(o, kCmdSelectSound));
            pickFile("Select a Sound File", m_files + "/tone.wav");
            m_screen->click(optionPoint(o, kChkRepeatSound));
        }
        if (row == "password") {
            goToStep(0, 1);
            m_screen->click(optionPoint(o, kChkPassword));
            m_screen->type("secret");
            m_screen->click(centrePoint(o, kTxtPasswordAgain));
            m_screen->type("secret");
        }
        if (!m_shots.isEmpty())
            keepShot(m_screen->grab().copy(QRect(o, kWizardSize)), "road-" + row + "-builder.png");
    });
    if (QTest::currentTestFailed())
        return;

    // The engine, as the operating system starts it.
    QProcess engine;
    start(engine, kEngine, {"/s"});
    QVERIFY(m_screen->waitForWindow("Lumifram"));
    pause(row == "floating" ? 3000 : 1500);
    QImage shown = m_screen->grab();
    // A movie shows once its player has started, which a loaded machine
    // (the sanitizer build) may take a while longer to do.
    for (int i = 0; row == "movie" && countNear(shown, Qt::red) <= 1000 && i < 150; ++i) {
        pause(100);
        shown = m_screen->grab();
    }
    // Tiles are laid one every 10 ms, row by row, and each part of the screen
    // is repainted within a display frame of its own: on a loaded machine
    // the screen may show them later.
    const QPoint lastTile(shown.width() - 30, shown.height() - 30);
    const QList<QPoint> tilePoints{QPoint(50, 50), QPoint(shown.width() / 2, shown.height() / 2), lastTile};
    const auto tiled = [&shown, &tilePoints] {
        return std::all_of(tilePoints.begin(), tilePoints.end(),
                           [&shown](QPoint at) { return near(shown.pixel(at), Qt::red); });
    };
    for (int i = 0; row == "tiled" && !tiled() && i < 150; ++i) {
        pause(100);
        shown = m_screen->grab();
    }
    if (!m_shots.isEmpty())
        keepShot(shown.scaled(shown.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                 "road-" + row + "-engine.png");
    const QPoint centre(shown.width() / 2, shown.height() / 2);
    const bool colours = m_photos.isEmpty();
    if (row == "colour")
        QVERIFY(near(shown.pixel(centre), QColor(0, 0, 255)));
    if (row == "centred" && colours) {
        QVERIFY(near(shown.pixel(centre), Qt::red));
        QVERIFY(near(shown.pixel(10, 10), QColor(0, 0, 255)));
        QVERIFY(near(shown.pixel(centre + QPoint(150, 0)), QColor(0, 0, 255)));
    }
    if (row == "tiled" && colours) {
        for (const QPoint at : tilePoints)
            QVERIFY(near(shown.pixel(at), Qt::red));
    }
    if (row == "floating" && colours)
        QVERIFY2(countNear(shown, Qt::green) > 64 * 64 * 3 / 2, "the image leaves no trail");
    if (row == "slides" && colours)
        QVERIFY(countNear(shown, Qt::blue) > 10000);
    if (row == "movie")
        QVERIFY(countNear(shown, Qt::red) > 1000);
    if (row == "sound" && !m_soundServer)
        qWarning("no sound server of the test's own (pulseaudio): the engine's sound is not checked");
    if (row == "sound" && m_soundServer) {
        // The test's sound server shows the engine's stream, playing.
        bool playing = false;
        for (int i = 0; i < 50 && !playing; ++i, pause(100))
            playing = m_sound.plays("Lumifram");
        QVERIFY2(playing, "the engine plays no sound");
    }

    // The first input ends it, or asks for the password.
    m_screen->key(XK_space);
    if (row == "password") {
        QVERIFY(!engine.waitForFinished(1500));
        const QImage asking = m_screen->grab();
        QVERIFY(asking != shown); // the prompt
        if (!m_shots.isEmpty())
            keepShot(asking.scaled(asking.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                     "road-password-prompt.png");
        // The prompt lies in the middle of the screen; a click there gives it
        // the keyboard (no window manager does).
        m_screen->click(centre);
        pause(700);
        m_screen->type("secret");
        pause(1000);
        QCOMPARE(engine.state(), QProcess::Running);
        m_screen->key(XK_space);
    }
    QVERIFY(engine.waitForFinished(10000));
    killEngine(engine);

    // The builder again: the choices come back.
    QProcess again;
    const QPoint o = startBuilder(again);
    QVERIFY(o.x() >= 0);
    QImage page;
    auto pageAt = [&](int step) {
        goToStep(0, step);
        page = m_screen->grab();
        if (!m_shots.isEmpty())
            keepShot(page.copy(QRect(o, kWizardSize)), "road-" + row + "-restored.png");
    };
    if (row == "colour") {
        pageAt(2);
        QVERIFY(near(page.pixel(centrePoint(o, kSwatch)), QColor(0, 0, 255)));
    }
    if (row == "centred" || row == "tiled") {
        pageAt(2);
        QVERIFY(!colours || near(page.pixel(centrePoint(o, kBkgPreview)), Qt::red));
    }
    if (row == "floating") {
        pageAt(3);
        QVERIFY(!colours || near(page.pixel(centrePoint(o, kForePreview)), Qt::green));
    }
    if (row == "slides") {
        pageAt(3);
        QVERIFY(shows(page, o, kCmdSlideImages));
    }
    if (row == "movie") {
        pageAt(3);
        QVERIFY(shows(page, o, kCmdPreviewMovie));
    }
    if (row == "sound") {
        pageAt(5);
        QVERIFY(shows(page, o, kCmdTestSound));
    }
    if (row == "password") {
        pageAt(1);
        QVERIFY(shows(page, o, kTxtPassword));
    }
    m_screen->key(XK_Escape);
    QVERIFY(again.waitForFinished(10000));
}

// Preview on the last step runs the real engine with the choices as they
// stand, without Finish: the store is not touched, the engine shows the
// choice, and the usual key brings the wizard back.
void TestRoad::previewBeforeFinish()
{
    m_store.reset();
    m_store = std::make_unique<TestStore>();
    QProcess builder;
    const QPoint o = startBuilder(builder);
    QVERIFY(o.x() >= 0);
    QFile store(m_store->iniPath());
    const auto storeBytes = [&store] {
        if (!store.open(QIODevice::ReadOnly))
            return QByteArray("<none>");
        const QByteArray bytes = store.readAll();
        store.close();
        return bytes;
    };
    const QByteArray before = storeBytes();
    goToStep(0, 2);
    m_screen->click(centrePoint(o, kCmdColor));
    chooseColour(QColor(0, 0, 255));
    m_screen->click(o + QPoint(3, 3));
    goToStep(2, 6);
    const QImage wizard = m_screen->grab();
    const QPoint centre(wizard.width() / 2, wizard.height() / 2);
    QVERIFY(!near(wizard.pixel(centre), QColor(0, 0, 255)));

    m_screen->key(XK_v, true); // Preview
    QVERIFY(m_screen->waitForWindow("Lumifram"));
    QImage shown = m_screen->grab();
    for (int i = 0; i < 100 && !near(shown.pixel(10, 10), QColor(0, 0, 255)); ++i, pause(100))
        shown = m_screen->grab();
    QVERIFY(near(shown.pixel(10, 10), QColor(0, 0, 255)));
    QVERIFY(near(shown.pixel(centre), QColor(0, 0, 255))); // over the wizard too
    QCOMPARE(storeBytes(), before);

    m_screen->key(XK_space);
    // The wizard as it was, on its last step, with nothing written (painted
    // again once the engine's window is gone).
    const QRect place(o, kWizardSize);
    QImage after = m_screen->grab();
    for (int i = 0; i < 100 && after.copy(place) != wizard.copy(place); ++i, pause(100))
        after = m_screen->grab();
    QCOMPARE(after.copy(place), wizard.copy(place));
    QCOMPARE(builder.state(), QProcess::Running);
    QCOMPARE(storeBytes(), before);
    m_screen->key(XK_Escape);
    QVERIFY(builder.waitForFinished(10000));
    QVERIFY(!storeBytes().contains("[Data]"));
}

QTEST_MAIN(TestRoad)
#include "tst_road.moc"
