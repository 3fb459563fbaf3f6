#include "screensaverinstructions.h"

// The session's locker starts the engine when the X server reports the
// session idle (see the README: xset and xss-lock).
QStringList ScreenSaverInstructions(const QString& engine)
{
    return {
        QStringLiteral("1. Install xss-lock (sudo apt install xss-lock)"),
        QStringLiteral("2. Open your desktop's list of start-up programs"),
        QStringLiteral("3. Add a start-up program with this command:"),
        QStringLiteral("xss-lock -- \"%1\" /s").arg(engine),
        QStringLiteral("4. Set the idle time, e.g. 10 minutes: xset s 600"),
        QStringLiteral("5. Log out and back in (or run the command now)"),
        QStringLiteral("6. Leave the computer idle to watch it"),
        QStringLiteral("7. Move the mouse or press a key to end it"),
    };
}
