/*
 * Tells whether a path is a visible ordinary file, and whether a folder holds one, keeping "not
 * there" apart from "could not look". Links count by their targets, and both tests keep the first
 * answer that settles the matter.
 */
#include "files/system.h"
#include "files/systemname.h"

#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// The errors that mean "not there" rather than "could not look".
bool meansMissing(int error) { return error == ENOENT || error == ENOTDIR; }

bool hiddenName(const char* name) { return name[0] == '.'; }

} // namespace

PathTest TestOrdinaryFile(const QString& path)
{
    if (path.isEmpty())
        return PathTest::Missing;
    const QByteArray name = SystemNameBytes(path);
    // The system call would stop at the NUL and test a shorter name than the one given.
    if (name.contains('\0'))
        return PathTest::Missing;
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return meansMissing(errno) ? PathTest::Missing : PathTest::Failed;
    if (!S_ISREG(info.st_mode))
        return PathTest::Missing;
    const qsizetype slash = name.lastIndexOf('/');
    // With no slash the index is -1, so the name is checked from its first byte.
    return hiddenName(name.constData() + slash + 1) ? PathTest::Missing : PathTest::Found;
}

PathTest TestFolderHoldsFiles(const QString& folder, bool orFolders)
{
    if (folder.isEmpty())
        return PathTest::Missing;
    const QByteArray name = SystemNameBytes(folder);
    if (name.contains('\0'))
        return PathTest::Missing;
    DIR* dir = ::opendir(name.constData());
    if (!dir)
        return meansMissing(errno) ? PathTest::Missing : PathTest::Failed;
    PathTest result = PathTest::Missing;
    const int fd = ::dirfd(dir);
    // readdir returns null both at the end and on an error; only errno, cleared beforehand, tells
    // them apart.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (hiddenName(entry->d_name))
            continue;
        struct stat info {};
        // A link counts by what it leads to, as a listing of the folder
        // would show it.
        if (::fstatat(fd, entry->d_name, &info, 0) == 0 &&
            (S_ISREG(info.st_mode) || (orFolders && S_ISDIR(info.st_mode)))) {
            result = PathTest::Found;
            break;
        }
        // A broken link leaves errno set by fstatat, which would make the end of the folder look
        // like a failed read.
        errno = 0;
    }
    if (result == PathTest::Missing && errno != 0)
        result = PathTest::Failed;
    ::closedir(dir);
    return result;
}
