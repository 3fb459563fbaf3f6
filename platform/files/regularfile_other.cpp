/*
 * Reads, makes and replaces files and folders through Qt alone. Each function works by itself on
 * the path it is given, and failures come back as an empty optional, false or a ReplaceResult.
 */
#include "files/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.read(maxBytes + 1).left(maxBytes);
}

bool MakePrivateFolder(const QString& path)
{
    // A folder already there is accepted with its permissions unchanged; mkpath and the narrowing
    // to the owner run only when there is none.
    return QFileInfo(path).isDir() ||
           QDir().mkpath(path) &&
               QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner);
}

ReplaceResult ReplaceFile(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    // A link is followed, so that the commit replaces the file it points to and the link itself
    // stays.
    const QString target = info.isSymLink() ? info.symLinkTarget() : path;
    if (QFileInfo(target).exists() && !QFileInfo(target).isFile())
        return {ReplaceError::NotAFile, QString()};
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return {ReplaceError::NotWritable, file.errorString()};
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Flushing here brings out write errors while the old file can still be kept.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString detail = file.errorString();
        file.cancelWriting();
        return {ReplaceError::Failed, detail};
    }
    if (!file.commit())
        return {ReplaceError::Failed, file.errorString()};
    return {};
}

bool OwnedByOtherUser(const QString&) { return false; }
