// The engine's start-up, run modes, input watch and password prompt.
#include "copyright.h"
#include "engineparts.h"
#include "frmscreensaver.h"
#include "frmscreensaverpassword.h"
#include "opendialog.h"
#include "password.h"
#include "passworddigesttool.h"
#include "pictures/picturebox.h"
#include "saverfixture.h"
#include "settingsstore.h"
#include "singleinstance.h"
#include "testsupport.h"
#include "timer.h"
#include "uiservice.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sodium.h>
#include <sys/file.h>

#include <functional>
#include <memory>
#include <sstream>

namespace {

// Tests compare these two texts whole with the recorded message, so changing even one character of
// the wording in the engine fails them.
const QString kNothingToDo = "You have not given the Screen Saver anything to do!";
const QString kUseBuilder = "Please Use Screen Saver Lumiframe To Build Your Screen Saver";

// Writes the flag and the digest together. WriteSetting is given no store, so callers make their
// TestStore or Saver first. Tests that need a value which is not a plain digest write the two keys
// themselves.
void writePassword(const QString& password)
{
    WriteSetting("Data", "Password", "True");
    WriteSetting("Data", "PasswordValue", PasswordDigest(password));
}

// A colour screen saver in a store of its own, with an optional password,
// and the engine window over it.
struct Saver : SaverFixture {
    // A null password, the default, leaves both password keys unwritten. The test is isNull, not
    // isEmpty, so an empty but non-null text would still store a digest. The settings are written
    // here, before run, so a test can still change the store between making the Saver and running
    // it.
    explicit Saver(const QString& password = QString(), const QString& colour = "255")
    {
        store.writeColourSaver({{"BackgroundColor", colour}});
        if (!password.isNull())
            writePassword(password);
    }
};

// Runs `action` on the prompt once it is open.
void whenPromptOpens(std::function<void(frmScreenSaverPassWord*)> action)
{
    // Must be called before the input that opens the prompt, because the timer fires at the next
    // turn of the event loop. The action is captured by value since this function returns before
    // then. Locals that the action itself holds by reference must outlive the prompt, which is why
    // callers wait with untilAnswered. A QVERIFY in here records a failure but leaves only the
    // lambda, not the test.
    QTimer::singleShot(0, [action] {
        auto* prompt = openDialog<frmScreenSaverPassWord>();
        QVERIFY(prompt);
        action(prompt);
    });
}

// Delivers the move straight to the form, so it has been handled when this returns and the real
// pointer stays where it is. No button is given, so the form sees plain movement rather than a
// drag.
void moveMouse(frmScreenSaver& form, int x, int y)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), form.mapToGlobal(QPointF(x, y)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &move);
}

} // namespace

// The class has no fields, so no test hands state to the next through it; each builds what it
// needs as locals. Qt Test calls the private slots in the order declared, and a slot ending in
// _data supplies the rows for the slot of the same name.
class TestEngine : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
    void configureMode_data();
    void configureMode();
    void secondInstanceEnds();
    void sharedFolderNeverHoldsTheLock();
    void noMarkerRefusesToRun();
    void colourCoversScreen();
    void cursorHiddenWhileRunning();
    void mouseThreshold_data();
    void mouseThreshold();
    void keysAndClicksEnd_data();
    void keysAndClicksEnd();
    void passwordRightThenNextInputEnds();
    void passwordCancelledKeepsRunning();
    void passwordRemovedMeanwhileAccepts();
    void passwordTrueWithEmptyHoldEndsAtOnce();
    void holdThatCountsAsNoPassword_data();
    void holdThatCountsAsNoPassword();
    void promptRereadsTheStore_data();
    void promptRereadsTheStore();
    void promptClosingCharacters_data();
    void promptClosingCharacters();
    void promptTimesOut();
    void passwordsAtMostAFewHundredCharacters();
    void promptChecksOffTheWindowsThread();
    void returnWaitsForTheCheck_data();
    void returnWaitsForTheCheck();
    void externalCloseAsksForPassword();
};

// The rows show that the letter's case does not matter, that a dash serves as well as a slash, and
// that a run switch wins when a configure switch stands beside it.
void TestEngine::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("runs");
    QTest::newRow("empty") << QStringList{} << false;
    QTest::newRow("preview") << QStringList{"/p", "1234"} << false;
    QTest::newRow("password change") << QStringList{"/a", "1234"} << false;
    QTest::newRow("upper-case run") << QStringList{"/S"} << true;
    QTest::newRow("dash run") << QStringList{"-s"} << true;
    QTest::newRow("configure and run") << QStringList{"/c", "/s"} << true;
}

// One flag covers both the result of the start and the visible window, so the two may not
// disagree. The message check holds for the refused rows too: those starts end silently.
void TestEngine::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, runs);
    Saver saver;
    QCOMPARE(saver.run(arguments), runs);
    QCOMPARE(saver.form.isVisible(), runs);
    QVERIFY(saver.ui.messages.isEmpty());
}

void TestEngine::configureMode_data()
{
    // The folders in angle brackets are made only when the test runs, so the rows name them by
    // placeholder and the test swaps in the real path.
    QTest::addColumn<QString>("location"); // "<builder>" is a folder holding the builder
    QTest::addColumn<bool>("starts");
    QTest::newRow("builder's folder") << "<builder>" << true;
    QTest::newRow("not stored") << QString() << false;
    QTest::newRow("relative") << "bin" << false;
    QTest::newRow("missing folder") << "/nonexistent/lumiframe" << false;
    QTest::newRow("folder without the builder") << "<empty>" << false;
}

void TestEngine::configureMode()
{
    QFETCH(QString, location);
    QFETCH(bool, starts);
    TestStore store;
    const QString builderDir = makeFolder(store.folder(), "install");
    const QString emptyDir = makeFolder(store.folder(), "empty");
    const QString witness = store.folder() + "/started";
    // A stand-in builder that leaves a mark, so the test sees it was started.
    QFile builder(builderDir + "/Screen Saver Lumiframe");
    // The script has to be closed before it is started: closing flushes its text, and Linux
    // refuses to execute a file that is still open for writing. It also needs the execute bit. The
    // shell creates the witness file for the redirection, and the test looks only at whether that
    // file exists.
    QVERIFY(builder.open(QIODevice::WriteOnly));
    builder.write(QString("#!/bin/sh\npwd > '%1'\n").arg(witness).toUtf8());
    builder.close();
    builder.setPermissions(builder.permissions() | QFileDevice::ExeOwner);
    if (location == "<builder>")
        location = builderDir;
    else if (location == "<empty>")
        location = emptyDir;
    // The "not stored" row holds a null text, so the key is left out altogether instead of being
    // written without a value.
    if (!location.isNull())
        WriteSetting("Installation", "Location", location);

    // The current folder belongs to the whole process, so it is noted here and put back after the
    // form has loaded, to keep later tests from starting in another folder.
    const QString before = QDir::currentPath();
    RecordingUiService ui;
    frmScreenSaver form(ui);
    // The switch may carry a value after a colon. Form_Load returns false even when the builder
    // starts, because configuring never runs the saver in this process.
    QVERIFY(!form.Form_Load({"/c:1234"}));
    QVERIFY(!form.isVisible());
    QDir::setCurrent(before);
    if (starts) {
        QVERIFY(ui.messages.isEmpty());
        // The builder is a process of its own that may come up after Form_Load has returned, so
        // its mark is polled for instead of checked once.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(witness), 10000);
    } else {
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].text, kUseBuilder);
        QCOMPARE(ui.messages[0].title, QString("Error"));
    }
}

void TestEngine::secondInstanceEnds()
{
    TestStore store;
    store.writeColourSaver({{"BackgroundColor", "255"}});
    // Takes the same name as the engine and stays alive through both rounds. The store is
    // complete, so without the lock "/s" would run, and "/c" would show the message of
    // configureMode's "not stored" row. A silent refusal of both therefore comes from the lock.
    SingleInstance first("Lumifram");
    QVERIFY(first.isFirst());
    for (const char* mode : {"/s", "/c"}) {
        RecordingUiService ui;
        frmScreenSaver form(ui);
        QVERIFY(!form.Form_Load({QString(mode)}));
        QVERIFY(!form.isVisible());
        QVERIFY(ui.messages.isEmpty());
    }
}

// Without a runtime folder of the user's own, the one-instance lock is not
// taken in the shared temporary folder, where another user could hold it
// first and keep every start from running.
void TestEngine::sharedFolderNeverHoldsTheLock()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tmp = qgetenv("TMPDIR");
    QTemporaryDir shared;
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(shared.path()));
    // The toolkit's own fallback is taken (here a file, not a folder), and
    // another user holds the lock of the shared folder.
    QFile taken(shared.filePath("runtime-" + qEnvironmentVariable("USER", "root")));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    QFile other(shared.filePath("Lumifram.instance"));
    QVERIFY(other.open(QIODevice::ReadWrite));
    // A flock lock belongs to the open file, not to the process, so this handle can stand for
    // another user's program within the same test. LOCK_NB makes a lock that is already held fail
    // at once instead of waiting.
    QCOMPARE(::flock(other.handle(), LOCK_EX | LOCK_NB), 0);
    {
        // The second object is made while the first is still alive, which is what makes it second.
        // The block ends both before the environment is put back.
        SingleInstance first("Lumifram");
        QVERIFY(first.isFirst());
        SingleInstance second("Lumifram"); // one instance all the same
        QVERIFY(!second.isFirst());
    }
    qputenv("XDG_RUNTIME_DIR", runtime);
    if (tmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmp);
}

void TestEngine::noMarkerRefusesToRun()
{
    TestStore store;
    // These settings describe a full colour saver, and only the marker is left out, so the refusal
    // cannot be due to a missing background.
    store.writeData({{"Background", "Color"}, {"BackgroundColor", "255"}});
    RecordingUiService ui;
    frmScreenSaver form(ui);
    QVERIFY(!form.Form_Load({"/s"}));
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].text, kNothingToDo);
    QCOMPARE(ui.messages[0].title, QString("Error"));
    QVERIFY(!QGuiApplication::overrideCursor()); // the cursor was never hidden
}

void TestEngine::colourCoversScreen()
{
    // The colour is not symmetric: were the red and blue bytes taken in the wrong order, the
    // window would come out red and the pixel checks would fail.
    Saver saver(QString(), "16711680"); // blue: 65536 * 255
    frmScreenSaver& form = saver.form;
    QVERIFY(saver.run());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(form.geometry(), screen);
    QCOMPARE(form.ClientSize(), screen.size());
    QCOMPARE(form.ScreenSize(), screen.size());
    // Renders the window itself, not the screen. The points come from the image's own size, which
    // can differ from the window's on a scaled display. Two opposite corners and the centre catch
    // a fill that stops short.
    const QImage shot = form.grab().toImage();
    for (const QPoint p : {QPoint(0, 0), QPoint(shot.width() / 2, shot.height() / 2),
                           QPoint(shot.width() - 1, shot.height() - 1)})
        QCOMPARE(shot.pixelColor(p), QColor(Qt::blue));
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
}

void TestEngine::cursorHiddenWhileRunning()
{
    Saver saver;
    frmScreenSaver& form = saver.form;
    QVERIFY(saver.run());
    // Override cursors form a stack for the whole application, and the pointer is null only when
    // the stack is empty. The last check therefore also fails if the cursor was hidden twice and
    // restored once.
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    QTest::keyClick(&form, Qt::Key_A);
    QVERIFY(form.isUnloaded());
    QVERIFY(!QGuiApplication::overrideCursor());
}

// Distance is measured from the anchor, on each axis by itself, and must exceed 10. From (100,100)
// to (110,95) is 10 and 5, which ends nothing although the straight line is over 11. Steps of 4
// pixels end it at the third, 12 from the anchor. A position of (0,0) counts as no anchor yet, so
// the following (300,300) merely sets one.
void TestEngine::mouseThreshold_data()
{
    QTest::addColumn<QVector<QPoint>>("moves");
    QTest::addColumn<bool>("ends");
    QTest::newRow("first move only anchors") << QVector<QPoint>{{700, 500}} << false;
    QTest::newRow("exactly 10 on one axis") << QVector<QPoint>{{100, 100}, {110, 95}} << false;
    QTest::newRow("11 pixels") << QVector<QPoint>{{100, 100}, {111, 100}} << true;
    QTest::newRow("11 pixels upwards") << QVector<QPoint>{{100, 100}, {100, 89}} << true;
    QTest::newRow("small moves add up")
        << QVector<QPoint>{{100, 100}, {104, 100}, {108, 100}, {112, 100}} << true;
    QTest::newRow("anchor at origin is none") << QVector<QPoint>{{0, 0}, {300, 300}} << false;
}

void TestEngine::mouseThreshold()
{
    QFETCH(QVector<QPoint>, moves);
    QFETCH(bool, ends);
    Saver saver;
    frmScreenSaver& form = saver.form;
    QVERIFY(saver.run());
    for (const QPoint p : moves)
        moveMouse(form, p.x(), p.y());
    QCOMPARE(form.isUnloaded(), ends);
}

void TestEngine::keysAndClicksEnd_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("key") << "key";
    QTest::newRow("click on the window") << "click";
    QTest::newRow("click on the centred picture") << "background";
}

void TestEngine::keysAndClicksEnd()
{
    QFETCH(QString, input);
    Saver saver;
    frmScreenSaver& form = saver.form;
    QVERIFY(saver.run());
    QSignalSpy unloaded(&form, &frmScreenSaver::unloaded);
    if (input == "key") {
        QTest::keyClick(&form, Qt::Key_Space);
    } else if (input == "click") {
        QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(10, 10));
    } else {
        // This saver has a plain colour, so the picture is shown by hand to receive the click. The
        // click goes to the child control, and the form has to end all the same.
        auto* picture = engineControl<PictureBox>(form, "bmpBackground");
        picture->show();
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(3, 3));
    }
    QVERIFY(form.isUnloaded());
    // A click is a press and a release, and a key click likewise, so an engine that reacted to
    // both would announce its end twice.
    QCOMPARE(unloaded.count(), 1);
}

void TestEngine::passwordRightThenNextInputEnds()
{
    Saver saver("Moon");
    frmScreenSaver& form = saver.form;
    QVERIFY(saver.run());

    bool promptSeen = false;
    whenPromptOpens([&](frmScreenSaverPassWord* prompt) {
        promptSeen = true;
        // Any letter case; accepted at the last character, without Enter.
        QTest::keyClicks(prompt->txtPassword, "mOOn");
        // Checked off the window's thread: accepted a moment later (and the
        // prompt, answered, goes).
        const QPointer<frmScreenSaverPassWord> answered(prompt);
        QTRY_VERIFY(!answered || !answered->isVisible());
    });
    QTest::keyClick(&form, Qt::Key_X);
    QVERIFY(untilAnswered<frmScreenSaverPassWord>());
    QVERIFY(promptSeen);
    // The right password only lifts the lock. The form keeps running until further input arrives,
    // which then finds no password to ask for.
    QVERIFY(!form.isUnloaded());
    QTest::keyClick(&form, Qt::Key_X); // the next input ends it
    QVERIFY(form.isUnloaded());
}

void TestEngine::passwordCancelledKeepsRunning()
{
    Saver saver("Moon");
    // A floating picture, moving.
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString picture = saver.store.folder() + "/float.bmp";
    QVERIFY(image.save(picture));
    saver.store.writeData({{"Foreground", "Image"}, {"ForegroundImageFileName", picture},
                           {"ForegroundVaporTrail", "False"}, {"ImageSpeed", "50"}, {"ImageStep", "5"}});
    frmScreenSaver& form = saver.form;
    QVERIFY(saver.run());
    // Pictures are still pending after the start, so the bounce step must wait until they are
    // loaded; otherwise there might be no floating picture to look at.
    QTRY_VERIFY(!form.PicturesPending());
    tick(form, "TimerBounce");
    auto* floating = engineControl<PictureBox>(form, "bmpFloat");
    QVERIFY(!floating->isHidden()); // the floating picture is on screen

    // Only sets the anchor at (200,200). The later move to (220,200) is 20 pixels away and opens
    // the prompt.
    moveMouse(form, 200, 200);
    whenPromptOpens([](frmScreenSaverPassWord* prompt) {
        QTest::keyClicks(prompt->txtPassword, "Sun");
        // The answer arrives after the keys have been handled. Looking at the prompt before the
        // check is over would pass even if a wrong text closed it.
        QTRY_VERIFY(!prompt->Checking());
        QVERIFY(prompt->isVisible()); // a wrong text does not close it
        QTest::keyClick(prompt->txtPassword, Qt::Key_Escape);
    });
    moveMouse(form, 220, 200);
    QVERIFY(untilAnswered<frmScreenSaverPassWord>());
    QVERIFY(!form.isUnloaded());
    QVERIFY(engineTimer(form, "TimerBounce")->Enabled());
    QVERIFY(!floating->isHidden());
    // The move that opened the prompt is the new anchor: 9 pixels on from it
    // end nothing.
    moveMouse(form, 229, 200);
    QVERIFY(!openDialog<frmScreenSaverPassWord>());

    // The next move beyond the threshold asks again.
    bool askedAgain = false;
    whenPromptOpens([&](frmScreenSaverPassWord* prompt) {
        askedAgain = true;
        QTest::keyClick(prompt->txtPassword, Qt::Key_Backspace);
    });
    // The anchor is still (220,200), so this is 12 pixels away and asks. Had the move to 229
    // become the anchor, the distance would be just 3 and no prompt would open.
    moveMouse(form, 232, 200);
    QVERIFY(untilAnswered<frmScreenSaverPassWord>());
    QVERIFY(askedAgain);
    QVERIFY(!form.isUnloaded());
}

void TestEngine::passwordRemovedMeanwhileAccepts()
{
    Saver saver("Moon");
    frmScreenSaver& form = saver.form;
    // The start has to come before the two writes, so that the form has already taken up the
    // password and only the prompt meets the changed store.
    QVERIFY(saver.run());
    // The builder has meanwhile removed the password: it stores one blank.
    WriteSetting("Data", "Password", "False");
    WriteSetting("Data", "PasswordValue", " ");
    whenPromptOpens([](frmScreenSaverPassWord* prompt) {
        // Made before typing, because the key may close the prompt. There is no polling here: with
        // the password removed no digest has to be worked out, so the answer is there as soon as
        // the key is handled.
        const QPointer<frmScreenSaverPassWord> answered(prompt);
        QTest::keyClicks(prompt->txtPassword, "q");
        QVERIFY(!answered || !answered->isVisible());
    });
    QTest::keyClick(&form, Qt::Key_X);
    QVERIFY(untilAnswered<frmScreenSaverPassWord>());
    QTest::keyClick(&form, Qt::Key_X);
    QVERIFY(form.isUnloaded());
}

void TestEngine::passwordTrueWithEmptyHoldEndsAtOnce()
{
    Saver saver;
    frmScreenSaver& form = saver.form;
    WriteSetting("Data", "Password", "True");
    WriteSetting("Data", "PasswordValue", "");
    QVERIFY(saver.run());
    QTest::keyClick(&form, Qt::Key_X);
    QVERIFY(form.isUnloaded());
}

namespace {
// A digest of the password with another cost written into it.
QString digestWithCost(const QString& password, const QString& memoryKiB, const QString& passes)
{
    QString digest = PasswordDigest(password);
    digest.replace(QRegularExpression("m=\\d+,t=\\d+,"), "m=" + memoryKiB + ",t=" + passes + ",");
    return digest;
}

// Should a prompt open where none is expected, it is cancelled, so that the
// test fails instead of waiting for a user. Only while this object lives.
struct PromptCanceller {
    // The timer is a member, so it goes with the object and cannot fire into a later test, as the
    // one in whenPromptOpens could. It takes whichever dialog is open and does nothing when there
    // is none.
    PromptCanceller()
    {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (auto* prompt = openDialog())
                prompt->reject();
        });
        timer.start(0);
    }
    QTimer timer;
};
} // namespace

void TestEngine::holdThatCountsAsNoPassword_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("one blank") << " ";
    QTest::newRow("blanks") << "   ";
    // One over the limit, as 128 MiB is 131072 KiB. The next row goes over on passes alone, 5
    // against 4, with its memory kept low, so each limit is tested by itself.
    QTest::newRow("digest over 128 MiB") << digestWithCost("Moon", "131073", "2");
    QTest::newRow("digest over 4 passes") << digestWithCost("Moon", "19456", "5");
    // Values no typed text could match: a prompt would lock the user out.
    QTest::newRow("plain text") << "Moon";
    QTest::newRow("cut short") << PasswordDigest("Moon").left(40);
    QTest::newRow("99 lanes") << PasswordDigest("Moon").replace(",p=1$", ",p=99$");
    // Argon2 needs at least 8 KiB for each lane, so a digest with this cost can never be checked.
    QTest::newRow("1 KiB") << digestWithCost("Moon", "1", "2");
}

void TestEngine::holdThatCountsAsNoPassword()
{
    QFETCH(QString, value);
    Saver saver;
    frmScreenSaver& form = saver.form;
    WriteSetting("Data", "Password", "True");
    WriteSetting("Data", "PasswordValue", value);
    // Blank values are passed over without a warning; the others must give one. The expectation
    // has to be set before the run, and Qt Test fails the test if the message never comes.
    if (!value.trimmed().isEmpty())
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^Lumifram: the stored password cannot be checked"));
    QVERIFY(saver.run());
    PromptCanceller canceller;
    QTest::keyClick(&form, Qt::Key_X);
    QVERIFY(form.isUnloaded());
}

// The text typed is a wrong one in every row, so accepting it means the store alone lifted the
// password. That takes a store which still has its marker and both password keys, and whose value
// counts as none. A missing, unreadable or partial store leaves the lock on.
void TestEngine::promptRereadsTheStore_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("accepts");
    QTest::newRow("store unchanged") << "none" << false;
    QTest::newRow("store removed") << "remove" << false;
    QTest::newRow("folder in its place") << "folder" << false;
    QTest::newRow("FIFO in its place") << "fifo" << false;
    QTest::newRow("digest beyond the limits") << "costly" << true;
    QTest::newRow("password removed (one blank)") << "blank" << true;
    // Half a store, as while an editor rewrites it in place: no unlock.
    QTest::newRow("store emptied") << "empty" << false;
    QTest::newRow("marker gone") << "no marker" << false;
    QTest::newRow("password value gone") << "no value" << false;
    QTest::newRow("password flag gone") << "no flag" << false;
}

void TestEngine::promptRereadsTheStore()
{
    QFETCH(QString, change);
    QFETCH(bool, accepts);
    TestStore store;
    const QString digest = PasswordDigest("Moon");
    store.writeMarker();
    WriteSetting("Data", "Password", "True");
    WriteSetting("Data", "PasswordValue", digest);
    QString hold = digest;
    // The prompt works on the caller's variable: it empties it on acceptance and leaves it alone
    // otherwise, which the test reads back below.
    frmScreenSaverPassWord prompt(hold);
    prompt.show();

    const QByteArray whole = "[Copyright]\nCopyright=" + QByteArray(kCopyrightMarker) +
                             "\n[Data]\nPassword=True\nPasswordValue=" + digest.toLatin1() + "\n";
    if (change == "empty")
        store.writeRaw("");
    else if (change == "no marker")
        store.writeRaw(QByteArray(whole).replace("Copyright=", "Copy="));
    else if (change == "no value")
        store.writeRaw(QByteArray(whole).replace("PasswordValue=", "Other="));
    else if (change == "no flag")
        store.writeRaw(QByteArray(whole).replace("Password=", "Other="));
    else if (change != "none" && change != "costly" && change != "blank")
        QVERIFY(QFile::remove(store.iniPath()));
    if (change == "folder") {
        QVERIFY(QDir().mkpath(store.iniPath()));
    } else if (change == "fifo") {
        // An ordinary open of a FIFO for reading waits until someone writes to it, so this row
        // would hang if the prompt opened the path that way.
        QProcess mkfifo;
        mkfifo.start("mkfifo", {store.iniPath()});
        QVERIFY(mkfifo.waitForFinished(-1));
        QCOMPARE(mkfifo.exitCode(), 0);
    } else if (change == "costly") {
        // 1048576 KiB is 1 GiB, far over the 128 MiB limit, so the stored value counts as no
        // password.
        WriteSetting("Data", "PasswordValue", digestWithCost("Moon", "1048576", "2"));
    } else if (change == "blank") {
        WriteSetting("Data", "PasswordValue", " ");
    }

    QTest::keyClicks(prompt.txtPassword, "q");
    QTRY_VERIFY(!prompt.Checking());
    QCOMPARE(prompt.isVisible(), !accepts);
    QCOMPARE(hold, accepts ? QString() : digest);
    if (!accepts) {
        // The hold the prompt kept still takes the right password.
        prompt.txtPassword->clear();
        QTest::keyClicks(prompt.txtPassword, "moon");
        QTRY_VERIFY(!prompt.isVisible());
        QVERIFY(hold.isEmpty());
    }
}

// The character decides: codes 8, 9, 13, 26 and 27 close the prompt, while 30, 31 and the space do
// not. Two rows have no key at all, and the ctrl+Z row is sent without its modifier, so only the
// text can tell them apart.
void TestEngine::promptClosingCharacters_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("closes");
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << true;
    QTest::newRow("tab") << int(Qt::Key_Tab) << "\t" << true;
    QTest::newRow("enter") << int(Qt::Key_Return) << "\r" << true;
    QTest::newRow("escape") << int(Qt::Key_Escape) << "\x1b" << true;
    QTest::newRow("ctrl+Z") << int(Qt::Key_Z) << "\x1a" << true;
    QTest::newRow("code 30") << 0 << "\x1e" << false;
    QTest::newRow("code 31") << 0 << "\x1f" << false;
    QTest::newRow("space") << int(Qt::Key_Space) << " " << false;
}

void TestEngine::promptClosingCharacters()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, closes);
    TestStore store;
    writePassword("Moon");
    QString hold = ReadSetting("Data", "PasswordValue");
    frmScreenSaverPassWord prompt(hold);
    prompt.show();
    // Built by hand so that key and text can be set apart from each other. Only the press is sent,
    // so the prompt has to react without waiting for a release.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(prompt.txtPassword, &press);
    QCOMPARE(prompt.isVisible(), !closes);
    // A dialog's result starts out as Rejected, so this holds for the rows that stay open as well
    // as for those that close.
    QCOMPARE(prompt.result(), int(QDialog::Rejected));
    QVERIFY(!hold.isEmpty()); // closing without a match keeps the password
}

void TestEngine::promptTimesOut()
{
    TestStore store;
    writePassword("Moon");
    QString hold = ReadSetting("Data", "PasswordValue");
    frmScreenSaverPassWord prompt(hold);
    prompt.show();
    QCOMPARE(prompt.Timer1->Interval(), 30000);
    QVERIFY(prompt.Timer1->isRunning());
    // Sets off the timeout by hand instead of waiting the 30 seconds. Running out of time closes
    // the prompt but, like a cancel, keeps the password.
    emit prompt.Timer1->fired();
    QVERIFY(!prompt.isVisible());
    QVERIFY(!hold.isEmpty());
}

// The prompt takes as many characters as the builder's boxes and the digest
// tool, and no more: a key held down cannot keep it busy laying out an ever
// longer text, and the longest password that can be set can be typed.
void TestEngine::passwordsAtMostAFewHundredCharacters()
{
    TestStore store;
    store.writeMarker();
    const QString longest(kMaxPasswordLength, QLatin1Char('m'));
    WriteSetting("Data", "Password", "True");
    WriteSetting("Data", "PasswordValue", PasswordDigest(longest));
    QString hold = ReadSetting("Data", "PasswordValue");
    {
        frmScreenSaverPassWord prompt(hold);
        prompt.show();
        // Types 44 characters too many, and the box must drop them. The text is also wrong, so the
        // hold survives for the second prompt.
        QTest::keyClicks(prompt.txtPassword, QString(kMaxPasswordLength + 44, QLatin1Char('x')));
        QCOMPARE(prompt.txtPassword->text().size(), kMaxPasswordLength);
    }
    frmScreenSaverPassWord prompt(hold);
    prompt.show();
    QTest::keyClicks(prompt.txtPassword, longest);
    QTRY_VERIFY_WITH_TIMEOUT(hold.isEmpty(), 20000);

    // The digest tool makes no digest the prompt could not take.
    for (const int length : {kMaxPasswordLength, kMaxPasswordLength + 1}) {
        // The newline ends the entry and does not count towards its length. The longest password
        // gives exit code 0; one character more gives 1 and an error that speaks of characters.
        std::istringstream in(std::string(size_t(length), 'm') + "\n");
        std::ostringstream out, err;
        QCOMPARE(RunPasswordDigestTool(in, out, err, false), length > kMaxPasswordLength ? 1 : 0);
        QCOMPARE(QString::fromStdString(err.str()).contains("characters"), length > kMaxPasswordLength);
    }
}

// A costly digest does not hold the keys: the prompt takes every character
// while a check runs, and of those typed meanwhile only the newest text is
// checked next.
void TestEngine::promptChecksOffTheWindowsThread()
{
    TestStore store;
    store.writeMarker();
    // 64 MiB and 3 passes lie within the limits of 128 MiB and 4, so the digest is really checked,
    // yet slowly enough for keys to arrive meanwhile. With its cost rewritten it matches no text,
    // so the hold must come out unchanged.
    const QString digest = digestWithCost("Moon", "65536", "3");
    WriteSetting("Data", "Password", "True");
    WriteSetting("Data", "PasswordValue", digest);
    QString hold = digest;
    frmScreenSaverPassWord prompt(hold);
    prompt.show();
    QTest::keyClicks(prompt.txtPassword, "abcde");
    QCOMPARE(prompt.txtPassword->text(), QString("abcde"));
    QVERIFY(prompt.Checking()); // the keys came while the first check ran
    QTRY_VERIFY_WITH_TIMEOUT(!prompt.Checking(), 20000);
    // The first key starts a check at once. The texts "ab", "abc" and "abcd" are overtaken while
    // it runs, so two checks are made instead of five.
    QCOMPARE(prompt.ChecksStarted(), 2); // "a", then "abcde"
    QVERIFY(prompt.isVisible());
    QCOMPARE(hold, digest);
}

void TestEngine::returnWaitsForTheCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right password") << "moon" << true;
    // Differs from the right password only in its last letter, so an answer taken from an earlier,
    // shorter text cannot pass for this one.
    QTest::newRow("wrong password") << "mood" << false;
}

// Return typed while the check of the password still runs (a costly stored
// digest) closes the prompt with that check's answer: the right password
// typed fast is never refused.
void TestEngine::returnWaitsForTheCheck()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    TestStore store;
    store.writeMarker();
    // A real digest of "MOON" (the password folded to upper case) that costs
    // 64 MiB and 3 passes to check.
    char costly[crypto_pwhash_STRBYTES];
    // digestWithCost would not do here, because its result matches no text and the "right
    // password" row needs a match. The length of 4 leaves out the terminating zero, and the memory
    // is given in bytes.
    QCOMPARE(crypto_pwhash_str(costly, "MOON", 4, 3, 64ull * 1024 * 1024), 0);
    const QString digest = QString::fromLatin1(costly);
    WriteSetting("Data", "Password", "True");
    WriteSetting("Data", "PasswordValue", digest);
    QString hold = digest;
    frmScreenSaverPassWord prompt(hold);
    prompt.show();
    QTest::keyClicks(prompt.txtPassword, typed);
    // Makes sure Return really arrives during a check; if the check were already over, the test
    // would prove nothing about waiting.
    QVERIFY(prompt.Checking());
    QTest::keyClick(prompt.txtPassword, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!prompt.isVisible(), 20000);
    QCOMPARE(prompt.result(), int(accepted ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(hold.isEmpty(), accepted);
}

// A close request from outside is treated like input: it brings up the prompt, and cancelling that
// refuses the close, leaving the window visible and loaded.
void TestEngine::externalCloseAsksForPassword()
{
    Saver saver("Moon");
    frmScreenSaver& form = saver.form;
    QVERIFY(saver.run());
    bool asked = false;
    whenPromptOpens([&](frmScreenSaverPassWord* prompt) {
        asked = true;
        QTest::keyClick(prompt->txtPassword, Qt::Key_Escape);
    });
    form.close();
    QVERIFY(untilAnswered<frmScreenSaverPassWord>());
    QVERIFY(asked);
    QVERIFY(form.isVisible());
    QVERIFY(!form.isUnloaded());
}

// Supplies the main function, which sets up the application object and runs the slots. The moc
// output is included after it because the Q_OBJECT class is defined in a source file, not in a
// header.
QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
