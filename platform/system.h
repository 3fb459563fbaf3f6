#pragma once

#include <QString>
#include <QStringList>

// Files, folders and programs: no windows here (see display.h).

// An ordinary file of that name: not a folder, not hidden (a name starting
// with a dot). Any failure of the test counts as missing.
bool FileExists(const QString& path);

// The names (without folder) of the ordinary, non-hidden files in a folder,
// in name order, letter case ignored. Empty for a missing folder.
QStringList ListFiles(const QString& folder);

// Makes the folder the current one; false when it does not exist.
bool ChangeDirectory(const QString& folder);

// Starts a program with an argument list (never through a shell) and does not
// wait for it. False when it could not be started.
bool StartProgram(const QString& program, const QStringList& arguments = {},
                  const QString& workingFolder = QString());

// The program file name on this platform: "name" here, "name.exe" on Windows.
QString ExecutableFileName(const QString& baseName);

// Lets pending events run.
void DoEvents();
