/*
 * Returns a fixed list of eight steps that choose the screen saver through the Start button and
 * Control Panel; the text does not depend on the engine's path, so that parameter is unnamed.
 */
#include "controls/screensaverinstructions.h"

QStringList ScreenSaverInstructions(const QString&)
{
    return {
        QStringLiteral("1. Press \"Start\" Button (usually in lower left of screen)"),
        QStringLiteral("2. Select \"Settings\""),
        QStringLiteral("3. Select \"Control Panel\""),
        QStringLiteral("4. In control panel window double click \"Display\" icon"),
        QStringLiteral("5. Select \"Screen Saver\" Tab in the Display Properties"),
        QStringLiteral("6. Select \"Lumifram\" in the drop down  "),
        QStringLiteral("7. Click \"Preview\" Button to watch "),
        QStringLiteral("8. Click \"OK\" Button to make it current Screen Saver"),
    };
}
