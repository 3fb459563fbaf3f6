// The real engine on an X server, seen by a second X client: its window is
// the window manager's business in nothing, it holds the keyboard and the
// pointer and stays above every other window while it runs, and gives all of
// it back when it ends, also when it is killed.
#include "hungshare.h"
#include "password.h"
#include "testsupport.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/scrnsaver.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <csignal>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <memory>

namespace {

constexpr unsigned long kGreen = 0x00ff00; // the screen saver's colour on a 24-bit server
constexpr unsigned long kRed = 0xff0000;   // the other client's window

// A window can close between the listing of the stack and a question about
// it (the engine's message box, its prompt): that question then finds
// nothing, instead of ending the test.
void tolerateClosedWindows()
{
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

// A second X client: the test's own connection to the server.
struct XClient {
    XClient() : display(XOpenDisplay(nullptr)) { tolerateClosedWindows(); }
    ~XClient()
    {
        if (display)
            XCloseDisplay(display);
    }
    Window root() const { return DefaultRootWindow(display); }

    Display* display;
};

long windowPid(Display* d, Window w)
{
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data && count == 1 && format == 32)
        pid = *reinterpret_cast<long*>(data);
    if (data)
        XFree(data);
    return pid;
}

bool isViewable(Display* d, Window w)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable;
}

// The top-level windows on the screen, bottom to top.
QList<Window> stack(Display* d)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    QList<Window> windows;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i)
            windows.append(children[i]);
        XFree(children);
    }
    return windows;
}

// The viewable windows of a process, bottom to top.
QList<Window> windowsOf(Display* d, qint64 pid)
{
    QList<Window> found;
    for (Window w : stack(d)) {
        if (windowPid(d, w) == pid && isViewable(d, w))
            found.append(w);
    }
    return found;
}

Window topViewable(Display* d)
{
    const QList<Window> windows = stack(d);
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if (isViewable(d, *it))
            return *it;
    }
    return 0;
}

QRect geometryOf(Display* d, Window w)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, w, &attributes))
        return {};
    return QRect(attributes.x, attributes.y, attributes.width, attributes.height);
}

QList<QByteArray> netWmState(Display* d, Window w)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QList<QByteArray> names;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM,
                           &type, &format, &count, &after, &data) == Success &&
        data) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            char* name = XGetAtomName(d, atoms[i]);
            names.append(name);
            XFree(name);
        }
    }
    if (data)
        XFree(data);
    return names;
}

// The colour the screen shows at a point, 0xRRGGBB.
unsigned long pixelAt(Display* d, int x, int y)
{
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0xffffffff;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return pixel;
}

// Whether the cursor the screen shows has any pixel that is not transparent.
bool cursorVisible(Display* d)
{
    XFixesCursorImage* cursor = XFixesGetCursorImage(d);
    if (!cursor)
        return true;
    bool visible = false;
    for (int i = 0; i < cursor->width * cursor->height && !visible; ++i)
        visible = (cursor->pixels[i] >> 24) != 0;
    XFree(cursor);
    return visible;
}

// Asks for the keyboard; gives it back at once when it was granted.
bool keyboardFree(Display* d)
{
    const int status =
        XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (status == GrabSuccess)
        XUngrabKeyboard(d, CurrentTime);
    XSync(d, False);
    return status == GrabSuccess;
}

bool pointerFree(Display* d)
{
    const int status = XGrabPointer(d, DefaultRootWindow(d), False, ButtonPressMask, GrabModeAsync,
                                    GrabModeAsync, None, None, CurrentTime);
    if (status == GrabSuccess)
        XUngrabPointer(d, CurrentTime);
    XSync(d, False);
    return status == GrabSuccess;
}

void click(Display* d)
{
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
}

void typeKeys(Display* d, const QString& text)
{
    for (const QChar c : text) {
        const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(QString(c).toLatin1().constData()));
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
    }
    XSync(d, False);
}

void pressKey(Display* d, KeySym sym)
{
    const KeyCode code = XKeysymToKeycode(d, sym);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XSync(d, False);
}

// A plain window of the second client, mapped and raised to the top.
Window raiseOwnWindow(Display* d)
{
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 100, 100, 200, 200, 0, 0, kRed);
    XMapRaised(d, w);
    XSync(d, False);
    return w;
}

// Keeps what the screen shows for a person to look at when LUMIFRAME_SHOTS
// names a folder.
void keepScreenShot(Display* d, const QString& name)
{
    const QString folder = qEnvironmentVariable("LUMIFRAME_SHOTS");
    if (folder.isEmpty())
        return;
    QTest::qWait(2000); // what was just typed shows
    const int width = DisplayWidth(d, DefaultScreen(d));
    const int height = DisplayHeight(d, DefaultScreen(d));
    XImage* image = XGetImage(d, DefaultRootWindow(d), 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image)
        return;
    QImage shot(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            shot.setPixel(x, y, QRgb(XGetPixel(image, x, y)));
    }
    XDestroyImage(image);
    QDir().mkpath(folder);
    shot.save(QDir(folder).filePath(name + ".png"));
}

bool isAbove(Display* d, Window upper, Window lower)
{
    const QList<Window> windows = stack(d);
    return windows.indexOf(upper) > windows.indexOf(lower) && windows.indexOf(lower) >= 0;
}

// The real engine in a store of its own, on the X server of DISPLAY.
class Engine {
public:
    explicit Engine(const QString& password = QString())
    {
        store.writeMarker();
        store.writeData({{"Password", password.isEmpty() ? "False" : "True"},
                         {"PasswordValue", password.isEmpty() ? " " : PasswordDigest(password)},
                         {"Background", "Color"},
                         {"BackgroundColor", "65280"},
                         {"Foreground", "None"},
                         {"Sound", "False"}});
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("QT_XCB_GL_INTEGRATION", "none");
        process.setProcessEnvironment(environment);
    }
    ~Engine()
    {
        killEngine(process);
    }
    bool start()
    {
        process.start(LUMIFRAME_ENGINE, {"/s"});
        return process.waitForStarted();
    }
    // Runs on that X server rather than on DISPLAY's.
    void onDisplay(const QByteArray& name)
    {
        QProcessEnvironment environment = process.processEnvironment();
        environment.insert("DISPLAY", QString::fromLatin1(name));
        process.setProcessEnvironment(environment);
    }
    qint64 pid() const { return engineProcessOf(process.processId()); }
    bool running() const { return process.state() == QProcess::Running; }

    TestStore store;
    QProcess process;
};

// An X server of the test's own with a window manager on it (openbox): the
// windows of a desktop as most users have one. Skipped where either is
// missing.
class ManagedDisplay {
public:
    bool start()
    {
        m_server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        if (!m_server.waitForStarted() || !m_server.waitForReadyRead(20000))
            return false;
        name = ":" + m_server.readLine().trimmed();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromLatin1(name));
        m_manager.setProcessEnvironment(environment);
        m_manager.start("openbox", {"--sm-disable"});
        if (!m_manager.waitForStarted())
            return false;
        display = XOpenDisplay(name.constData());
        tolerateClosedWindows();
        if (!display)
            return false;
        // Managed once the window manager has said so on the root window.
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        return QTest::qWaitFor([&] {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                               &format, &count, &after, &data);
            if (data)
                XFree(data);
            return count == 1;
        }, 20000);
    }
    ~ManagedDisplay()
    {
        if (display)
            XCloseDisplay(display);
        for (QProcess* process : {&m_manager, &m_server}) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished();
        }
    }

    QByteArray name;
    Display* display = nullptr;

private:
    QProcess m_server;
    QProcess m_manager;
};

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void init();
    void outOfTheWindowManagersHands();
    void inputAndTopHeldWhileRunning();
    void promptGetsTheKeysAndStaysAbove();
    void idleStartsIt_data();
    void idleStartsIt();
    void endsWhenAnotherProgramKeepsTheKeyboard_data();
    void endsWhenAnotherProgramKeepsTheKeyboard();
    void takesTheKeyboardOnceItIsFree();
    void killedEngineLeavesNothingHeld_data();
    void killedEngineLeavesNothingHeld();
    void passwordDigestForAdministrators();
    void passwordDigestOnATerminal();
    void passwordTypedAtOnceReachesThePrompt();
    void hungShareNeverHoldsTheWindow();
    void callTakenByAHungShareNeverHoldsTheEnd();
    void movieLoopsOnScreen_data();
    void movieLoopsOnScreen();
    void uprightPhoneMovieShownUpright();
    void messagesShowAboveTheScreenSaver_data();
    void messagesShowAboveTheScreenSaver();

private:
    std::unique_ptr<XClient> m_x;
};

void TestDesktop::init()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("no X server (DISPLAY is empty)");
    m_x = std::make_unique<XClient>();
    if (!m_x->display)
        QSKIP("the X server of DISPLAY does not answer");
    QVERIFY(keyboardFree(m_x->display)); // nothing left over from an earlier test
}

void TestDesktop::outOfTheWindowManagersHands()
{
    Display* d = m_x->display;
    Engine engine;
    QVERIFY(engine.start());
    QTRY_VERIFY_WITH_TIMEOUT(!windowsOf(d, engine.pid()).isEmpty(), 20000);
    const Window window = windowsOf(d, engine.pid()).first();

    XWindowAttributes attributes;
    QVERIFY(XGetWindowAttributes(d, window, &attributes));
    QVERIFY(attributes.override_redirect); // no window manager ever sees it
    QCOMPARE(geometryOf(d, window), QRect(0, 0, DisplayWidth(d, DefaultScreen(d)),
                                          DisplayHeight(d, DefaultScreen(d))));
    const QList<QByteArray> state = netWmState(d, window);
    QVERIFY(state.contains("_NET_WM_STATE_SKIP_TASKBAR"));
    QVERIFY(state.contains("_NET_WM_STATE_SKIP_PAGER"));
    QTRY_COMPARE(pixelAt(d, 640, 400), kGreen);
}

void TestDesktop::inputAndTopHeldWhileRunning()
{
    Display* d = m_x->display;
    Engine engine;
    QVERIFY(engine.start());
    QTRY_VERIFY_WITH_TIMEOUT(!windowsOf(d, engine.pid()).isEmpty(), 20000);
    const Window window = windowsOf(d, engine.pid()).first();

    // While it runs the second client gets neither the keyboard nor the
    // pointer, its window stays under the screen saver, the cursor is hidden.
    QTRY_VERIFY(!keyboardFree(d));
    QVERIFY(!pointerFree(d));
    QTRY_VERIFY(!cursorVisible(d));
    const Window other = raiseOwnWindow(d);
    QTRY_VERIFY(topViewable(d) == window && isAbove(d, window, other));
    QTRY_COMPARE(pixelAt(d, 150, 150), kGreen);
    XRaiseWindow(d, other);
    XSync(d, False);
    QTRY_VERIFY(topViewable(d) == window);
    QVERIFY(engine.running());

    click(d);
    QVERIFY(engine.process.waitForFinished(20000));
    QCOMPARE(engine.process.exitStatus(), QProcess::NormalExit);

    // Afterwards it gets all of them.
    QTRY_VERIFY(keyboardFree(d));
    QVERIFY(pointerFree(d));
    XRaiseWindow(d, other);
    XSync(d, False);
    QCOMPARE(topViewable(d), other);
    QTRY_COMPARE(pixelAt(d, 150, 150), kRed);
    QVERIFY(cursorVisible(d));
    XDestroyWindow(d, other);
    XSync(d, False);
}

void TestDesktop::promptGetsTheKeysAndStaysAbove()
{
    Display* d = m_x->display;
    Engine engine("TULIP");
    QVERIFY(engine.start());
    const qint64 pid = engine.pid();
    QTRY_VERIFY_WITH_TIMEOUT(!windowsOf(d, engine.pid()).isEmpty(), 20000);
    const Window window = windowsOf(d, engine.pid()).first();
    QTRY_VERIFY(!keyboardFree(d));

    typeKeys(d, "x"); // asks for the password
    QTRY_COMPARE(windowsOf(d, engine.pid()).size(), 2);
    const Window prompt = windowsOf(d, engine.pid()).last();
    QVERIFY(prompt != window);
    QVERIFY(geometryOf(d, prompt).width() < geometryOf(d, window).width());
    QCOMPARE(topViewable(d), prompt);

    // Another program's window comes up: the prompt is still on top, the
    // screen saver under it and over the other window.
    const Window other = raiseOwnWindow(d);
    QTRY_VERIFY(topViewable(d) == prompt && isAbove(d, window, other));
    QVERIFY(!keyboardFree(d));
    typeKeys(d, "tu");
    keepScreenShot(d, "x11-prompt-over-the-screen-saver");

    // The typed keys reach the prompt although the keyboard is held.
    typeKeys(d, "lip");
    QTRY_COMPARE(windowsOf(d, engine.pid()).size(), 1);
    QVERIFY(engine.running());
    QVERIFY(!keyboardFree(d));
    // A key ends it now. (Keys that come while the prompt's close is still
    // being handled are dropped, as all input is then: type until one counts.)
    for (int tries = 0; tries < 40 && engine.running(); ++tries) {
        typeKeys(d, "q");
        engine.process.waitForFinished(500);
    }
    QCOMPARE(engine.process.state(), QProcess::NotRunning);
    QCOMPARE(windowsOf(d, pid).size(), 0);
    QTRY_VERIFY(keyboardFree(d));
    XDestroyWindow(d, other);
    XSync(d, False);
}

void TestDesktop::idleStartsIt_data()
{
    QTest::addColumn<bool>("suspended");
    QTest::newRow("idle") << false;
    QTest::newRow("the X screen saver suspended (a video playing)") << true;
}

void TestDesktop::idleStartsIt()
{
    QFETCH(bool, suspended);
    Display* d = m_x->display;
    if (QStandardPaths::findExecutable("xss-lock").isEmpty())
        QSKIP("xss-lock is not installed");
    if (suspended)
        XScreenSaverSuspend(d, True);
    XSync(d, False);
    // The autostart entry's program with an idle time of one second, on X
    // (no session bus of a desktop, no Wayland compositor).
    Engine engine; // only its store
    QProcessEnvironment environment = engine.process.processEnvironment();
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    environment.remove("WAYLAND_DISPLAY");
    QProcess idle;
    idle.setProcessEnvironment(environment);
    idle.start(LUMIFRAME_IDLE, {"1"});
    QVERIFY(idle.waitForStarted());
    if (suspended) {
        QTest::qWait(4000);
        QVERIFY(pixelAt(d, 640, 400) != kGreen);
        XScreenSaverSuspend(d, False);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(pixelAt(d, 640, 400), kGreen, 20000);
        QTRY_VERIFY(!keyboardFree(d));
        typeKeys(d, "k");
        QTRY_VERIFY(pixelAt(d, 640, 400) != kGreen);
    }
    idle.kill();
    idle.waitForFinished();
    XSync(d, False);
    // xss-lock, and the engine it started, are gone before the next test.
    QTRY_VERIFY(keyboardFree(d));
}

void TestDesktop::endsWhenAnotherProgramKeepsTheKeyboard_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("lockOffered");
    QTest::newRow("no password") << QString() << true;
    QTest::newRow("a password: the desktop's lock first") << QStringLiteral("TULIP") << true;
    // Nobody is left with a prompt that cannot be typed into.
    QTest::newRow("a password, no desktop lock: ends, saying why") << QStringLiteral("TULIP") << false;
}

void TestDesktop::endsWhenAnotherProgramKeepsTheKeyboard()
{
    QFETCH(QString, password);
    QFETCH(bool, lockOffered);
    Display* d = m_x->display;
    // A session bus of the test's own, with a stand-in for the desktop's
    // lock on it where one is offered (the engine never asks the real
    // desktop's, nor the system's logind).
    QTemporaryDir busDir;
    const QString bus = "unix:path=" + busDir.filePath("bus");
    QProcess daemon;
    daemon.start("dbus-daemon", {"--session", "--address=" + bus, "--nofork", "--nopidfile"});
    if (!daemon.waitForStarted() ||
        !QTest::qWaitFor([&] { return QFile::exists(busDir.filePath("bus")); }, 10000))
        QSKIP("dbus-daemon does not start here");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    QProcess lock;
    if (lockOffered) {
        lock.setProcessEnvironment(environment);
        lock.start(TESTLOCK, QStringList());
        QVERIFY(lock.waitForReadyRead(10000));
        QCOMPARE(lock.readLine().trimmed(), QByteArray("ready"));
    }

    QCOMPARE(XGrabKeyboard(d, m_x->root(), False, GrabModeAsync, GrabModeAsync, CurrentTime),
             GrabSuccess);
    XSync(d, False);
    Engine engine(password);
    QProcessEnvironment engineEnvironment = engine.process.processEnvironment();
    engineEnvironment.insert("DBUS_SESSION_BUS_ADDRESS", bus);
    engineEnvironment.insert("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + busDir.filePath("none"));
    engine.process.setProcessEnvironment(engineEnvironment);
    QVERIFY(engine.start());
    QTRY_VERIFY_WITH_TIMEOUT(!windowsOf(d, engine.pid()).isEmpty(), 20000);
    QTRY_COMPARE(pixelAt(d, 640, 400), kGreen);
    // Every key goes to the other program while it keeps the keyboard: after
    // trying for a short while, the screen saver no longer looks locked. It
    // ends by itself, as if the user had come back; with a password, only
    // once the desktop's lock is up.
    QVERIFY(engine.process.waitForFinished(20000));
    QCOMPARE(engine.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(engine.process.exitCode(), 0);
    if (lockOffered) {
        QByteArray said = lock.readAllStandardOutput();
        if (!password.isEmpty() && !said.contains("lock") && lock.waitForReadyRead(5000))
            said += lock.readAllStandardOutput();
        QCOMPARE(said.contains("lock"), !password.isEmpty());
    } else {
        QVERIFY(engine.process.readAllStandardError().contains("the desktop's lock could not be asked"));
    }
    XUngrabKeyboard(d, CurrentTime);
    XSync(d, False);
    lock.kill();
    lock.waitForFinished();
    daemon.kill();
    daemon.waitForFinished();
}

void TestDesktop::takesTheKeyboardOnceItIsFree()
{
    Display* d = m_x->display;
    QCOMPARE(XGrabKeyboard(d, m_x->root(), False, GrabModeAsync, GrabModeAsync, CurrentTime),
             GrabSuccess);
    XSync(d, False);
    Engine engine;
    QVERIFY(engine.start());
    QTRY_VERIFY_WITH_TIMEOUT(!windowsOf(d, engine.pid()).isEmpty(), 20000);
    QTRY_VERIFY(!pointerFree(d));
    // The other program lets go (a menu closed): the screen saver takes the
    // keyboard, and a key ends it.
    XUngrabKeyboard(d, CurrentTime);
    XSync(d, False);
    QTRY_VERIFY(!keyboardFree(d));
    typeKeys(d, "k");
    QVERIFY(engine.process.waitForFinished(20000));
    QCOMPARE(engine.process.exitCode(), 0);
}

void TestDesktop::killedEngineLeavesNothingHeld_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGKILL") << int(SIGKILL);
}

void TestDesktop::killedEngineLeavesNothingHeld()
{
    QFETCH(int, signal);
    Display* d = m_x->display;
    Engine engine;
    QVERIFY(engine.start());
    QTRY_VERIFY_WITH_TIMEOUT(!windowsOf(d, engine.pid()).isEmpty(), 20000);
    QTRY_VERIFY(!keyboardFree(d));
    QTRY_VERIFY(!pointerFree(d));
    QTRY_VERIFY(!cursorVisible(d));

    const qint64 pid = engine.pid();
    QCOMPARE(::kill(pid_t(pid), signal), 0);
    QVERIFY(engine.process.waitForFinished(20000));
    QTRY_VERIFY(keyboardFree(d));
    QVERIFY(pointerFree(d));
    QVERIFY(cursorVisible(d));
    QVERIFY(windowsOf(d, pid).isEmpty());
}

// `Lumifram --password-digest` prints the value to store for a password read
// from standard input; its "s" is not the run switch, so nothing shows.
void TestDesktop::passwordDigestForAdministrators()
{
    TestStore store;
    QProcess tool;
    tool.start(QStringLiteral(LUMIFRAME_ENGINE), {"--password-digest"});
    QVERIFY(tool.waitForStarted());
    tool.write("Tulip\n");
    tool.closeWriteChannel();
    QVERIFY(tool.waitForFinished(20000));
    QCOMPARE(tool.exitCode(), 0);
    const QString digest = QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
    QVERIFY2(digest.startsWith("$argon2id$v=19$"), qPrintable(digest));
    QVERIFY(PasswordRequiredBy(digest));
    QVERIFY(PasswordMatches("tulip", digest));
    QVERIFY(!QFile::exists(store.iniPath())); // the store is not touched

    QProcess empty;
    empty.start(QStringLiteral(LUMIFRAME_ENGINE), {"--password-digest"});
    QVERIFY(empty.waitForStarted());
    empty.closeWriteChannel();
    QVERIFY(empty.waitForFinished(20000));
    QCOMPARE(empty.exitCode(), 1);
    QVERIFY(empty.readAllStandardOutput().isEmpty());

    // Endless input is refused after a password's length, not read whole.
    QProcess endless;
    endless.setStandardInputFile("/dev/zero");
    endless.start(QStringLiteral(LUMIFRAME_ENGINE), {"--password-digest"});
    QVERIFY(endless.waitForFinished(20000));
    QCOMPARE(endless.exitCode(), 1);
    QVERIFY(endless.readAllStandardOutput().isEmpty());
    QVERIFY(endless.readAllStandardError().contains("longer than 4096 bytes"));

    QProcess help;
    help.start(QStringLiteral(LUMIFRAME_ENGINE), {"--help"});
    QVERIFY(help.waitForFinished(20000));
    QCOMPARE(help.exitCode(), 0);
    const QByteArray usage = help.readAllStandardOutput();
    for (const char* line : {"Lumifram /s", "Lumifram /c", "Lumifram --password-digest"})
        QVERIFY2(usage.contains(line), usage.constData());
}

// A key that asks for the password and the password typed straight after
// it: every character reaches the prompt, however fast, so the right
// password closes it and the next input ends the screen saver.
void TestDesktop::passwordTypedAtOnceReachesThePrompt()
{
    Display* d = m_x->display;
    Engine engine("TULIP");
    QVERIFY(engine.start());
    QTRY_VERIFY_WITH_TIMEOUT(!windowsOf(d, engine.pid()).isEmpty(), 20000);
    QTRY_VERIFY(!keyboardFree(d));
    typeKeys(d, "xtulip");
    // The clicks come after the keys: the first one that the screen saver
    // takes once the prompt closed ends it. A lost character would leave the
    // prompt open for its 30 seconds.
    for (int tries = 0; tries < 40 && engine.running(); ++tries) {
        click(d);
        engine.process.waitForFinished(500);
    }
    QCOMPARE(engine.process.state(), QProcess::NotRunning);
    QCOMPARE(engine.process.exitCode(), 0);
}

namespace {
// A slide show of a folder on `share`, for an engine that may never end a
// thread blocked there.
void showSlidesFrom(Engine& engine, const HungShare& share)
{
    engine.store.writeData({{"Foreground", "Slideshow"}, {"ForegroundImageFileName", share.path("photos")},
                            {"SlideShowSeconds", "1"}});
    // A leak check at exit (a sanitizer build) stops every thread first, and
    // one blocked in the hung share never stops: the engine would never end.
    QProcessEnvironment environment = engine.process.processEnvironment();
    if (environment.contains("ASAN_OPTIONS"))
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    engine.process.setProcessEnvironment(environment);
}
} // namespace

// The slide folder on a share that stopped answering: the window takes its
// ending input from the first frame, whatever the disk does.
void TestDesktop::hungShareNeverHoldsTheWindow()
{
    Display* d = m_x->display;
    Engine engine;
    HungShare share(engine.store.folder() + "/nas");
    if (!share.mounted())
        QSKIP("no FUSE here (needs root and /dev/fuse): a share that hangs cannot be made");
    showSlidesFrom(engine, share);
    QVERIFY(engine.start());
    QTRY_VERIFY_WITH_TIMEOUT(!windowsOf(d, engine.pid()).isEmpty(), 20000);
    typeKeys(d, "k");
    QVERIFY(engine.process.waitForFinished(20000));
    QCOMPARE(engine.process.exitCode(), 0);
}

// The slide folder on a share that took the engine's call and never answers
// it: the thread that made it waits for good, and no signal ends it. The
// screen saver the session started ends on a key all the same, and the next
// one starts and ends too.
void TestDesktop::callTakenByAHungShareNeverHoldsTheEnd()
{
    Display* d = m_x->display;
    Engine engine;
    HungShare share(engine.store.folder() + "/nas", HungShare::Taken);
    if (!share.mounted())
        QSKIP("no FUSE here (needs root and /dev/fuse): a share that hangs cannot be made");
    showSlidesFrom(engine, share);
    for (int run = 0; run < 2; ++run) {
        QVERIFY(engine.start());
        QTRY_VERIFY_WITH_TIMEOUT(!windowsOf(d, engine.pid()).isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(share.taken() > 0, 20000);
        typeKeys(d, "k");
        QVERIFY2(engine.process.waitForFinished(20000), qPrintable(QStringLiteral("run %1").arg(run + 1)));
        QCOMPARE(engine.process.exitCode(), 0);
    }
}

void TestDesktop::movieLoopsOnScreen_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("centred");
    QTest::addColumn<unsigned long>("colour");
    // An MPEG program stream is played again from its first byte, the
    // others are sought back.
    QTest::newRow("mpg, centred") << "green.mpg" << "True" << 0x00ff00UL;
    QTest::newRow("mpg, bouncing") << "green.mpg" << "False" << 0x00ff00UL;
    QTest::newRow("avi, centred") << "red.avi" << "True" << 0xff0000UL;
}

// Drawn by the media framework into a window of the engine's on X: after
// its first play (about a second) the movie shows again, and again.
void TestDesktop::movieLoopsOnScreen()
{
    QFETCH(QString, file);
    QFETCH(QString, centred);
    QFETCH(unsigned long, colour);
    // An X server of the test's own: a movie plays for seconds, and no other
    // program's input may end it meanwhile.
    ManagedDisplay x;
    if (!x.start())
        QSKIP("no X server with a window manager here (Xvfb and openbox)");
    Display* d = x.display;
    Engine engine;
    engine.onDisplay(x.name);
    engine.store.writeData({{"BackgroundColor", "16711680"}, {"Foreground", "Movie"},
                            {"ForegroundImageFileName", dataFile(file)}, {"ForegroundMovieCentered", centred},
                            {"ImageSpeed", "1"}, {"ImageStep", "1"}});
    QVERIFY(engine.start());
    QTRY_VERIFY_WITH_TIMEOUT(!windowsOf(d, engine.pid()).isEmpty(), 20000);
    // Anywhere on the screen, in the movie's colour.
    const auto movieShown = [d, colour] {
        const Screen* screen = DefaultScreenOfDisplay(d);
        XImage* image = XGetImage(d, DefaultRootWindow(d), 0, 0, unsigned(screen->width), unsigned(screen->height),
                                  AllPlanes, ZPixmap);
        if (!image)
            return false;
        const auto channel = [](unsigned long p, int shift) { return int((p >> shift) & 0xff); };
        bool found = false;
        for (int y = 2; y < screen->height && !found; y += 8)
            for (int x = 2; x < screen->width && !found; x += 8) {
                const unsigned long pixel = XGetPixel(image, x, y);
                found = std::abs(channel(pixel, 16) - channel(colour, 16)) < 40 &&
                        std::abs(channel(pixel, 8) - channel(colour, 8)) < 40 &&
                        std::abs(channel(pixel, 0) - channel(colour, 0)) < 40;
            }
        XDestroyImage(image);
        return found;
    };
    const auto why = [&engine] { return engine.running() ? "running, not shown" : "the engine has ended"; };
    for (int play = 0; play < 3; ++play) {
        QTRY_VERIFY2_WITH_TIMEOUT(movieShown(), why(), 20000);
        QTest::qWait(1500); // past this play's end
    }
    QTRY_VERIFY2_WITH_TIMEOUT(movieShown(), why(), 20000);
    QVERIFY(engine.running());
}

// A phone's upright movie, stored on its side with a tag that turns it,
// drawn by the media framework into the engine's window on X: upright, its
// red half (on the left as stored) on top.
void TestDesktop::uprightPhoneMovieShownUpright()
{
    // An X server of the test's own: a movie plays for seconds, and no other
    // program's input may end it meanwhile.
    ManagedDisplay x;
    if (!x.start())
        QSKIP("no X server with a window manager here (Xvfb and openbox)");
    Display* d = x.display;
    Engine engine;
    engine.onDisplay(x.name);
    engine.store.writeData({{"BackgroundColor", "65280"}, {"Foreground", "Movie"},
                            {"ForegroundImageFileName", dataFile("portrait.mp4")},
                            {"ForegroundMovieCentered", "True"}, {"ImageSpeed", "1"}});
    QVERIFY(engine.start());
    QTRY_VERIFY_WITH_TIMEOUT(!windowsOf(d, engine.pid()).isEmpty(), 20000);
    // The red and the blue parts of the screen, as boxes.
    const auto parts = [d] {
        const Screen* screen = DefaultScreenOfDisplay(d);
        XImage* image = XGetImage(d, DefaultRootWindow(d), 0, 0, unsigned(screen->width), unsigned(screen->height),
                                  AllPlanes, ZPixmap);
        QRect red, blue;
        if (!image)
            return std::pair{red, blue};
        for (int y = 0; y < screen->height; y += 2)
            for (int x = 0; x < screen->width; x += 2) {
                const unsigned long pixel = XGetPixel(image, x, y);
                const int r = int((pixel >> 16) & 0xff), g = int((pixel >> 8) & 0xff), b = int(pixel & 0xff);
                if (r > 200 && g < 60 && b < 60)
                    red |= QRect(x, y, 1, 1);
                else if (b > 200 && r < 60 && g < 60)
                    blue |= QRect(x, y, 1, 1);
            }
        XDestroyImage(image);
        return std::pair{red, blue};
    };
    QTRY_VERIFY_WITH_TIMEOUT(parts().first.height() > 40 && parts().second.height() > 40, 20000);
    const auto [red, blue] = parts();
    QVERIFY2(red.bottom() <= blue.top() + 2, "red above blue");
    const QRect movie = red | blue;
    QVERIFY2(movie.height() > movie.width(), "upright");
}

void TestDesktop::messagesShowAboveTheScreenSaver_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("runsOn");
    QTest::newRow("no screen saver made, Enter") << "none" << "enter" << false;
    QTest::newRow("no screen saver made, click") << "none" << "click" << false;
    QTest::newRow("slide folder gone, Enter") << "slides" << "enter" << true;
    QTest::newRow("picture gone, click") << "picture" << "click" << true;
}

// A message the engine shows while it covers the screen, under a window
// manager: on the screen above the covers, answered by Enter or a click on
// its button; then the engine ends, or runs on with the design's fallback.
void TestDesktop::messagesShowAboveTheScreenSaver()
{
    QFETCH(QString, store);
    QFETCH(QString, answer);
    QFETCH(bool, runsOn);
    ManagedDisplay x;
    if (!x.start())
        QSKIP("no X server with a window manager here (Xvfb and openbox)");
    Display* d = x.display;
    Engine engine;
    if (store == "none")
        QVERIFY(QFile::remove(engine.store.iniPath()));
    else if (store == "slides")
        engine.store.writeData({{"Foreground", "Slideshow"}, {"ForegroundImageFileName", "/nowhere/photos"}});
    else
        engine.store.writeData({{"Foreground", "Image"}, {"ForegroundImageFileName", "/nowhere/a.bmp"}});
    engine.onDisplay(x.name);
    QVERIFY(engine.start());

    // Two windows of the engine: the screen saver and, above it, the box.
    QTRY_VERIFY_WITH_TIMEOUT(windowsOf(d, engine.pid()).size() >= 2, 20000);
    const Window box = windowsOf(d, engine.pid()).last();
    QTRY_COMPARE(topViewable(d), box);
    const QRect area = geometryOf(d, box);
    QVERIFY2(area.width() < 1024 && area.height() < 768, qPrintable(QString("%1x%2").arg(area.width()).arg(area.height())));
    // It shows: its face is not the screen saver's colour beside it.
    QTRY_VERIFY(pixelAt(d, area.center().x(), area.bottom() - 5) != pixelAt(d, 5, 5));
    keepScreenShot(d, "x11-message-over-the-screen-saver-" + store);

    if (answer == "enter") {
        pressKey(d, XK_Return);
    } else {
        // The box's only button, at its lower right.
        XTestFakeMotionEvent(d, -1, area.right() - 50, area.bottom() - 22, CurrentTime);
        click(d);
    }
    if (!runsOn) {
        QVERIFY(engine.process.waitForFinished(20000));
        QCOMPARE(engine.process.exitCode(), 0);
        return;
    }
    QTRY_COMPARE(windowsOf(d, engine.pid()).size(), 1);
    QTRY_COMPARE(pixelAt(d, 512, 384), kGreen);
    QTRY_VERIFY(!keyboardFree(d));
    typeKeys(d, "q");
    QVERIFY(engine.process.waitForFinished(20000));
}

namespace {
// Runs the engine's digest tool on a terminal of its own, typing `lines`
// (each after the prompt before it shows); what the terminal showed.
QByteArray digestOnTerminal(const QList<QByteArray>& lines, int& exitCode)
{
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        ::execl(LUMIFRAME_ENGINE, LUMIFRAME_ENGINE, "--password-digest", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    QByteArray shown;
    auto readFor = [&](int ms) {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            pollfd poll{terminal, POLLIN, 0};
            if (::poll(&poll, 1, 50) <= 0)
                continue;
            char buffer[512];
            const ssize_t n = ::read(terminal, buffer, sizeof buffer);
            if (n <= 0)
                return false; // the tool has ended
            shown.append(buffer, n);
        }
        return true;
    };
    for (const QByteArray& line : lines) {
        readFor(1500); // the prompt, and the terminal settled without echo
        ::write(terminal, line.constData(), size_t(line.size()));
    }
    while (readFor(1000)) {
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(terminal);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return shown;
}
} // namespace

// On a terminal the password is asked twice, after a prompt, and never shown.
void TestDesktop::passwordDigestOnATerminal()
{
    TestStore store;
    int exitCode = -1;
    QByteArray shown = digestOnTerminal({"Tulip\n", "tulip\n"}, exitCode);
    QCOMPARE(exitCode, 0);
    QVERIFY2(shown.contains("Password: ") && shown.contains("Password again: "), shown.constData());
    QVERIFY2(!shown.toLower().contains("tulip"), shown.constData());
    const qsizetype at = shown.indexOf("$argon2id$v=19$");
    QVERIFY2(at >= 0, shown.constData());
    QVERIFY(PasswordMatches("tulip", QString::fromLatin1(shown.mid(at).trimmed())));

    shown = digestOnTerminal({"Tulip\n", "Rose\n"}, exitCode);
    QCOMPARE(exitCode, 1);
    QVERIFY2(shown.contains("the two passwords differ") && !shown.contains("$argon2id$"),
             shown.constData());
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
