/*
 * Reads size-limited files and creates folders through Qt's portable file classes alone, with no
 * direct system calls.
 */
#include "regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes)
{
    const QFileInfo info(path);
    // Tested before opening: a missing path or a folder fails isFile(), while a file of exactly
    // maxBytes passes.
    if (!info.isFile() || info.size() > maxBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.read(maxBytes + 1).left(maxBytes);
}

bool MakePrivateFolder(const QString& path)
{
    // An existing folder ends the expression here, so its permissions stay untouched.
    return QFileInfo(path).isDir() ||
           QDir().mkpath(path) &&
               QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner);
}
