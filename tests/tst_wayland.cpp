// The real engine and builder on a Wayland session of the test's own: a
// headless sway with two outputs, a user's ordinary window beneath (which
// logs every key and click it receives), and one virtual keyboard and
// pointer of the test's own. What the user sees is taken with grim.
//
// sway refuses to run as root: as root, the compositor and every client run
// as the unprivileged user nobody, from copies of the programs it can read.
#include "desktopsession.h"
#include "password.h"
#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace
{

const QColor kGreen(0, 255, 0);

// A headless sway with outputs HEADLESS-1 (800x600 at 0,0) and HEADLESS-2
// (640x480 at 800,0).
class Session
{
public:
    ~Session() { stop(); }

    bool start(bool xwayland)
    {
        if (QStandardPaths::findExecutable("sway").isEmpty() ||
            QStandardPaths::findExecutable("grim").isEmpty()) {
            m_problem = "sway or grim is not installed";
            return false;
        }
        m_runtime = std::make_unique<QTemporaryDir>();
        m_home = m_runtime->path() + "/home";
        m_shots = m_runtime->path() + "/shots";
        QDir().mkpath(m_home);
        QDir().mkpath(m_shots);
        QFile config(m_runtime->path() + "/config");
        config.open(QIODevice::WriteOnly);
        config.write(xwayland ? "xwayland force\n" : "xwayland disable\n");
        config.write("output HEADLESS-1 resolution 800x600 position 0 0\n"
                     "default_border none\n"
                     "focus_follows_mouse no\n"
                     "seat * hide_cursor 0\n");
        config.close();
        chmod(qPrintable(m_runtime->path()), 0700);
        handOver(m_runtime->path());

        m_env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK", "QT_QPA_PLATFORM",
                                 "QT_WAYLAND_USE_BYPASSWINDOWMANAGERHINT", "XAUTHORITY",
                                 "DBUS_SESSION_BUS_ADDRESS"})
            m_env.remove(name);
        m_env.insert("XDG_RUNTIME_DIR", m_runtime->path());
        m_env.insert("HOME", m_home);
        m_env.insert("XDG_CONFIG_HOME", m_home + "/.config");
        m_env.insert("XDG_CACHE_HOME", m_home + "/.cache");
        QProcessEnvironment swayEnv = m_env;
        swayEnv.insert("WLR_BACKENDS", "headless");
        swayEnv.insert("WLR_RENDERER", "pixman");
        swayEnv.insert("WLR_LIBINPUT_NO_DEVICES", "1");
        m_sway.setProcessEnvironment(swayEnv);
        m_sway.setProcessChannelMode(QProcess::MergedChannels);
        startAs(m_sway, "sway", {"-c", m_runtime->path() + "/config"});
        QElapsedTimer waited;
        waited.start();
        QString socket;
        while (waited.elapsed() < 20000 && m_sway.state() == QProcess::Running) {
            const QStringList found =
                QDir(m_runtime->path()).entryList({"wayland-*"}, QDir::System);
            const QStringList ipc = QDir(m_runtime->path()).entryList({"sway-ipc.*"}, QDir::System);
            for (const QString& name : found) {
                if (!name.endsWith(".lock"))
                    socket = name;
            }
            if (!socket.isEmpty() && !ipc.isEmpty()) {
                m_env.insert("SWAYSOCK", m_runtime->path() + "/" + ipc.first());
                break;
            }
            QTest::qWait(50);
        }
        if (socket.isEmpty() || !m_env.contains("SWAYSOCK")) {
            m_sway.waitForFinished(2000);
            m_problem =
                "sway did not start: " + QString::fromLocal8Bit(m_sway.readAll()).right(400);
            return false;
        }
        m_env.insert("WAYLAND_DISPLAY", socket);
        if (!swaymsg({"create_output"}) ||
            !swaymsg({"output", "HEADLESS-2", "resolution", "640x480", "position", "800", "0"})) {
            m_problem = "sway made no second output";
            return false;
        }
        if (xwayland) {
            // The X server sway started, as its programs see it.
            const QString file = m_runtime->path() + "/display";
            swaymsg({"exec", "echo $DISPLAY > " + file});
            QElapsedTimer told;
            told.start();
            while (QFile(file).size() < 2 && told.elapsed() < 10000)
                QTest::qWait(50);
            QFile read(file);
            read.open(QIODevice::ReadOnly);
            m_env.insert("DISPLAY", QString::fromLocal8Bit(read.readAll()).trimmed());
        }
        return true;
    }

    void stop()
    {
        endClients(m_clients);
        endProcess(m_sway);
    }

    QString problem() const { return m_problem; }
    QString home() const { return m_home; }
    QProcessEnvironment environment() const { return m_env; }

    // Starts a client of the session as its user; the session owns it.
    QProcess* client(const QString& program, const QStringList& arguments,
                     const QProcessEnvironment& extra = {})
    {
        return startClient(m_clients, m_env, program, arguments, extra);
    }

    bool swaymsg(const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(m_env);
        startAs(process, "swaymsg", arguments);
        return process.waitForFinished(10000) && process.exitCode() == 0;
    }

    // The output's picture as the user sees it, the cursor drawn in.
    QImage shot(const QString& output)
    {
        const QString file = m_shots + "/" + output + ".png";
        QFile::remove(file);
        QProcess grim;
        grim.setProcessEnvironment(m_env);
        startAs(grim, "grim", {"-c", "-o", output, file});
        if (!grim.waitForFinished(10000) || grim.exitCode() != 0)
            return {};
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }

    // Whether the whole output shows `colour` (a grid of points, and its
    // corners and centre, where a cursor or a prompt would be).
    bool covered(const QString& output, const QColor& colour)
    {
        const QImage image = shot(output);
        if (image.isNull())
            return false;
        for (int y = 0; y < image.height(); y += 16) {
            for (int x = 0; x < image.width(); x += 16) {
                if (!near(image.pixel(x, y), colour, 8))
                    return false;
            }
        }
        return true;
    }

private:
    std::unique_ptr<QTemporaryDir> m_runtime;
    QString m_home;
    QString m_shots;
    QProcess m_sway;
    QProcessEnvironment m_env;
    QList<QProcess*> m_clients;
    QString m_problem;
};

} // namespace

class TestWayland : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void coversEveryOutputAndEndsOnInput_data();
    void coversEveryOutputAndEndsOnInput();
    void passwordReachesThePromptAlone();
    void newWindowsAndKeyboardsGetNoKeys();
    void outputAddedIsCovered();
    void swayidleStartsIt_data();
    void swayidleStartsIt();
    void builderIsAnOrdinaryWindow();

private:
    // Writes the store (green, a password if given) where the session's user
    // reads it, and starts the engine.
    QProcess* startEngine(const QString& password = QString());
    bool startSession(bool xwayland);

    std::unique_ptr<Programs> m_programs;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<TestStore> m_store;
};

void TestWayland::init()
{
    if (!m_programs)
        m_programs = std::make_unique<Programs>(QStringList{WLINPUT, WLBENEATH, LUMIFRAME_IDLE, WLINHIBIT});
    m_session = std::make_unique<Session>();
    m_store = std::make_unique<TestStore>();
}

void TestWayland::cleanup()
{
    m_session.reset();
    m_store.reset();
}

bool TestWayland::startSession(bool xwayland)
{
    if (m_session->start(xwayland))
        return true;
    qWarning("%s", qPrintable(m_session->problem()));
    return false;
}

QProcess* TestWayland::startEngine(const QString& password)
{
    writeSessionStore(*m_store, m_session->home(), password);
    return m_session->client(m_programs->engine, {"/s"});
}

#define START_SESSION(xwayland)                                                                    \
    do {                                                                                           \
        if (!startSession(xwayland))                                                               \
            QSKIP("no headless Wayland session here (sway)");                                      \
    } while (false)

void TestWayland::coversEveryOutputAndEndsOnInput_data()
{
    QTest::addColumn<bool>("xwayland");
    QTest::addColumn<QStringList>("ending");
    QTest::newRow("a key") << false << QStringList{"type x"};
    // Released a moment later, as a hand does: the release is the screen
    // saver's too.
    QTest::newRow("a key held a moment") << false << QStringList{"down x", "wait", "up x"};
    QTest::newRow("a click") << false << QStringList{"click"};
    QTest::newRow("a move of 30 px") << false << QStringList{"by 30 0"};
    QTest::newRow("a key, with XWayland") << true << QStringList{"type x"};
    QTest::newRow("a click, with XWayland") << true << QStringList{"click"};
}

void TestWayland::coversEveryOutputAndEndsOnInput()
{
    QFETCH(bool, xwayland);
    QFETCH(QStringList, ending);
    START_SESSION(xwayland);
    Beneath beneath(*m_session, *m_programs);
    QTRY_VERIFY_WITH_TIMEOUT(beneath.shown(), 20000);
    Input input(*m_session, *m_programs);
    QVERIFY(input.ready());
    // The pointer over the window beneath, which has the focus.
    QVERIFY(input.send("move 200 150"));
    QTest::qWait(300);

    QProcess* engine = startEngine();
    QTRY_VERIFY_WITH_TIMEOUT(m_session->covered("HEADLESS-1", kGreen), 20000);
    QVERIFY(m_session->covered("HEADLESS-2", kGreen));
    // A small move is no ending input, nor does it bring the cursor back.
    QVERIFY(input.send("by 4 3"));
    QTest::qWait(300);
    QCOMPARE(engine->state(), QProcess::Running);
    QVERIFY(m_session->covered("HEADLESS-1", kGreen));

    for (const QString& command : ending) {
        if (command == "wait")
            QTest::qWait(200);
        else
            QVERIFY(input.send(command));
    }
    QVERIFY(engine->state() == QProcess::NotRunning || engine->waitForFinished(10000));
    QCOMPARE(engine->exitCode(), 0);
    QTRY_VERIFY(!m_session->covered("HEADLESS-1", kGreen));
    QTest::qWait(200);
    QCOMPARE(beneath.input(), QStringList());
}

void TestWayland::passwordReachesThePromptAlone()
{
    START_SESSION(false);
    Beneath beneath(*m_session, *m_programs);
    QTRY_VERIFY_WITH_TIMEOUT(beneath.shown(), 20000);
    Input input(*m_session, *m_programs);
    QVERIFY(input.ready());
    QVERIFY(input.send("move 200 150"));
    QProcess* engine = startEngine("tulip");
    QTRY_VERIFY_WITH_TIMEOUT(m_session->covered("HEADLESS-1", kGreen), 20000);

    // A key brings the prompt, centred on the first output.
    QVERIFY(input.send("key x"));
    QTRY_VERIFY(!near(m_session->shot("HEADLESS-1").pixel(400, 300), kGreen, 8));
    QVERIFY(m_session->covered("HEADLESS-2", kGreen));
    // A wrong password and Return: the prompt goes, the screen saver stays.
    QVERIFY(input.send("type rose"));
    QVERIFY(input.send("key Return"));
    QTRY_VERIFY(m_session->covered("HEADLESS-1", kGreen));
    QTest::qWait(300);
    QCOMPARE(engine->state(), QProcess::Running);

    // The right one: the next input ends it.
    QVERIFY(input.send("key x"));
    QTRY_VERIFY(!near(m_session->shot("HEADLESS-1").pixel(400, 300), kGreen, 8));
    QVERIFY(input.send("type tulip"));
    QTRY_VERIFY(m_session->covered("HEADLESS-1", kGreen));
    for (int tries = 0; tries < 20 && engine->state() == QProcess::Running; ++tries) {
        QVERIFY(input.send("click"));
        engine->waitForFinished(500);
    }
    QCOMPARE(engine->state(), QProcess::NotRunning);
    QCOMPARE(engine->exitCode(), 0);
    QTest::qWait(200);
    QCOMPARE(beneath.input(), QStringList());
}

void TestWayland::newWindowsAndKeyboardsGetNoKeys()
{
    START_SESSION(false);
    Beneath beneath(*m_session, *m_programs);
    QTRY_VERIFY_WITH_TIMEOUT(beneath.shown(), 20000);
    Input input(*m_session, *m_programs);
    QVERIFY(input.ready());
    QProcess* engine = startEngine("tulip");
    QTRY_VERIFY_WITH_TIMEOUT(m_session->covered("HEADLESS-1", kGreen), 20000);

    // A window that opens while it runs (a chat, a notification) gets no focus.
    Beneath opened(*m_session, *m_programs);
    QTRY_VERIFY_WITH_TIMEOUT(opened.shown(), 20000);
    QTest::qWait(500);
    QVERIFY(m_session->covered("HEADLESS-1", kGreen));
    // A keyboard plugged in while it runs: its keys too are the screen
    // saver's (they bring the prompt and land in it).
    if (!QStandardPaths::findExecutable("wtype").isEmpty()) {
        QProcess* plugged = m_session->client("wtype", {"abc"});
        QVERIFY(plugged->waitForFinished(10000));
    } else {
        qWarning("wtype is not installed: a keyboard plugged in while it runs is not tried");
        QVERIFY(input.send("type abc"));
    }
    QTRY_VERIFY(!near(m_session->shot("HEADLESS-1").pixel(400, 300), kGreen, 8));
    QVERIFY(input.send("key Return")); // not the password
    QTRY_VERIFY(m_session->covered("HEADLESS-1", kGreen));
    QCOMPARE(engine->state(), QProcess::Running);
    QTest::qWait(200);
    QCOMPARE(beneath.input(), QStringList());
    QCOMPARE(opened.input(), QStringList());
}

void TestWayland::outputAddedIsCovered()
{
    START_SESSION(false);
    Input input(*m_session, *m_programs);
    QVERIFY(input.ready());
    QProcess* engine = startEngine();
    QTRY_VERIFY_WITH_TIMEOUT(m_session->covered("HEADLESS-2", kGreen), 20000);
    QVERIFY(m_session->swaymsg({"create_output"}));
    QVERIFY(m_session->swaymsg(
        {"output", "HEADLESS-3", "resolution", "320x240", "position", "0", "600"}));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->covered("HEADLESS-3", kGreen), 10000);
    QVERIFY(m_session->covered("HEADLESS-1", kGreen));
    QCOMPARE(engine->state(), QProcess::Running);
    QVERIFY(input.send("type x"));
    QVERIFY(engine->waitForFinished(10000));
}

void TestWayland::swayidleStartsIt_data()
{
    QTest::addColumn<bool>("inhibited");
    QTest::newRow("idle") << false;
    QTest::newRow("an idle inhibitor held (a video playing)") << true;
}

void TestWayland::swayidleStartsIt()
{
    QFETCH(bool, inhibited);
    if (QStandardPaths::findExecutable("swayidle").isEmpty())
        QSKIP("swayidle is not installed");
    START_SESSION(false);
    Input input(*m_session, *m_programs);
    QVERIFY(input.ready());
    startEngine()->kill(); // only its store
    if (inhibited) {
        QProcess* player = m_session->client(m_programs->tool("wlinhibit"), {});
        QVERIFY(player->waitForReadyRead(10000));
        QCOMPARE(player->readLine().trimmed(), QByteArray("inhibiting"));
    }
    // The autostart entry the README points to, with an idle time of one
    // second: on sway it watches through swayidle.
    const QStringList command = autostartCommand(*m_programs, 1);
    QCOMPARE(command.value(0), m_programs->tool("lumiframe-idle"));
    m_session->client(command.first(), command.mid(1));
    if (inhibited) {
        QTest::qWait(4000);
        QVERIFY(!m_session->covered("HEADLESS-1", kGreen));
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_session->covered("HEADLESS-1", kGreen), 20000);
    QVERIFY(m_session->covered("HEADLESS-2", kGreen));
    QVERIFY(input.send("type x"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_session->covered("HEADLESS-1", kGreen), 10000);
}

void TestWayland::builderIsAnOrdinaryWindow()
{
    START_SESSION(false);
    Input input(*m_session, *m_programs);
    QVERIFY(input.ready());
    QProcessEnvironment env;
    env.insert("QT_QPA_PLATFORM", "wayland");
    m_session->client(m_programs->builder, {}, env);
    // Its first page, then the next one after Alt+N.
    const QImage empty = m_session->shot("HEADLESS-1");
    QImage first;
    QTRY_VERIFY_WITH_TIMEOUT((first = m_session->shot("HEADLESS-1")) != empty, 20000);
    QTest::qWait(1000);
    first = m_session->shot("HEADLESS-1");
    QVERIFY(input.send("alt n"));
    QTRY_VERIFY(m_session->shot("HEADLESS-1") != first);
}

QTEST_GUILESS_MAIN(TestWayland)
#include "tst_wayland.moc"
