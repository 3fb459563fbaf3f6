/*
 * Thin wrappers over Qt's folder and process calls and the file test declared in the header.
 */
#include "files/system.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    return TestOrdinaryFile(path) == PathTest::Found;
}

bool ChangeDirectory(const QString& folder)
{
    // The current folder belongs to the whole process, so this changes how relative paths resolve
    // in every thread.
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

