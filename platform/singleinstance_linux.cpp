#include "singleinstance.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

SingleInstance::SingleInstance(const QString& programName) : m_lock(std::make_unique<Lock>())
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // Not the ".lock" file of a lock file's kind: an older build beside this
    // one (a benchmark's baseline) would take this empty file for a holder.
    const QByteArray path = QFile::encodeName(folder + '/' + programName + ".instance");
    m_lock->fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // A lock that cannot be made at all (a folder we may not write in) stops
    // nobody: the program runs as if it were the only one.
    m_first = m_lock->fd < 0 || ::flock(m_lock->fd, LOCK_EX | LOCK_NB) == 0;
}

SingleInstance::~SingleInstance() = default;
