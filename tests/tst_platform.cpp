// The platform layer: timers, the cursor counter, files and folders.
#include "display.h"
#include "system.h"
#include "testsupport.h"
#include "timer.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QtTest>

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void timerIntervalZeroNeverFires();
    void timerFiresOnlyWhenEnabled();
    void cursorCounter();
    void fileExists_data();
    void fileExists();
    void listFilesInNameOrder();
};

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
    QVERIFY(!fired.wait(50));
}

void TestPlatform::cursorCounter()
{
    // Hidden while the count is below 0, as Windows counts.
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(ShowCursor(false), -1);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    QCOMPARE(ShowCursor(false), -2);
    QCOMPARE(ShowCursor(true), -1);
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(ShowCursor(true), 0);
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(ShowCursor(true), 1);
    QVERIFY(!QGuiApplication::overrideCursor());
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
    QCOMPARE(FileExists(name.isEmpty() ? QString() : dir.filePath(name)), exists);
}

void TestPlatform::listFilesInNameOrder()
{
    QTemporaryDir dir;
    for (const char* file : {"notes.txt", "c.JPG", "a.bmp", "B.gif", ".hidden.bmp"}) {
        QFile f(dir.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QDir(dir.path()).mkdir("sub.bmp");
    QCOMPARE(ListFiles(dir.path()), (QStringList{"a.bmp", "B.gif", "c.JPG", "notes.txt"}));
    QVERIFY(ListFiles(dir.filePath("nowhere")).isEmpty());
    QVERIFY(ListFiles(QString()).isEmpty());
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
