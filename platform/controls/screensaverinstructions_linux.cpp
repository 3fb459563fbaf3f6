#include "controls/screensaverinstructions.h"

#include <QDir>
#include <QFileInfo>

// The idle starter beside the engine (lumiframe-idle) watches the session
// the way its desktop allows (see the README); the desktop's own screen
// blanking and lock must come later than the screen saver, or not at all.
QStringList ScreenSaverInstructions(const QString& engine)
{
    const QFileInfo engineFile(engine);
    const QString idle = engineFile.dir().filePath(QStringLiteral("lumiframe-idle"));
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    QString own;
    if (desktop.contains(QLatin1String("GNOME"), Qt::CaseInsensitive))
        own = QStringLiteral("4. Set GNOME's Screen Blank above 10 minutes");
    else if (desktop.contains(QLatin1String("KDE"), Qt::CaseInsensitive))
        own = QStringLiteral("4. Set Plasma's screen lock above 10 minutes");
    else
        own = QStringLiteral("4. Turn off your desktop's own screen saver and lock");
    return {
        QStringLiteral("1. Open your desktop's list of start-up programs"),
        QStringLiteral("2. Add a start-up program with this command:"),
        QStringLiteral("\"%1\" 600").arg(idle),
        QStringLiteral("3. 600 is the idle time in seconds (10 minutes)"),
        own,
        QStringLiteral("5. Log out and back in (or run the command now)"),
        QStringLiteral("6. Leave the computer idle to watch it"),
        QStringLiteral("7. Move the mouse or press a key to end it"),
    };
}
