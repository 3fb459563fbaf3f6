// The platform layer: timers, the cursor counter, files and folders, the
// store file's reading.
#include "files/regularfile.h"
#include "files/sharelookup.h"
#include "files/system.h"
#include "hungshare.h"
#include "job.h"
#include "saverwindow/display.h"
#include "store/inifile.h"
#include "timer.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the platform helpers against real temporary files, a named pipe, a share that hangs and a
// live event loop, and checks what they return. Qt Test calls each private slot as a test, apart
// from the slots ending in _data: those fill a table, and the slot of the same name then runs once
// per row. The tests share no fields, and each that needs files makes its own temporary folder.
// The cursor count and the umask do reach beyond one test, so the tests that change them put them
// back.
class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void hungShareIsLeftAlone();
    void jobResultsReachOnlyALivingAsker();
    void timerIntervalZeroNeverFires();
    void timerFiresOnlyWhenEnabled();
    void cursorCounter();
    void fileExists_data();
    void fileExists();
    void handWrittenLine_data();
    void handWrittenLine();
    void regularFilesOnly();
};

// A job's result reaches its asker on the asker's thread; once the asker's
// inbox is gone, nothing does, whether posted before or after.
void TestPlatform::jobResultsReachOnlyALivingAsker()
{
    JobInbox inbox;
    int result = 0;
    bool onAskersThread = false;
    RunJob<int>(inbox, [] { return 7; }, [&](int value) {
        result = value;
        onAskersThread = QThread::currentThread() == inbox.thread();
    });
    // Spins the event loop until the callback has run; a plain compare here could look before the
    // result was delivered.
    QTRY_COMPARE(result, 7);
    QVERIFY(onAskersThread);

    bool late = false;
    auto pending = std::make_unique<JobInbox>();
    // Taken out beforehand because it has to outlive the inbox: posting through it afterwards must
    // return false.
    const JobInbox::Sender sender = pending->sender();
    // True means accepted, not run: the callback still waits for the event loop.
    QVERIFY(sender.post([&] { late = true; }));
    pending.reset(); // before its event loop ran the delivery
    QVERIFY(!sender.post([&] { late = true; }));
    // Gives a delivery left in the queue its chance to run; without this, late would be false
    // whatever the inbox did.
    QCoreApplication::processEvents();
    QVERIFY(!late);
}

void TestPlatform::timerIntervalZeroNeverFires()
{
    Timer timer(nullptr, 0, true);
    QSignalSpy fired(&timer, &Timer::fired);
    QVERIFY(!timer.isRunning());
    timer.setEnabled(true);
    QVERIFY(!timer.isRunning());
    // A zero interval stops a timer that was running.
    timer.setInterval(5);
    QVERIFY(timer.isRunning());
    timer.setInterval(0);
    QVERIFY(!timer.isRunning());
    // wait() returns false when its time runs out. A 5 ms timer still running would have fired
    // many times in these 100 ms.
    QVERIFY(!fired.wait(100));
}

void TestPlatform::timerFiresOnlyWhenEnabled()
{
    Timer timer(nullptr, 1, false);
    QSignalSpy fired(&timer, &Timer::fired);
    QVERIFY(!timer.isRunning());
    timer.setEnabled(true);
    QVERIFY(fired.wait(2000));
    timer.setEnabled(false);
    fired.clear();
    // At an interval of 1 ms, 50 ms of silence shows that disabling really stopped the timer.
    QVERIFY(!fired.wait(50));
}

void TestPlatform::cursorCounter()
{
    // Hidden while the count is below 0.
    QVERIFY(!QGuiApplication::overrideCursor());
    // The call returns the new count, so the first hide goes from 0 to -1.
    QCOMPARE(ShowCursor(false), -1);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    QCOMPARE(ShowCursor(false), -2);
    // Two hides need two shows: at -1 the blank cursor must still be in place, and it goes only
    // when the count reaches 0.
    QCOMPARE(ShowCursor(true), -1);
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(ShowCursor(true), 0);
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(ShowCursor(true), 1);
    QVERIFY(!QGuiApplication::overrideCursor());
    // One show too many absorbs the next hide: 1 drops to 0, which is still visible. This also
    // leaves the count where the test began.
    QCOMPARE(ShowCursor(false), 0);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestPlatform::fileExists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("ordinary file") << "photo.jpg" << true;
    QTest::newRow("blank in name") << "my photo.jpg" << true;
    QTest::newRow("hidden file") << ".secret.jpg" << false;
    QTest::newRow("folder") << "pictures" << false;
    QTest::newRow("missing") << "gone.jpg" << false;
    QTest::newRow("empty name") << "" << false;
    // The parent of this path is an ordinary file, so nothing can exist below it.
    QTest::newRow("below a file") << "photo.jpg/inner.jpg" << false;
}

void TestPlatform::fileExists()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    for (const char* file : {"photo.jpg", "my photo.jpg", ".secret.jpg"}) {
        QFile f(dir.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QDir(dir.path()).mkdir("pictures");
    // An empty name is passed on as an empty path, since joining it to the folder would test the
    // folder itself.
    QCOMPARE(FileExists(name.isEmpty() ? QString() : dir.filePath(name)), exists);
}

void TestPlatform::handWrittenLine_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("value"); // null: the key reads as missing
    auto data = [](const QByteArray& line) { return "[Data]\n" + line + "\n"; };
    QTest::newRow("unquoted comma and blank")
        << data("Value=/srv/Paris, 2019/r.bmp") << "/srv/Paris, 2019/r.bmp";
    QTest::newRow("unquoted comma without blank") << data("Value=a,b") << "a,b";
    QTest::newRow("unquoted semicolon") << data("Value=/srv/a;b/c.jpg") << "/srv/a;b/c.jpg";
    QTest::newRow("equals sign") << data("Value=a=b") << "a=b";
    QTest::newRow("quotes inside") << data("Value=my \"best\" one") << "my \"best\" one";
    QTest::newRow("quoted") << data("Value=\"/srv/Paris, 2019/r.bmp\"") << "/srv/Paris, 2019/r.bmp";
    QTest::newRow("quoted, blanks kept") << data("Value=\"  a  \"") << "  a  ";
    // Blanks around an unquoted value are dropped and inner ones stay; the quoted row above keeps
    // both.
    QTest::newRow("blanks around") << data("Value =   a b   ") << "a b";
    // The expected text is empty but not null, so the key must read as present with an empty
    // value.
    QTest::newRow("empty") << data("Value=") << "";
    QTest::newRow("empty quoted") << data("Value=\"\"") << "";
    // In the file, \x1 stands for the character 1 and \x61 for "a". The expected literal is split
    // before its "a" because C++ would otherwise read \x01a as a single character.
    QTest::newRow("escapes as written by QSettings")
        << data("Value=C:\\\\Pictures\\\\a.bmp say \\\"hi\\\" \\x1\\x61") << QString("C:\\Pictures\\a.bmp say \"hi\" \x01" "a");
    QTest::newRow("backslash that is no escape") << data("Value=a\\qb") << "a\\qb";
    QTest::newRow("non-ASCII") << data("Value=\xC3\x89t\xC3\xA9 \xE2\x9C\x93") << QString::fromUtf8("Été ✓");
    QTest::newRow("CR LF") << QByteArray("[Data]\r\nValue=a, b;c\r\nOther=x\r\n") << "a, b;c";
    QTest::newRow("last of two lines") << data("Value=one\nValue=two") << "two";
    QTest::newRow("other section") << QByteArray("[Settings]\nValue=x\n") << QString();
    QTest::newRow("comment line") << data(";Value=x") << QString();
    // %61 is "a", so these names decode to Data and Value.
    QTest::newRow("percent-encoded section and key")
        << QByteArray("[D%61ta]\nV%61lue=x\n") << "x";
    QTest::newRow("doubled at sign") << data("Value=@@Variant(x)") << "@Variant(x)";
}

void TestPlatform::handWrittenLine()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, value);
    const std::optional<QString> read = inifile::value(file, "Data", "Value");
    // Tests for null rather than empty, which keeps a missing key apart from an empty value.
    QCOMPARE(read.has_value(), !value.isNull());
    if (read)
        QCOMPARE(*read, value);
}

void TestPlatform::regularFilesOnly()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("store.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Data]\n");
    file.close();
    QCOMPARE(ReadRegularFile(file.fileName(), 100), std::optional<QByteArray>("[Data]\n"));
    // The file holds 7 bytes. Over a limit of 3 the result is nothing at all, not the first 3
    // bytes.
    QVERIFY(!ReadRegularFile(file.fileName(), 3)); // beyond the limit
    QVERIFY(!ReadRegularFile(dir.path(), 100));
    QVERIFY(!ReadRegularFile(dir.filePath("missing.ini"), 100));
    QProcess mkfifo;
    mkfifo.start("mkfifo", {dir.filePath("fifo.ini")});
    QVERIFY(mkfifo.waitForFinished(-1));
    // Nobody writes to it: a read that waited would never return.
    QVERIFY(!ReadRegularFile(dir.filePath("fifo.ini"), 100));

    // A private folder, also below folders that do not exist yet: those are
    // made private too, whatever the umask (another user could otherwise
    // move the store's folder aside).
    const QString folder = dir.filePath("a/b/private");
    // With a umask of 0 no permission bits are masked out, so a folder created with too wide a
    // mode shows up below.
    const mode_t umaskBefore = ::umask(0);
    const bool made = MakePrivateFolder(folder);
    ::umask(umaskBefore);
    // Checked only after the umask is restored: a failing QVERIFY returns at once and would leave
    // the whole process at 0.
    QVERIFY(made);
    // Qt also reports the current user's rights as User flags; with those masked out, exactly the
    // owner's three rights must remain.
    for (const QString& level : {folder, dir.filePath("a/b"), dir.filePath("a")})
        QCOMPARE(QFileInfo(level).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                   QFileDevice::ExeUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

namespace {
// Linux keeps one folder per thread there, so the number of entries is the number of threads.
int threadsOfThisProcess() { return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }
} // namespace

// A look-up on a share that stopped answering gives up after its wait, and
// once a call there has hung past the bound, none is started there any more:
// blocked threads never pile up, one per slide. Other shares are not held.
void TestPlatform::hungShareIsLeftAlone()
{
    QTemporaryDir dir;
    HungShare share(dir.filePath("nas"));
    if (!share.mounted())
        QSKIP("no FUSE here (needs root and /dev/fuse): a share that hangs cannot be made");
    const QString photo = share.path("photo.jpg");
    // Holds its own copy of the path, because the blocked call can outlast the look-up that
    // started it.
    const auto stat = [photo] { return FileExists(photo); };
    // No value means no answer within 200 ms, which differs from an answer of false.
    QCOMPARE(LookUpOnShare<bool>(photo, stat, 200), std::nullopt);
    QTRY_VERIFY_WITH_TIMEOUT(ShareCall(photo).refused(), 20000);
    // Counted once the share is refused, so threads already blocked are part of the baseline. If
    // each of the 20 look-ups left a thread behind, the count would end 20 higher.
    const int threads = threadsOfThisProcess();
    for (int i = 0; i < 20; ++i)
        QCOMPARE(LookUpOnShare<bool>(photo, stat, 200), std::nullopt);
    QCOMPARE(threadsOfThisProcess(), threads);
    // The local disk still answers.
    const QString here = dir.filePath("here.jpg");
    QFile(here).open(QIODevice::WriteOnly);
    QCOMPARE(LookUpOnShare<bool>(here, [here] { return FileExists(here); }), std::optional<bool>(true));
}

// Creates the application object that the override cursor and the event loop waits depend on, then
// runs the slots.
QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
