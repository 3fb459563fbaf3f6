/*
 * Gives tests a settings store in a temporary folder, and finds and ends the engine's processes.
 * The store works through the environment: while a TestStore lives, the XDG variables point into
 * its folder, so settings written meanwhile land there. The process helpers rest on one scan of
 * /proc, which matches children by name and parent.
 */
#include "testsupport.h"

#include "copyright.h"
#include "settingsstore.h"
#include "store/userstore.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cstdlib>

#include <signal.h>

TestStore::TestStore()
    : m_oldConfig(qgetenv("XDG_CONFIG_HOME")), m_oldRuntime(qgetenv("XDG_RUNTIME_DIR"))
{
    QDir(m_dir.path()).mkpath("config");
    QDir(m_dir.path()).mkpath("runtime");
    // Qt ignores a runtime folder that is not private to the user.
    QFile::setPermissions(m_dir.path() + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + "/config"));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path() + "/runtime"));
}

TestStore::~TestStore()
{
    // The old values go back before the members are destroyed, so the variables no longer point
    // into the temporary folder when it is removed.
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
    qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
}

QString TestStore::iniPath() const { return userstore::filePath(QString::fromLatin1(kApplicationName)); }

void TestStore::writeMarker()
{
    WriteSetting("Copyright", "Copyright", QString::fromLatin1(kCopyrightMarker));
}

void TestStore::writeData(const QMap<QString, QString>& keys)
{
    SettingsBatch batch;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        batch.WriteSetting("Data", it.key(), it.value());
    batch.Commit();
}

void TestStore::writeRaw(const QByteArray& bytes)
{
    // Opening a file for writing doesn't create its folder, so that is made first.
    QDir().mkpath(QFileInfo(iniPath()).absolutePath());
    QFile file(iniPath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

void TestStore::writeColourSaver(const QMap<QString, QString>& overrides)
{
    writeMarker();
    QMap<QString, QString> keys = {{"Password", "False"},   {"PasswordValue", " "},
                                   {"Background", "Color"}, {"BackgroundColor", "0"},
                                   {"Foreground", "None"},  {"Sound", "False"}};
    // Inserting a map replaces the values of keys already there: {"Sound", "True"} changes that
    // one default and leaves the other five.
    keys.insert(overrides);
    SettingsBatch batch;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        batch.WriteSetting("Data", it.key(), it.value());
    batch.Commit();
}

QString dataFile(const QString& name) { return QStringLiteral(LUMIFRAME_TEST_DATA "/") + name; }

bool near(QRgb actual, const QColor& expected, int tolerance)
{
    return std::abs(qRed(actual) - expected.red()) <= tolerance &&
           std::abs(qGreen(actual) - expected.green()) <= tolerance &&
           std::abs(qBlue(actual) - expected.blue()) <= tolerance;
}

bool near(const QColor& actual, const QColor& expected, int tolerance)
{
    return near(actual.rgb(), expected, tolerance);
}

QString makeFolder(const QString& parent, const QString& name)
{
    QDir(parent).mkpath(name);
    return QDir(parent).filePath(name);
}

qint64 engineProcessOf(qint64 started)
{
    QDeadlineTimer deadline(5000);
    // The child may not have appeared yet, so /proc is read again every 5 ms for up to 5 s, and at
    // least once.
    do {
        const QList<qint64> own = childProcesses(started, QStringLiteral("Lumifram"));
        if (!own.isEmpty())
            return own.first();
        // A process that has gone can't gain a child, so waiting on is pointless.
        if (!QFileInfo::exists(QStringLiteral("/proc/%1").arg(started)))
            break;
        QThread::msleep(5);
    } while (!deadline.hasExpired());
    return started;
}

void killEngine(QProcess& started)
{
    if (started.state() == QProcess::NotRunning)
        return;
    // The children are looked up while their parent still runs: once it ends they get another
    // parent, and the search by its number would miss them.
    for (const qint64 own : childProcesses(started.processId(), QStringLiteral("Lumifram")))
        ::kill(pid_t(own), SIGKILL);
    started.kill();
    started.waitForFinished();
}

QList<qint64> childProcesses(qint64 parent, const QString& name)
{
    QList<qint64> found;
    // The kernel cuts names to 15 characters. The closing line breaks make both matches exact:
    // parent 12 doesn't match 123.
    const QString wanted = QStringLiteral("Name:\t%1\n").arg(name.left(15));
    const QString parentLine = QStringLiteral("\nPPid:\t%1\n").arg(parent);
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile status("/proc/" + pid + "/status");
        // Folders of /proc that aren't processes have no such file, and a process can end between
        // listing and opening.
        if (!status.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(status.readAll());
        if (text.startsWith(wanted) && text.contains(parentLine))
            found.append(pid.toLongLong());
    }
    return found;
}
