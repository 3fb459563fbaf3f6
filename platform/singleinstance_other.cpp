/*
 * Takes a lock file named after the program in a single attempt, without waiting, and keeps it
 * until the object is destroyed; m_first records whether the attempt succeeded.
 */
#include "singleinstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

struct SingleInstance::Lock {
    explicit Lock(const QString& path) : file(path) {}
    QLockFile file;
};

SingleInstance::SingleInstance(const QString& programName, bool)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    m_lock = std::make_unique<Lock>(folder + '/' + programName + ".lock");
    m_first = m_lock->file.tryLock(0);
}

SingleInstance::~SingleInstance() = default;

void SingleInstance::EndHolder(const QString&) {}
