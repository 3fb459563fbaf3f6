// `cmake --install` into a folder of the test's own: both programs, the menu
// entry with its icon, the autostart entry; the entries are valid, name the
// installed programs, and the installed programs work together.
#include "settingsstore.h"
#include "storekeys.h"
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>
#include <csignal>

namespace {

const QString kBuilderName = "Screen Saver Lumiframe";

// The value of a key in a desktop entry's main group.
QString entryValue(const QString& file, const QString& key)
{
    QFile entry(file);
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString prefix = key + '=';
    while (!entry.atEnd()) {
        const QString line = QString::fromUtf8(entry.readLine()).trimmed();
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}

// The processes running this program file (ours: it sits in the test's folder).
QList<qint64> processesOf(const QString& program)
{
    QList<qint64> pids;
    const QString wanted = QFileInfo(program).canonicalFilePath();
    for (const QString& name : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (number && QFileInfo("/proc/" + name + "/exe").symLinkTarget() == wanted)
            pids.append(pid);
    }
    return pids;
}

// The media libraries a process has loaded: GStreamer, Qt's own media
// libraries, the sound server's client and our media library.
QStringList mediaLibrariesOf(qint64 pid)
{
    QFile maps(QString("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return {"(no maps)"};
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QString path = QString::fromUtf8(line.mid(line.indexOf('/')));
        const QString name = QFileInfo(path).fileName();
        if (line.contains('/') && !found.contains(name) &&
            (name.startsWith("libgst") || name.startsWith("libQt6Multimedia") ||
             name.startsWith("libpulse") || name.startsWith("lumiframe-media")))
            found.append(name);
    }
    return found;
}

QString storedLocation()
{
    // Read afresh: another process wrote the store.
    return ReadSetting(QString::fromLatin1(storekeys::kInstallation),
                       QString::fromLatin1(storekeys::kLocation));
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void programsAndIconsInstalled();
    void entriesValid_data();
    void entriesValid();
    void engineRuns();
    void builderRecordsItsFolderAndEngineStartsIt();
    void mediaLoadedOnlyWhenChosen_data();
    void mediaLoadedOnlyWhenChosen();
    void cleanupTestCase();

private:
    QString bin(const QString& name) const { return m_prefix + "/bin/" + name; }

    QTemporaryDir m_dir;
    QString m_prefix;
};

void TestInstall::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_prefix = m_dir.path() + "/prefix";
    QProcess install;
    install.start(LUMIFRAME_CMAKE, {"--install", LUMIFRAME_BUILD_DIR, "--prefix", m_prefix});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
}

void TestInstall::programsAndIconsInstalled()
{
    QVERIFY(QFileInfo(bin("Lumifram")).isExecutable());
    QVERIFY(QFileInfo(bin("lumiframe-idle")).isExecutable());
    if (LUMIFRAME_HAS_BUILDER)
        QVERIFY(QFileInfo(bin(kBuilderName)).isExecutable());
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString icon =
            QString("%1/share/icons/hicolor/%2x%2/apps/lumiframe.png").arg(m_prefix).arg(size);
        QImageReader reader(icon);
        QCOMPARE(reader.size(), QSize(size, size));
        QVERIFY(!reader.read().isNull());
    }
    QVERIFY(QFileInfo::exists(m_prefix + "/share/icons/hicolor/scalable/apps/lumiframe.svg"));
}

void TestInstall::entriesValid_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("program");
    QTest::newRow("the builder in the menu") << "share/applications/lumiframe.desktop"
                                             << kBuilderName;
    QTest::newRow("the screen saver at login") << "share/lumiframe/lumiframe-screensaver.desktop"
                                               << "lumiframe-idle";
}

void TestInstall::entriesValid()
{
    QFETCH(QString, entry);
    QFETCH(QString, program);
    const QString file = m_prefix + '/' + entry;
    QVERIFY(QFileInfo::exists(file));

    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    QVERIFY2(!validator.isEmpty(), "desktop-file-validate (desktop-file-utils) is missing");
    QProcess validate;
    validate.start(validator, {file});
    QVERIFY(validate.waitForFinished(30000));
    const QByteArray findings = validate.readAllStandardOutput() + validate.readAllStandardError();
    QVERIFY2(validate.exitCode() == 0 && findings.isEmpty(), findings.constData());

    // The entry names the installed program by its full path.
    QVERIFY2(entryValue(file, "Exec").contains(bin(program)), qPrintable(entryValue(file, "Exec")));
    QCOMPARE(entryValue(file, "Icon"), QString("lumiframe"));
    if (program == kBuilderName) {
        QCOMPARE(entryValue(file, "Name"), kBuilderName);
        QCOMPARE(entryValue(file, "Exec"), '"' + bin(program) + '"');
    }
}

void TestInstall::engineRuns()
{
    TestStore store;
    store.writeMarker();
    store.writeData({{"Password", "False"},
                     {"PasswordValue", " "},
                     {"Background", "Color"},
                     {"BackgroundColor", "255"},
                     {"Foreground", "None"},
                     {"Sound", "False"}});
    QProcess engine;
    engine.start(bin("Lumifram"), {"/s"});
    QVERIFY(engine.waitForStarted());
    // Running, until it is told to end.
    QVERIFY(!engine.waitForFinished(2000));
    engine.terminate();
    QVERIFY(engine.waitForFinished(20000));

    QProcess preview; // a preview request ends at once
    preview.start(bin("Lumifram"), {"/p", "1234"});
    QVERIFY(preview.waitForFinished(20000));
    QCOMPARE(preview.exitCode(), 0);
}

void TestInstall::builderRecordsItsFolderAndEngineStartsIt()
{
    if (!LUMIFRAME_HAS_BUILDER)
        QSKIP("this build has no builder to install");
    TestStore store;
    const QString builder = bin(kBuilderName);
    const QString folder = QFileInfo(builder).absolutePath();

    // The builder records the folder it was installed in when it starts.
    QProcess first;
    first.start(builder, {});
    QVERIFY(first.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(storedLocation(), folder, 20000);
    first.kill();
    QVERIFY(first.waitForFinished(20000));

    // The engine's configure mode starts it from there and ends.
    QProcess configure;
    // The builder it starts inherits its output: that must outlive the engine,
    // or the builder's first message would end it (a closed pipe).
    configure.setProcessChannelMode(QProcess::ForwardedChannels);
    configure.start(bin("Lumifram"), {"/c"});
    QVERIFY(configure.waitForFinished(20000)); // a message box would hold it open
    QCOMPARE(configure.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!processesOf(builder).isEmpty(), 20000);
    for (qint64 pid : processesOf(builder))
        ::kill(pid_t(pid), SIGKILL);
}

void TestInstall::mediaLoadedOnlyWhenChosen_data()
{
    QTest::addColumn<bool>("builder");
    QTest::addColumn<QString>("foreground");
    QTest::addColumn<QString>("sound");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("plugins");
    const QString chime = dataFile("chime.wav");
    QTest::newRow("engine, colour and nothing more") << false << "None" << "" << false << true;
    QTest::newRow("engine, a sound") << false << "None" << chime << true << true;
    QTest::newRow("engine, a movie") << false << "Movie" << "" << true << true;
    QTest::newRow("builder, nothing chosen") << true << "None" << "" << false << true;
    QTest::newRow("builder, a movie restored") << true << "Movie" << "" << true << true;
    // No movie and no sound can play, and the screen saver runs on.
    QTest::newRow("engine, a movie and a sound, no GStreamer plug-ins")
        << false << "Movie" << chime << true << false;
}

void TestInstall::mediaLoadedOnlyWhenChosen()
{
    QFETCH(bool, builder);
    QFETCH(QString, foreground);
    QFETCH(QString, sound);
    QFETCH(bool, loaded);
    QFETCH(bool, plugins);
    if (builder && !LUMIFRAME_HAS_BUILDER)
        QSKIP("this build has no builder to install");
    TestStore store;
    store.writeColourSaver({{"Foreground", foreground},
                            {"ForegroundImageFileName", dataFile("red.avi")},
                            {"Sound", sound.isEmpty() ? "False" : "True"},
                            {"SelectedSound", sound},
                            {"RepeatSound", "True"}});
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    if (!plugins) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("GST_PLUGIN_SYSTEM_PATH_1_0", store.folder());
        environment.insert("GST_PLUGIN_PATH_1_0", store.folder());
        environment.insert("GST_REGISTRY_1_0", store.folder() + "/registry.bin");
        program.setProcessEnvironment(environment);
    }
    if (builder)
        program.start(bin(kBuilderName), {});
    else
        program.start(bin("Lumifram"), {"/s"});
    QVERIFY(program.waitForStarted());
    // The engine's windows, media and libraries are its own process's.
    const qint64 shown = builder ? program.processId() : engineProcessOf(program.processId());
    if (loaded) {
        // The installed programs find the media library beside them.
        QTRY_VERIFY_WITH_TIMEOUT(mediaLibrariesOf(shown).contains("lumiframe-media.so"),
                                 20000);
        const QStringList libraries = mediaLibrariesOf(shown);
        QVERIFY2(std::any_of(libraries.cbegin(), libraries.cend(),
                             [](const QString& name) { return name.startsWith("libgstreamer-1.0.so"); }),
                 qPrintable(libraries.join(' ')));
        // The player itself: a GStreamer plug-in, when there are any.
        if (plugins)
            QTRY_VERIFY_WITH_TIMEOUT(mediaLibrariesOf(shown).contains("libgstplayback.so"),
                                     20000);
        QVERIFY(!program.waitForFinished(2000));
        if (!plugins)
            QVERIFY(!mediaLibrariesOf(shown).contains("libgstplayback.so"));
    } else {
        // Started and showing: the builder has recorded its folder, the
        // engine is still running.
        if (builder)
            QTRY_COMPARE_WITH_TIMEOUT(storedLocation(), QFileInfo(bin(kBuilderName)).absolutePath(),
                                      20000);
        QVERIFY(!program.waitForFinished(2000));
        QCOMPARE(mediaLibrariesOf(shown), QStringList());
    }
    killEngine(program);
    QCOMPARE(program.state(), QProcess::NotRunning);
}

void TestInstall::cleanupTestCase()
{
    // Nothing started from the installed folder outlives the test.
    for (const QString& program : {bin("Lumifram"), bin(kBuilderName)}) {
        for (qint64 pid : processesOf(program))
            ::kill(pid_t(pid), SIGKILL);
    }
}

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
