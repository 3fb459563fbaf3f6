// lumiframe-idle [SECONDS]: starts the screen saver (Lumifram, beside this
// program) after SECONDS idle seconds (600 unless given), on every desktop;
// the autostart entry runs it at login.
#include "idlestart.h"

#include <QCoreApplication>
#include <QDir>

#include <unistd.h>

#include <cstdio>
#include <vector>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    bool ok = true;
    const int seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt(&ok) : 600;
    if (!ok || seconds <= 0) {
        std::fprintf(stderr, "Usage: lumiframe-idle [SECONDS]  (the idle time, 600 unless given)\n");
        return 2;
    }
    IdleStart start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Lumifram")),
                    seconds);
    const IdleStart::Watch watch = IdleStart::WatchFor();
    if (watch == IdleStart::Watch::Gnome) {
        if (!start.WatchGnome()) {
            std::fprintf(stderr, "lumiframe-idle: GNOME's idle watch could not be added\n");
            return 1;
        }
        return QCoreApplication::exec();
    }
    if (watch == IdleStart::Watch::None) {
        std::fprintf(stderr, "lumiframe-idle: no desktop session (neither WAYLAND_DISPLAY nor DISPLAY)\n");
        return 1;
    }
    if (watch == IdleStart::Watch::XssLock) {
        // The X server's idle time; its blanking cycle off.
        QProcess::execute(QStringLiteral("xset"),
                          {QStringLiteral("s"), QString::number(seconds), QStringLiteral("0")});
    }
    // The watcher takes this process's place (the session ends it at logout).
    const QStringList command = start.Command(watch);
    std::vector<QByteArray> words;
    for (const QString& word : command)
        words.push_back(word.toLocal8Bit());
    std::vector<char*> arguments;
    for (QByteArray& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    std::fprintf(stderr, "lumiframe-idle: %s could not be started (is it installed?)\n", arguments[0]);
    return 1;
}
