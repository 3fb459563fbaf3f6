#include "saverwindow/display.h"

#include <QGuiApplication>
#include <QWidget>

namespace {
int g_cursorCount = 0; // one counter for the one UI thread
}

int ShowCursor(bool show)
{
    const int before = g_cursorCount;
    g_cursorCount += show ? 1 : -1;
    if (before >= 0 && g_cursorCount < 0)
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    else if (before < 0 && g_cursorCount >= 0)
        QGuiApplication::restoreOverrideCursor();
    return g_cursorCount;
}

void SetWindowPosTopmost(QWidget* window)
{
    if (!window)
        return;
    const bool wasVisible = window->isVisible();
    const Qt::WindowStates states = window->windowState();
    if (!(window->windowFlags() & Qt::WindowStaysOnTopHint)) {
        // Changing a flag re-creates the native window and hides it.
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    if (!(states & Qt::WindowFullScreen))
        window->move(0, 0);
    if (wasVisible && !window->isVisible()) {
        window->setWindowState(states);
        window->show();
    }
}
