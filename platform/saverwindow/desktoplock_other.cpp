// Elsewhere no desktop lock is asked for: the screen saver's own prompt is
// all there is.
#include "saverwindow/desktoplock.h"

#include <QTimer>

class DesktopLock::Backend {};

DesktopLock::DesktopLock(QObject* parent) : QObject(parent) {}
DesktopLock::~DesktopLock() = default;

void DesktopLock::Lock()
{
    QTimer::singleShot(0, this, [this] { emit failed(QStringLiteral("no desktop lock here")); });
}

void DesktopLock::tryNext() {}
void DesktopLock::askWhetherUp() {}
