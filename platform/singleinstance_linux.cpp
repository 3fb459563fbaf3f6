#include "singleinstance.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

// An advisory lock on the file, which the kernel lets go of with the process:
// a crashed holder leaves nothing to clean up, and taking it costs one system
// call (a lock file with the holder's details written costs a millisecond of
// every start).
struct SingleInstance::Lock {
    ~Lock()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int fd = -1;
};

namespace {

// Whether `folder` is the user's alone: a folder (not a link) owned by this
// user that nobody else may enter. One owned but open to others is closed.
bool privateFolder(const QString& folder)
{
    struct stat info {};
    const QByteArray path = QFile::encodeName(folder);
    if (folder.isEmpty() || ::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid())
        return false;
    return (info.st_mode & 077) == 0 || ::chmod(path.constData(), 0700) == 0;
}

// Where the lock lives: the user's runtime folder, or, without one (no
// XDG_RUNTIME_DIR, or one that is not the user's), a folder of the user's
// own in the cache folder; never a folder others may write in (another user
// holding a lock there would keep every start from running).
QString lockFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (privateFolder(runtime))
        return runtime;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString own = cache + "/lumiframe";
    QDir().mkpath(cache);
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return privateFolder(own) ? own : QString();
}

} // namespace

SingleInstance::SingleInstance(const QString& programName, bool recordHolder)
    : m_lock(std::make_unique<Lock>())
{
    const QString folder = lockFolder();
    if (folder.isEmpty()) {
        m_first = true; // no folder of the user's own: nobody is kept out
        return;
    }
    // Not the ".lock" file of a lock file's kind: an older build beside this
    // one (a benchmark's baseline) would take this empty file for a holder.
    const QByteArray path = QFile::encodeName(folder + '/' + programName + ".instance");
    m_lock->fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // A lock that cannot be made at all (a folder we may not write in) stops
    // nobody: the program runs as if it were the only one.
    m_first = m_lock->fd < 0 || ::flock(m_lock->fd, LOCK_EX | LOCK_NB) == 0;
    // A lock without its holder's number written is simply never ended
    // from outside.
    if (recordHolder && m_lock->fd >= 0 && m_first && ::ftruncate(m_lock->fd, 0) == 0) {
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        (void)::pwrite(m_lock->fd, pid.constData(), size_t(pid.size()), 0);
    }
}

void SingleInstance::EndHolder(const QString& programName)
{
    const QString folder = lockFolder();
    if (folder.isEmpty())
        return;
    const QByteArray path = QFile::encodeName(folder + '/' + programName + ".instance");
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    const pid_t holder = got > 0 ? pid_t(std::strtol(text, nullptr, 10)) : 0;
    // Held (no shared lock to be had) by a live process: told to end.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && holder > 1 && holder != ::getpid()) {
        ::kill(holder, SIGTERM);
        // Gone once its lock is free: every 10 ms, about a second in all.
        for (int tries = 0; tries < 100 && ::flock(fd, LOCK_SH | LOCK_NB) != 0; ++tries)
            ::usleep(10000);
    }
    ::close(fd);
}

SingleInstance::~SingleInstance() = default;
