#include "regularfile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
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
