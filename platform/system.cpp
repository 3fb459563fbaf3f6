/*
 * Carries out small desktop and file requests through Qt: cursor visibility, a topmost window,
 * file lookups, program starts and pending events. The functions stand alone except for the cursor
 * counter, which ShowCursor keeps between calls. That counter has no locking, so ShowCursor
 * belongs on the UI thread.
 */
#include "system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSysInfo>
#include <QWidget>

namespace {
int g_cursorCount = 0; // Windows keeps one counter per thread; we have one UI thread
}

int ShowCursor(bool show)
{
    const int before = g_cursorCount;
    g_cursorCount += show ? 1 : -1;
    // Qt stacks override cursors, so one is pushed only on the step from 0 to -1 and popped only
    // on the way back. Hide, hide, show leaves the count at -1 and the cursor hidden.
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
    // Restores the saved states before showing, so that a full-screen window comes back
    // full-screen. A window that was hidden at the start stays hidden.
    if (wasVisible && !window->isVisible()) {
        window->setWindowState(states);
        window->show();
    }
}

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.fileName().startsWith('.');
}

QStringList ListFiles(const QString& folder)
{
    // QDir takes an empty path for the current folder, which would be listed instead.
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    return dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

bool ChangeDirectory(const QString& folder)
{
    return !folder.isEmpty() && QDir::setCurrent(folder);
}

bool StartProgram(const QString& program, const QStringList& arguments,
                  const QString& workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
}

QString ExecutableFileName(const QString& baseName)
{
    return QSysInfo::productType() == QLatin1String("windows") ? baseName + ".exe" : baseName;
}

void DoEvents() { QCoreApplication::processEvents(); }
