#pragma once

#include <QString>
#include <QStringList>

// Files, folders and programs: no windows here (see display.h).

// An ordinary file of that name: not a folder, not hidden (a name starting
// with a dot). Any failure of the test counts as missing.
bool FileExists(const QString& path);

// What a test of a file or folder found. Failed means the test itself could
// not be made: no permission on a folder on the way, an I/O error, a loop of
// links, a name too long. A name that is not there, or that leads through
// something that is no folder, is Missing, as is an empty name.
enum class PathTest { Found, Missing, Failed };

// Whether an ordinary file of that name exists (as FileExists, but telling a
// failed test apart from a missing file).
PathTest TestOrdinaryFile(const QString& path);

// Whether the folder holds at least one ordinary, non-hidden file (or, with
// `orFolders`, a non-hidden folder: a photo library holds its pictures in
// folders below). Stops at the first, so a folder of many thousands costs
// no more than one of a few. Both programs ask this one rule.
PathTest TestFolderHoldsFiles(const QString& folder, bool orFolders = false);

// Makes the folder the current one; false when it does not exist.
bool ChangeDirectory(const QString& folder);

// Starts a program with an argument list (never through a shell) and does not
// wait for it. False when it could not be started.
bool StartProgram(const QString& program, const QStringList& arguments = {},
                  const QString& workingFolder = QString());

// The program file name on this platform: "name" here, "name.exe" on Windows.
QString ExecutableFileName(const QString& baseName);

