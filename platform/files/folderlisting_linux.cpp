/*
 * Identifies folders and lists their entries straight from the system calls, so that an entry
 * whose type readdir reports costs no stat of its own. InspectFolder gives a walker the identity
 * to compare and the sign to keep out; ListFolder then hands over the entries. Neither keeps
 * anything between calls.
 */
#include "files/folderlisting.h"

#include <QFile>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace {

bool systemFileSystem(long type)
{
    switch (type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
        return true;
    default:
        return false;
    }
}

// Lets a unique_ptr close the directory on every way out of ListFolder, an exception from `entry`
// included.
struct CloseDir {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

} // namespace

std::optional<FolderInfo> InspectFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    FolderInfo folder;
    folder.id = {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)};
    struct statfs fs {};
    // If statfs fails, the folder counts as an ordinary one.
    folder.system = ::statfs(name.constData(), &fs) == 0 && systemFileSystem(long(fs.f_type));
    return folder;
}

bool ListFolder(const QString& path,
                const std::function<bool(const char* name, std::size_t length, EntryKind kind, bool isLink)>& entry)
{
    const std::unique_ptr<DIR, CloseDir> dir(::opendir(QFile::encodeName(path).constData()));
    if (!dir)
        return false;
    const int fd = ::dirfd(dir.get());
    while (const dirent* e = ::readdir(dir.get())) {
        if (e->d_name[0] == '.')
            continue; // hidden, and . and ..
        unsigned char type = e->d_type;
        // Noted now, because the lookup below overwrites `type` with the target's.
        const bool isLink = type == DT_LNK;
        if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat info {};
            if (::fstatat(fd, e->d_name, &info, 0) != 0)
                continue; // a broken link
            type = S_ISREG(info.st_mode) ? DT_REG : S_ISDIR(info.st_mode) ? DT_DIR : DT_UNKNOWN;
        }
        if (type != DT_REG && type != DT_DIR)
            continue;
        // The name lies in readdir's own buffer, good only until the next read: `entry` must copy
        // what it keeps.
        if (!entry(e->d_name, std::strlen(e->d_name), type == DT_REG ? EntryKind::File : EntryKind::Folder,
                   isLink))
            break;
    }
    return true;
}
