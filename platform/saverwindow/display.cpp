/*
 * Counts show and hide calls and turns the count's sign into Qt's application-wide override
 * cursor.
 */
#include "saverwindow/display.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
int g_cursorCount = 0; // one counter for the one UI thread
}

int ShowCursor(bool show)
{
    const int before = g_cursorCount;
    g_cursorCount += show ? 1 : -1;
    // Override cursors stack, so only a crossing acts: -1 to -2 pushes nothing.
    if (before >= 0 && g_cursorCount < 0)
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    else if (before < 0 && g_cursorCount >= 0)
        QGuiApplication::restoreOverrideCursor();
    return g_cursorCount;
}
