#pragma once

// What the suites that run the real programs on a desktop session of their
// own (tst_wayland on sway, tst_compositors on KWin and mutter) share: the
// session's user, the programs where that user can run them, the user's
// ordinary window (which logs what it receives) and the test's keyboard and
// pointer.
//
// The compositors refuse root, or should not run as it: as root, each
// compositor and every client run as the unprivileged user nobody, from
// copies of the programs it can read.

#include "password.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

inline constexpr uid_t kNobody = 65534;

inline bool asRoot()
{
    return geteuid() == 0;
}

// Gives a file or folder (and all below it) to the user the session runs as.
inline void handOver(const QString& path)
{
    if (!asRoot())
        return;
    QProcess::execute("chown", {"-R", QStringLiteral("%1:%1").arg(kNobody), path});
}

// Starts `program` as the session's user.
inline void startAs(QProcess& process, const QString& program, const QStringList& arguments)
{
    if (!asRoot()) {
        process.start(program, arguments);
    } else {
        process.start("setpriv", QStringList{QStringLiteral("--reuid=%1").arg(kNobody),
                                             QStringLiteral("--regid=%1").arg(kNobody),
                                             "--clear-groups", "--", program} +
                                     arguments);
    }
    process.waitForStarted(10000);
}

// Ends a process of the session: asked first, killed if it does not end.
inline void endProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// Starts a client of a session as its user, in the session's environment
// with `extra` over it; `clients` owns it (endClients).
inline QProcess* startClient(QList<QProcess*>& clients, const QProcessEnvironment& session,
                             const QString& program, const QStringList& arguments,
                             const QProcessEnvironment& extra = {},
                             QProcess::ProcessChannelMode channels = QProcess::SeparateChannels)
{
    auto* process = new QProcess;
    process->setProcessChannelMode(channels);
    QProcessEnvironment env = session;
    for (const QString& key : extra.keys())
        env.insert(key, extra.value(key));
    process->setProcessEnvironment(env);
    clients.append(process);
    startAs(*process, program, arguments);
    return process;
}

// Kills and deletes the session's clients.
inline void endClients(QList<QProcess*>& clients)
{
    for (QProcess* process : clients) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
        delete process;
    }
    clients.clear();
}

// Writes a green screen saver (with `password` where one is given) into
// `store`, and copies it where the session's user, whose home is `home`,
// reads it.
inline void writeSessionStore(TestStore& store, const QString& home, const QString& password)
{
    store.writeColourSaver(
        {{"BackgroundColor", "65280"},
         {"Password", password.isEmpty() ? "False" : "True"},
         {"PasswordValue", password.isEmpty() ? " " : PasswordDigest(password)}});
    const QString config = home + "/.config/ScreenSaverLumiframe";
    QDir().mkpath(config);
    QFile::remove(config + "/ScreenSaverLumiframe.ini");
    QFile::copy(store.iniPath(), config + "/ScreenSaverLumiframe.ini");
    handOver(home);
}

// The programs, where the session's user can run them: as root, copies in a
// folder of the test's own (a build under /root is closed to others). The
// tests' own clients are named by the suite (WLINPUT and the rest).
class Programs
{
public:
    explicit Programs(const QStringList& tools)
    {
        if (!asRoot()) {
            engine = LUMIFRAME_ENGINE;
            builder = LUMIFRAME_BUILDER;
            for (const QString& tool : tools)
                m_tools.insert(QFileInfo(tool).fileName(), tool);
            return;
        }
        const QString root = m_dir.path();
        const QString build = LUMIFRAME_BUILD_DIR;
        const QString bin = root + "/bin";
        QDir().mkpath(bin);
        for (const QString& name :
             QDir(LUMIFRAME_BIN_DIR).entryList(QDir::Files | QDir::Executable)) {
            if (name == "Lumifram" || name.startsWith("lumifram-") ||
                name == "Screen Saver Lumiframe")
                QFile::copy(QString(LUMIFRAME_BIN_DIR) + "/" + name, bin + "/" + name);
        }
        const QString media = QString(LUMIFRAME_MEDIA_DIR);
        const QString mediaCopy = root + media.mid(build.size());
        QDir().mkpath(mediaCopy);
        for (const QString& name : QDir(media).entryList(QDir::Files))
            QFile::copy(media + "/" + name, mediaCopy + "/" + name);
        for (const QString& tool : tools) {
            const QString name = QFileInfo(tool).fileName();
            QFile::copy(tool, bin + "/" + name);
            m_tools.insert(name, bin + "/" + name);
        }
        chmod(qPrintable(root), 0755);
        QProcess::execute("chmod", {"-R", "a+rX", root});
        engine = bin + "/Lumifram";
        builder = bin + "/Screen Saver Lumiframe";
    }

    // One of the tests' own clients, by its file name.
    QString tool(const QString& name) const { return m_tools.value(name); }

    QString engine, builder;

private:
    QTemporaryDir m_dir;
    QHash<QString, QString> m_tools;
};

// The user's ordinary window (wlbeneath): what it received, line by line.
class Beneath
{
public:
    template <typename Session>
    Beneath(Session& session, const Programs& programs)
    {
        QProcessEnvironment env;
        env.insert("QT_QPA_PLATFORM", "wayland");
        m_process = session.client(programs.tool("wlbeneath"), {}, env);
    }
    bool shown() { return received().contains("shown"); }
    QStringList received()
    {
        m_lines += QString::fromLocal8Bit(m_process->readAllStandardOutput());
        return m_lines.split('\n', Qt::SkipEmptyParts);
    }
    // What it received apart from being shown.
    QStringList input()
    {
        QStringList lines = received();
        lines.removeAll("shown");
        return lines;
    }

private:
    QProcess* m_process = nullptr;
    QString m_lines;
};

// The test's keyboard and pointer on a Wayland compositor (wlinput).
class Input
{
public:
    template <typename Session>
    Input(Session& session, const Programs& programs, const QStringList& layoutSize = {"1440", "600"})
    {
        m_process = session.client(programs.tool("wlinput"), layoutSize);
        m_ready = m_process->waitForReadyRead(10000) && m_process->readLine().trimmed() == "ready";
    }
    bool ready() const { return m_ready; }
    bool send(const QString& command)
    {
        m_process->write(command.toLocal8Bit() + "\n");
        m_process->waitForBytesWritten(5000);
        return m_process->waitForReadyRead(5000) && m_process->readLine().trimmed() == "ok";
    }

private:
    QProcess* m_process = nullptr;
    bool m_ready = false;
};

// The command line of the autostart entry the README points to, as the
// session would run it: the idle starter copied with the programs, and the
// idle time in seconds given.
inline QStringList autostartCommand(const Programs& programs, int seconds)
{
    QFile entry(LUMIFRAME_AUTOSTART);
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    QString exec;
    for (const QString& line : QString::fromUtf8(entry.readAll()).split('\n')) {
        if (line.startsWith("Exec="))
            exec = line.mid(5);
    }
    exec.replace("@LUMIFRAME_IDLE@", programs.tool("lumiframe-idle"))
        .replace(" 600", QStringLiteral(" %1").arg(seconds));
    // Its words, quotes as a desktop entry has them.
    QStringList command;
    static const QRegularExpression argument(R"re("([^"]*)"|(\S+))re");
    for (auto match = argument.globalMatch(exec); match.hasNext();) {
        const QRegularExpressionMatch next = match.next();
        command.append(next.captured(1).isEmpty() ? next.captured(2) : next.captured(1));
    }
    return command;
}
