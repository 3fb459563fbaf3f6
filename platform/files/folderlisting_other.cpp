/*
 * Answers the same two questions through the toolkit's file classes, with no device and node to go
 * by: a folder's identity is made from its canonical path, so a link and its target come out
 * equal.
 */
#include "files/folderlisting.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QHash>

std::optional<FolderInfo> InspectFolder(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isDir())
        return std::nullopt;
    const QString canonical = info.canonicalFilePath();
    FolderInfo folder;
    // One path hashed under two seeds: two folders count as one only when both values agree.
    folder.id = {std::uint64_t(qHash(canonical)), std::uint64_t(qHash(canonical, 0x9e3779b9u))};
    return folder;
}

bool ListFolder(const QString& path,
                const std::function<bool(const char* name, std::size_t length, EntryKind kind, bool isLink)>& entry)
{
    if (!QFileInfo(path).isDir())
        return false;
    QDirIterator it(path, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QByteArray name = info.fileName().toUtf8();
        if (!entry(name.constData(), std::size_t(name.size()), info.isDir() ? EntryKind::Folder : EntryKind::File,
                   info.isSymLink()))
            break;
    }
    return true;
}
