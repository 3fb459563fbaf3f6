#pragma once

#include <QString>
#include <QStringList>

// How the user makes the engine the screen saver in this operating system:
// eight short numbered lines, one per label of the builder's last page.
// `engine` is the engine's program file with its full path.
QStringList ScreenSaverInstructions(const QString& engine);
