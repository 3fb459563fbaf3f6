// The real engine and builder on the compositors of the two desktops most
// people use, each run headless by the test with two outputs and a session
// bus of its own:
//   KDE Plasma's KWin (its virtual backend): keys and pointer through its
//     fake input (wlinput), pictures through its screenshot interface;
//   GNOME's mutter, nested in an X server of the test's own: keys, pointer
//     and pictures through that X server (XTest, the root window's image).
// The user's ordinary windows (wlbeneath) log every key and click they
// receive; a lock service of the test's own (testlock) stands for the
// desktop's lock screen, which bare compositors do not have.
#include "desktopsession.h"
#include "password.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <memory>

namespace
{

const QColor kGreen(0, 255, 0);
const QColor kMagenta(255, 0, 255); // the test's lock screen
// Two outputs side by side, each 1280x720.
constexpr int kWidth = 2560;
constexpr int kHeight = 720;

// A compositor run headless as the session's user, with the session bus,
// runtime folder and home of its own.
class Desktop
{
public:
    virtual ~Desktop() { stop(); }

    // With `xwayland`, the compositor runs an XWayland server, whose display
    // (and its authority file) its clients are given.
    bool start(bool xwayland = false)
    {
        m_xwayland = xwayland;
        m_runtime = std::make_unique<QTemporaryDir>();
        m_home = m_runtime->path() + "/home";
        QDir().mkpath(m_home);
        chmod(qPrintable(m_runtime->path()), 0700);
        handOver(m_runtime->path());
        m_env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK", "QT_QPA_PLATFORM",
                                 "QT_WAYLAND_USE_BYPASSWINDOWMANAGERHINT", "XAUTHORITY",
                                 "DBUS_SESSION_BUS_ADDRESS", "XDG_CURRENT_DESKTOP"})
            m_env.remove(name);
        m_env.insert("XDG_RUNTIME_DIR", m_runtime->path());
        m_env.insert("HOME", m_home);
        m_env.insert("XDG_CONFIG_HOME", m_home + "/.config");
        m_env.insert("XDG_CACHE_HOME", m_home + "/.cache");
        m_env.insert("XDG_SESSION_TYPE", "wayland");
        const QString bus = "unix:path=" + m_runtime->path() + "/bus";
        m_bus.setProcessEnvironment(m_env);
        startAs(m_bus, "dbus-daemon", {"--session", "--address=" + bus, "--nofork", "--nopidfile"});
        if (!QTest::qWaitFor([&] { return QFile::exists(m_runtime->path() + "/bus"); }, 10000)) {
            m_problem = "dbus-daemon did not start";
            return false;
        }
        m_env.insert("DBUS_SESSION_BUS_ADDRESS", bus);
        if (!startCompositor())
            return false;
        if (xwayland && !findXWayland()) {
            m_problem = name() + " started no XWayland server";
            return false;
        }
        return true;
    }

    // The compositor's XWayland child: its display and -auth arguments.
    bool findXWayland()
    {
        return QTest::qWaitFor(
            [&] {
                for (const qint64 pid : childProcesses(m_compositor.processId(), "Xwayland")) {
                    QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
                    command.open(QIODevice::ReadOnly);
                    const QList<QByteArray> arguments = command.readAll().split('\0');
                    for (int i = 1; i < arguments.size(); ++i) {
                        if (arguments[i].startsWith(':'))
                            m_env.insert("DISPLAY", QString::fromLatin1(arguments[i]));
                        if (arguments[i] == "-auth" && i + 1 < arguments.size())
                            m_env.insert("XAUTHORITY", QString::fromLatin1(arguments[i + 1]));
                    }
                    return m_env.contains("DISPLAY") &&
                           QFile::exists("/tmp/.X11-unix/X" + xDisplay().mid(1));
                }
                return false;
            },
            20000);
    }

    // The XWayland server's display and authority file, for X programs.
    QString xDisplay() const { return m_env.value("DISPLAY"); }
    QString xAuthority() const { return m_env.value("XAUTHORITY"); }

    QString problem() const { return m_problem; }
    QString home() const { return m_home; }
    QString runtime() const { return m_runtime->path(); }
    virtual QString name() const = 0;

    // Starts a client of the session as its user; the session owns it.
    QProcess* client(const QString& program, const QStringList& arguments,
                     const QProcessEnvironment& extra = {},
                     QProcess::ProcessChannelMode channels = QProcess::SeparateChannels)
    {
        return startClient(m_clients, m_env, program, arguments, extra, channels);
    }

    // The whole workspace as the user sees it, cursor drawn in.
    virtual QImage shot() = 0;
    // The commands of wlinput: type, key, down, up, alt, alt tab, move, by,
    // click.
    virtual bool send(const QString& command) = 0;

    // Whether the whole workspace shows `colour` (a grid of points, the
    // columns where the outputs meet, and the 32x32 square under the
    // pointer, where a cursor would show).
    bool covered(const QColor& colour, QPoint pointer = {-1, -1})
    {
        const QImage image = shot();
        if (image.size() != QSize(kWidth, kHeight))
            return false;
        for (int y = 0; y < kHeight; y += 16) {
            for (int x = 0; x < kWidth; x += 16) {
                if (!near(image.pixel(x, y), colour, 8))
                    return false;
            }
        }
        // No seam where the outputs meet (a window's shadow): every pixel of
        // the two columns beside it.
        for (int y = 0; y < kHeight; ++y) {
            for (int x = kWidth / 2 - 24; x < kWidth / 2 + 24; ++x) {
                if (!near(image.pixel(x, y), colour, 8))
                    return false;
            }
        }
        if (pointer.x() >= 0) {
            for (int y = pointer.y(); y < pointer.y() + 32; ++y) {
                for (int x = pointer.x(); x < pointer.x() + 32; ++x) {
                    if (!near(image.pixel(x, y), colour, 8))
                        return false;
                }
            }
        }
        return true;
    }

protected:
    virtual bool startCompositor() = 0;

    void stop()
    {
        endClients(m_clients);
        endProcess(m_compositor);
        endProcess(m_bus);
    }

    // Waits for the compositor's Wayland socket to appear.
    bool waitForSocket(const QString& socket)
    {
        const bool up = QTest::qWaitFor(
            [&] {
                return QFile::exists(m_runtime->path() + "/" + socket) ||
                       m_compositor.state() != QProcess::Running;
            },
            30000);
        if (!up || m_compositor.state() != QProcess::Running) {
            m_problem = name() + " did not start: " +
                        QString::fromLocal8Bit(m_compositor.readAll()).right(600);
            return false;
        }
        m_env.insert("WAYLAND_DISPLAY", socket);
        return true;
    }

    std::unique_ptr<QTemporaryDir> m_runtime;
    QString m_home;
    QProcessEnvironment m_env;
    QProcess m_bus;
    QProcess m_compositor;
    QList<QProcess*> m_clients;
    QString m_problem;
    bool m_xwayland = false;
};

// KWin 5.27's virtual backend. Its packaged binary carries a file capability
// that some kernels refuse: a copy of the test's own runs it.
class KWinDesktop final : public Desktop
{
public:
    explicit KWinDesktop(const Programs& programs) : m_programs(programs) {}
    QString name() const override { return "KWin"; }

    QImage shot() override
    {
        const QString file = runtime() + "/shot.png";
        QFile::remove(file);
        QProcessEnvironment env;
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess* shooter = client(m_programs.tool("kwinshot"), {file}, env);
        if (!shooter->waitForFinished(15000) || shooter->exitCode() != 0)
            return {};
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }

    bool send(const QString& command) override { return m_input && m_input->send(command); }

protected:
    bool startCompositor() override
    {
        const QString installed = QStandardPaths::findExecutable("kwin_wayland");
        if (installed.isEmpty()) {
            m_problem = "kwin_wayland is not installed (Debian: kwin-wayland)";
            return false;
        }
        const QString copy = runtime() + "/kwin_wayland";
        QFile::copy(installed, copy);
        handOver(copy);
        QProcessEnvironment env = m_env;
        env.insert("XDG_CURRENT_DESKTOP", "KDE");
        env.insert("KWIN_COMPOSE", "O2");
        env.insert("KWIN_WAYLAND_NO_PERMISSION_CHECKS", "1");
        env.insert("KWIN_SCREENSHOT_NO_PERMISSION_CHECKS", "1");
        m_compositor.setProcessEnvironment(env);
        m_compositor.setProcessChannelMode(QProcess::MergedChannels);
        QStringList arguments{"--virtual", "--width", QString::number(kWidth / 2), "--height",
                              QString::number(kHeight), "--output-count", "2", "--socket",
                              "wayland-kwin", "--no-lockscreen"};
        if (m_xwayland) {
            // Its X server's socket goes where every X server's does.
            QDir().mkpath("/tmp/.X11-unix");
            if (asRoot())
                chmod("/tmp/.X11-unix", 01777);
            arguments << "--xwayland";
        }
        startAs(m_compositor, copy, arguments);
        m_env.insert("XDG_CURRENT_DESKTOP", "KDE");
        if (!waitForSocket("wayland-kwin"))
            return false;
        m_input = std::make_unique<Input>(*this, m_programs,
                                          QStringList{QString::number(kWidth), QString::number(kHeight)});
        if (!m_input->ready()) {
            m_problem = "KWin's fake input did not answer";
            return false;
        }
        // Its screenshot interface is up once a picture comes.
        if (!QTest::qWaitFor([&] { return !shot().isNull(); }, 20000)) {
            m_problem = "KWin gave no picture of its workspace";
            return false;
        }
        return true;
    }

private:
    const Programs& m_programs;
    std::unique_ptr<Input> m_input;
};

// mutter 43 nested in an X server of the test's own, its two dummy monitors
// side by side in its window, which covers the X server's screen.
class MutterDesktop final : public Desktop
{
public:

    ~MutterDesktop() override
    {
        stop();
        if (m_display)
            XCloseDisplay(m_display);
        m_server.terminate(); // it removes its lock and socket
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(5000);
    }
    QString name() const override { return "mutter"; }

    QImage shot() override
    {
        XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), 0, 0, kWidth, kHeight,
                                  AllPlanes, ZPixmap);
        if (!image)
            return {};
        QImage copy(kWidth, kHeight, QImage::Format_RGB32);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                copy.setPixel(x, y, QRgb(XGetPixel(image, x, y)) | 0xff000000u);
        }
        XDestroyImage(image);
        return copy;
    }

    bool send(const QString& command) override
    {
        Display* d = m_display;
        const auto press = [d](KeySym symbol) {
            const KeyCode code = XKeysymToKeycode(d, symbol);
            XTestFakeKeyEvent(d, code, True, CurrentTime);
            XTestFakeKeyEvent(d, code, False, CurrentTime);
        };
        const QStringList words = command.split(' ');
        if (words.value(0) == "type") {
            for (const QChar c : command.mid(5))
                press(XStringToKeysym(QByteArray(1, c.toLatin1()).constData()));
        } else if (command == "key Return") {
            press(XK_Return);
        } else if (command == "key Escape") {
            press(XK_Escape);
        } else if (words.value(0) == "key") {
            press(XStringToKeysym(qPrintable(words.value(1))));
        } else if (words.value(0) == "down" || words.value(0) == "up") {
            XTestFakeKeyEvent(d, XKeysymToKeycode(d, XStringToKeysym(qPrintable(words.value(1)))),
                              words.value(0) == "down", CurrentTime);
        } else if (words.value(0) == "alt") {
            XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Alt_L), True, CurrentTime);
            press(words.value(1) == "tab" ? XK_Tab : XStringToKeysym(qPrintable(words.value(1))));
            XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Alt_L), False, CurrentTime);
        } else if (words.value(0) == "move") {
            XTestFakeMotionEvent(d, 0, words.value(1).toInt(), words.value(2).toInt(), CurrentTime);
        } else if (words.value(0) == "by") {
            XTestFakeRelativeMotionEvent(d, words.value(1).toInt(), words.value(2).toInt(),
                                         CurrentTime);
        } else if (command == "click") {
            XTestFakeButtonEvent(d, 1, True, CurrentTime);
            XTestFakeButtonEvent(d, 1, False, CurrentTime);
        } else {
            return false;
        }
        XSync(d, False);
        return true;
    }

protected:
    bool startCompositor() override
    {
        if (QStandardPaths::findExecutable("mutter").isEmpty() ||
            QStandardPaths::findExecutable("Xvfb").isEmpty()) {
            m_problem = "mutter or Xvfb is not installed";
            return false;
        }
        // The X server the compositor is nested in: the test's own, which
        // the session's user may reach (no other client is on it).
        // It picks a free display number and says which.
        m_server.start("Xvfb", {"-displayfd", "1", "-screen", "0",
                                QStringLiteral("%1x%2x24").arg(kWidth).arg(kHeight), "-nolisten",
                                "tcp", "-noreset", "-ac"});
        if (m_server.waitForStarted(10000) && m_server.waitForReadyRead(10000)) {
            m_nested = ":" + QString::fromLatin1(m_server.readLine()).trimmed();
            m_display = XOpenDisplay(qPrintable(m_nested));
        }
        if (!m_display) {
            m_problem = "no X server for mutter to nest in";
            return false;
        }
        QProcessEnvironment env = m_env;
        env.insert("DISPLAY", m_nested);
        env.insert("XDG_CURRENT_DESKTOP", "GNOME");
        env.insert("MUTTER_DEBUG_NUM_DUMMY_MONITORS", "2");
        env.insert("MUTTER_DEBUG_DUMMY_MODE_SPECS",
                   QStringLiteral("%1x%2").arg(kWidth / 2).arg(kHeight));
        m_compositor.setProcessEnvironment(env);
        m_compositor.setProcessChannelMode(QProcess::MergedChannels);
        startAs(m_compositor, "mutter", {"--nested", "--wayland", "--wayland-display", "wayland-mnest"});
        m_env.insert("XDG_CURRENT_DESKTOP", "GNOME");
        if (!waitForSocket("wayland-mnest"))
            return false;
        // Its window is up once it shows its backdrop over the X server's black.
        if (!QTest::qWaitFor([&] { return shot().pixel(kWidth / 4, kHeight / 2) != qRgb(0, 0, 0); },
                             20000)) {
            m_problem = "mutter showed nothing";
            return false;
        }
        return true;
    }

private:
    QProcess m_server;
    Display* m_display = nullptr;
    QString m_nested;
};

// Whether the process has ended, or does within 10 s (waitForFinished alone
// says false for one that has ended already).
bool ends(QProcess* process)
{
    return process->state() == QProcess::NotRunning || process->waitForFinished(10000);
}

// The test's stand-in for the desktop's lock screen.
class TestLock
{
public:
    TestLock(Desktop& desktop, const Programs& programs, const QStringList& arguments = {})
    {
        QProcessEnvironment env;
        env.insert("QT_QPA_PLATFORM", "wayland");
        m_process = desktop.client(programs.tool("testlock"), arguments, env);
        m_ready = m_process->waitForReadyRead(10000) && m_process->readLine().trimmed() == "ready";
    }
    bool ready() const { return m_ready; }
    bool asked()
    {
        m_lines += QString::fromLocal8Bit(m_process->readAllStandardOutput());
        return m_lines.contains("lock");
    }

private:
    QProcess* m_process = nullptr;
    bool m_ready = false;
    QString m_lines;
};

} // namespace

class TestCompositors : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void coversEveryOutputAndEndsOnInput_data();
    void coversEveryOutputAndEndsOnInput();
    void windowThatOpensGetsNoKeys_data();
    void windowThatOpensGetsNoKeys();
    void passwordNeverReachesAHiddenWindow_data();
    void passwordNeverReachesAHiddenWindow();
    void idleStartsIt_data();
    void idleStartsIt();
    void xPopupEndsIt_data();
    void xPopupEndsIt();
    void xInputOnlyWindowEndsNothing_data();
    void xInputOnlyWindowEndsNothing();
    void builderIsAnOrdinaryWindow_data();
    void builderIsAnOrdinaryWindow();

private:
    void compositors();
    bool startDesktop(bool xwayland = false);
    // Writes the store (green, a password if given) where the session's user
    // reads it, and starts the engine.
    QProcess* startEngine(const QString& password = QString(), const QProcessEnvironment& extra = {});

    std::unique_ptr<Programs> m_programs;
    std::unique_ptr<Desktop> m_desktop;
    std::unique_ptr<TestStore> m_store;
};

void TestCompositors::initTestCase()
{
    m_programs = std::make_unique<Programs>(
        QStringList{WLINPUT, WLBENEATH, TESTLOCK, KWINSHOT, LUMIFRAME_IDLE, WLINHIBIT});
}

void TestCompositors::init()
{
    m_store = std::make_unique<TestStore>();
}

void TestCompositors::cleanup()
{
    m_desktop.reset();
    m_store.reset();
}

void TestCompositors::compositors()
{
    QTest::addColumn<QString>("compositor");
    QTest::newRow("KWin") << "KWin";
    QTest::newRow("mutter") << "mutter";
}

bool TestCompositors::startDesktop(bool xwayland)
{
    QFETCH(QString, compositor);
    if (compositor == "KWin")
        m_desktop = std::make_unique<KWinDesktop>(*m_programs);
    else
        m_desktop = std::make_unique<MutterDesktop>();
    if (m_desktop->start(xwayland))
        return true;
    qWarning("%s", qPrintable(m_desktop->problem()));
    return false;
}

#define START_DESKTOP(...)                                                                         \
    do {                                                                                           \
        if (!startDesktop(__VA_ARGS__))                                                            \
            QSKIP("this compositor does not start here");                                          \
    } while (false)

QProcess* TestCompositors::startEngine(const QString& password, const QProcessEnvironment& extra)
{
    writeSessionStore(*m_store, m_desktop->home(), password);
    // What it says on standard error is the test's to read.
    return m_desktop->client(m_programs->engine, {"/s"}, extra, QProcess::ForwardedErrorChannel);
}

void TestCompositors::coversEveryOutputAndEndsOnInput_data()
{
    QTest::addColumn<QString>("compositor");
    QTest::addColumn<QString>("ending");
    for (const char* compositor : {"KWin", "mutter"}) {
        QTest::addRow("%s, a key", compositor) << compositor << "type x";
        // Released a moment later, as a hand does: the release is the
        // screen saver's too.
        QTest::addRow("%s, a key held a moment", compositor) << compositor << "down x;wait;up x";
        QTest::addRow("%s, a click", compositor) << compositor << "click";
        QTest::addRow("%s, a move of 30 px", compositor) << compositor << "by 30 0";
    }
}

void TestCompositors::coversEveryOutputAndEndsOnInput()
{
    QFETCH(QString, ending);
    START_DESKTOP();
    Beneath beneath(*m_desktop, *m_programs);
    QTRY_VERIFY_WITH_TIMEOUT(beneath.shown(), 20000);
    // The pointer over the window beneath, which has the focus; started, as
    // when idle, a while after.
    QVERIFY(m_desktop->send("move 200 150"));
    QTest::qWait(1000);

    QProcess* engine = startEngine();
    // Both outputs, no seam, no cursor where the pointer is.
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop->covered(kGreen, {200, 150}), 20000);
    // A small move is no ending input, nor does it bring the cursor back.
    QVERIFY(m_desktop->send("by 4 3"));
    QTest::qWait(300);
    QCOMPARE(engine->state(), QProcess::Running);
    QVERIFY(m_desktop->covered(kGreen, {200, 150}));

    for (const QString& command : ending.split(';')) {
        if (command == "wait")
            QTest::qWait(200);
        else
            QVERIFY(m_desktop->send(command));
    }
    QVERIFY(ends(engine));
    QCOMPARE(engine->exitCode(), 0);
    QTRY_VERIFY(!m_desktop->covered(kGreen));
    QTest::qWait(300);
    // Neither the ending input nor the release of its key reached it.
    QCOMPARE(beneath.input(), QStringList());
}

void TestCompositors::windowThatOpensGetsNoKeys_data() { compositors(); }

void TestCompositors::windowThatOpensGetsNoKeys()
{
    START_DESKTOP();
    Beneath beneath(*m_desktop, *m_programs);
    QTRY_VERIFY_WITH_TIMEOUT(beneath.shown(), 20000);
    // Started, as when idle, a while after the user's last input (mutter
    // gives no focus to a window that maps just after another took it).
    QTest::qWait(1000);
    QProcess* engine = startEngine();
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop->covered(kGreen), 20000);

    // A window opens while it runs (a chat, a notification): the screen
    // saver takes the keyboard back, or ends as if the user had come back;
    // it never stays up with the keys going to a window it hides.
    Beneath opened(*m_desktop, *m_programs);
    QTRY_VERIFY_WITH_TIMEOUT(opened.shown(), 20000);
    // Its answer, given a few seconds on a loaded machine.
    (void)QTest::qWaitFor([&] { return engine->state() == QProcess::NotRunning; }, 3000);
    if (engine->state() == QProcess::Running) {
        // The keyboard still the screen saver's: its keys end it.
        QVERIFY(m_desktop->send("type abc"));
        QVERIFY(ends(engine));
        QTest::qWait(300);
        QCOMPARE(opened.input(), QStringList());
    } else {
        QCOMPARE(engine->exitCode(), 0);
        QTRY_VERIFY(!m_desktop->covered(kGreen));
    }
    QCOMPARE(beneath.input(), QStringList());
}

void TestCompositors::passwordNeverReachesAHiddenWindow_data()
{
    QTest::addColumn<QString>("compositor");
    QTest::addColumn<QString>("taken");
    for (const char* compositor : {"KWin", "mutter"}) {
        QTest::addRow("%s, a window opens", compositor) << compositor << "window";
        QTest::addRow("%s, Alt+Tab at the prompt", compositor) << compositor << "alt tab";
    }
}

void TestCompositors::passwordNeverReachesAHiddenWindow()
{
    QFETCH(QString, taken);
    START_DESKTOP();
    TestLock lock(*m_desktop, *m_programs);
    QVERIFY(lock.ready());
    Beneath beneath(*m_desktop, *m_programs);
    QTRY_VERIFY_WITH_TIMEOUT(beneath.shown(), 20000);
    QVERIFY(m_desktop->send("move 200 150"));
    // Started, as when idle, a while after the user's last input.
    QTest::qWait(1000);
    QProcess* engine = startEngine("tulip");
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop->covered(kGreen), 20000);

    std::unique_ptr<Beneath> opened;
    if (taken == "window") {
        opened = std::make_unique<Beneath>(*m_desktop, *m_programs);
        QTRY_VERIFY_WITH_TIMEOUT(opened->shown(), 20000);
        (void)QTest::qWaitFor([&] { return lock.asked() || engine->state() == QProcess::NotRunning; },
                              3000);
    }
    // A key brings the prompt, where the screen saver still has the keys.
    if (engine->state() == QProcess::Running && !lock.asked()) {
        QVERIFY(m_desktop->send("key x"));
        QTest::qWait(500);
    }
    if (taken == "alt tab" && engine->state() == QProcess::Running && !lock.asked()) {
        QVERIFY(m_desktop->send("type tu"));
        QVERIFY(m_desktop->send("alt tab"));
        (void)QTest::qWaitFor([&] { return lock.asked() || engine->state() == QProcess::NotRunning; },
                              3000);
    }
    // Either the password reaches the engine's prompt and the right one
    // lets the next input end it, or the desktop's lock was asked and is up
    // before the screen saver ends.
    if (engine->state() == QProcess::Running && !lock.asked()) {
        QVERIFY(m_desktop->send(taken == "alt tab" ? "type lip" : "type tulip"));
        QTest::qWait(1000);
    }
    // Which of the two, as the README says: KWin gives the keyboard back at
    // once; mutter keeps it on a window that opened.
    QFETCH(QString, compositor);
    if (compositor == "KWin")
        QVERIFY(!lock.asked());
    else if (taken == "window")
        QVERIFY(lock.asked());
    if (lock.asked()) {
        QVERIFY(ends(engine));
        QCOMPARE(engine->exitCode(), 0);
        // The lock's colour is on the screen: the session was never open.
        QTRY_VERIFY(near(m_desktop->shot().pixel(640, 360), kMagenta, 8));
    } else {
        QCOMPARE(engine->state(), QProcess::Running);
        QVERIFY(m_desktop->covered(kGreen));
        for (int tries = 0; tries < 20 && engine->state() == QProcess::Running; ++tries) {
            QVERIFY(m_desktop->send("click"));
            engine->waitForFinished(500);
        }
        QCOMPARE(engine->state(), QProcess::NotRunning);
    }
    QTest::qWait(300);
    // No key of the password, nor any other, reached a window it hid.
    QCOMPARE(beneath.input(), QStringList());
    if (opened)
        QCOMPARE(opened->input(), QStringList());
}

void TestCompositors::idleStartsIt_data()
{
    QTest::addColumn<QString>("compositor");
    QTest::addColumn<bool>("inhibited");
    QTest::newRow("KWin (swayidle)") << "KWin" << false;
    QTest::newRow("KWin, an idle inhibitor held (a video playing)") << "KWin" << true;
    QTest::newRow("mutter (its idle watch)") << "mutter" << false;
    QTest::newRow("mutter, the idle inhibited (a video playing)") << "mutter" << true;
}

void TestCompositors::idleStartsIt()
{
    QFETCH(QString, compositor);
    QFETCH(bool, inhibited);
    if (compositor == "KWin" && QStandardPaths::findExecutable("swayidle").isEmpty())
        QSKIP("swayidle is not installed");
    START_DESKTOP();
    // GNOME's session manager, as the test stands it in, says whether a
    // program inhibits the idle; elsewhere a program holds the compositor's
    // idle inhibitor on a window it shows.
    std::unique_ptr<TestLock> manager;
    if (inhibited && compositor == "mutter") {
        manager = std::make_unique<TestLock>(*m_desktop, *m_programs, QStringList{"inhibit-idle"});
        QVERIFY(manager->ready());
    } else if (inhibited) {
        QProcess* player = m_desktop->client(m_programs->tool("wlinhibit"), {});
        QVERIFY(player->waitForReadyRead(10000));
        QCOMPARE(player->readLine().trimmed(), QByteArray("inhibiting"));
    }
    startEngine()->kill(); // only its store
    // The autostart entry the README points to, with an idle time of one
    // second.
    const QStringList command = autostartCommand(*m_programs, 1);
    QCOMPARE(command.value(0), m_programs->tool("lumiframe-idle"));
    QProcess* idle = m_desktop->client(command.first(), command.mid(1));
    if (inhibited) {
        QTest::qWait(4000);
        QCOMPARE(idle->state(), QProcess::Running);
        QVERIFY(!m_desktop->covered(kGreen));
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop->covered(kGreen), 20000);
    QVERIFY(m_desktop->send("type x"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_desktop->covered(kGreen), 10000);
}

void TestCompositors::xPopupEndsIt_data()
{
    QTest::addColumn<QString>("compositor");
    QTest::addColumn<QString>("password");
    for (const char* compositor : {"KWin", "mutter"}) {
        QTest::addRow("%s", compositor) << compositor << QString();
        QTest::addRow("%s, a password: the desktop's lock first", compositor) << compositor << "tulip";
    }
}

void TestCompositors::xPopupEndsIt()
{
    QFETCH(QString, password);
    START_DESKTOP(true);
    TestLock lock(*m_desktop, *m_programs);
    QVERIFY(lock.ready());
    QProcessEnvironment x;
    x.insert("DISPLAY", m_desktop->xDisplay());
    if (!m_desktop->xAuthority().isEmpty())
        x.insert("XAUTHORITY", m_desktop->xAuthority());
    QProcess* engine = startEngine(password, x);
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop->covered(kGreen), 20000);

    // An X program's menu or tooltip (an override-redirect window, which the
    // compositor shows above every surface) maps while it runs.
    x.insert("QT_QPA_PLATFORM", "xcb");
    QProcess* popup = m_desktop->client(m_programs->tool("wlbeneath"), {"popup"}, x);
    QVERIFY(popup->waitForReadyRead(20000));
    // Nothing shows above a screen saver that still runs: it ends, with a
    // password once the desktop's lock is up.
    QVERIFY(ends(engine));
    QCOMPARE(engine->exitCode(), 0);
    QTRY_COMPARE(lock.asked(), !password.isEmpty());
}

// An override-redirect X window that shows nothing (input only, as mutter's
// own X side maps over all its outputs when it is up, which can be after the
// screen saver started) does not end the screen saver. On mutter, whose X
// server the test may open as root.
void TestCompositors::xInputOnlyWindowEndsNothing_data()
{
    QTest::addColumn<QString>("compositor");
    QTest::newRow("mutter") << "mutter";
}

void TestCompositors::xInputOnlyWindowEndsNothing()
{
    START_DESKTOP(true);
    QProcessEnvironment x;
    x.insert("DISPLAY", m_desktop->xDisplay());
    if (!m_desktop->xAuthority().isEmpty())
        x.insert("XAUTHORITY", m_desktop->xAuthority());
    QProcess* engine = startEngine(QString(), x);
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop->covered(kGreen), 20000);

    // The X server's authority file, for this connection only.
    const QByteArray authority = qgetenv("XAUTHORITY");
    if (!m_desktop->xAuthority().isEmpty())
        qputenv("XAUTHORITY", m_desktop->xAuthority().toLocal8Bit());
    Display* d = XOpenDisplay(m_desktop->xDisplay().toLocal8Bit().constData());
    if (authority.isNull())
        qunsetenv("XAUTHORITY");
    else
        qputenv("XAUTHORITY", authority);
    QVERIFY(d);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window window = XCreateWindow(d, DefaultRootWindow(d), 0, 0, kWidth, kHeight, 0, 0, InputOnly,
                                        CopyFromParent, CWOverrideRedirect, &attributes);
    XMapWindow(d, window);
    XSync(d, False);
    QTest::qWait(3000);
    const bool running = engine->state() == QProcess::Running;
    XCloseDisplay(d);
    QVERIFY(running);
    QVERIFY(m_desktop->covered(kGreen));
}

void TestCompositors::builderIsAnOrdinaryWindow_data() { compositors(); }

void TestCompositors::builderIsAnOrdinaryWindow()
{
    START_DESKTOP();
    QProcessEnvironment env;
    env.insert("QT_QPA_PLATFORM", "wayland");
    m_desktop->client(m_programs->builder, {}, env);
    // Its first page, then the next one after Alt+N.
    const QImage empty = m_desktop->shot();
    QImage first;
    QTRY_VERIFY_WITH_TIMEOUT((first = m_desktop->shot()) != empty, 20000);
    QTest::qWait(1500);
    first = m_desktop->shot();
    QVERIFY(m_desktop->send("alt n"));
    QTRY_VERIFY(m_desktop->shot() != first);
}

QTEST_GUILESS_MAIN(TestCompositors)
#include "tst_compositors.moc"
