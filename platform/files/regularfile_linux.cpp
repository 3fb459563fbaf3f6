#include "files/regularfile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxBytes) {
        QByteArray buffer;
        buffer.resize(qsizetype(info.st_size));
        qsizetype filled = 0;
        bool failed = false;
        while (filled < buffer.size()) {
            const ssize_t n = ::read(fd, buffer.data() + filled, size_t(buffer.size() - filled));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                failed = true;
                break;
            }
            if (n == 0)
                break; // shrank while being read
            filled += n;
        }
        if (!failed) {
            buffer.truncate(filled);
            bytes = std::move(buffer);
        }
    }
    ::close(fd);
    return bytes;
}

bool MakePrivateFolder(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    // Every folder made on the way is private too (as the XDG base-directory
    // rules ask of a missing configuration folder): a folder open to others
    // above the store would let them move the store's folder aside.
    const QString parent = info.absolutePath();
    if (parent != info.absoluteFilePath() && !MakePrivateFolder(parent))
        return false;
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    if (::mkdir(name.constData(), 0700) == 0)
        ::chmod(name.constData(), 0700); // the umask may have taken the owner's bits too
    else if (errno != EEXIST)
        return false;
    return QFileInfo(path).isDir();
}

namespace {

ReplaceResult failed(int error)
{
    const QString detail = QString::fromLocal8Bit(std::strerror(error));
    switch (error) {
    case ENOSPC:
    case EDQUOT: return {ReplaceError::NoSpace, detail};
    case EROFS:
    case EACCES:
    case EPERM: return {ReplaceError::NotWritable, detail};
    case EISDIR: return {ReplaceError::NotAFile, detail};
    default: return {ReplaceError::Failed, detail};
    }
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

// The file a path names once every symbolic link on its last part is
// followed; the link's target need not exist. Empty, with errno set, for a
// loop of links or a link that cannot be read.
QByteArray followLinks(QByteArray path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0)
            return errno == ENOENT ? path : QByteArray();
        if (!S_ISLNK(info.st_mode))
            return path;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.constData(), target, sizeof target);
        if (length < 0)
            return {};
        if (size_t(length) >= sizeof target) {
            errno = ENAMETOOLONG;
            return {};
        }
        QByteArray next(target, length);
        path = next.startsWith('/') ? next : folderOf(path) + '/' + next;
    }
    errno = ELOOP;
    return {};
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

// Reads the file back: what reached it must be what was meant, to the byte.
bool holds(const QByteArray& path, const QByteArray& bytes)
{
    const std::optional<QByteArray> written = ReadRegularFile(QFile::decodeName(path), bytes.size());
    if (written && *written == bytes)
        return true;
    errno = EIO;
    return false;
}

} // namespace

ReplaceResult ReplaceFile(const QString& path, const QByteArray& bytes)
{
    const QByteArray target = followLinks(QFile::encodeName(path));
    if (target.isEmpty())
        return failed(errno);
    struct stat info {};
    if (::stat(target.constData(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return {ReplaceError::NotAFile, QString()};
        // The new file would be ours: never take a file over from its owner.
        if (info.st_uid != ::geteuid())
            return {ReplaceError::OtherOwner, QString()};
        if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
            return failed(errno);
    } else if (errno != ENOENT) {
        return failed(errno);
    }

    const QByteArray folder = folderOf(target);
    QByteArray temporary = folder + "/." + target.mid(folder.size() + 1) + ".XXXXXX";
    // mkostemp makes the file for its owner only (0600), whatever the umask.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    // close() is where some network file systems report a failed write.
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && !holds(temporary, bytes)) {
        written = false;
        error = errno;
    }
    if (!written || ::rename(temporary.constData(), target.constData()) != 0) {
        if (written)
            error = errno;
        ::unlink(temporary.constData());
        return failed(error);
    }
    // The rename itself reaches the disk only with the folder: without this a
    // power cut could bring back the old store, or none.
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return {};
}

bool OwnedByOtherUser(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && info.st_uid != ::geteuid();
}
