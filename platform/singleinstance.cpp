/*
 * Tries a per-program lock file once, without waiting, and remembers whether that worked.
 */
#include "singleinstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

SingleInstance::SingleInstance(const QString& programName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    m_lock = std::make_unique<QLockFile>(folder + '/' + programName + ".lock");
    m_first = m_lock->tryLock(0);
}

// Defined here because unique_ptr needs the complete QLockFile to delete it.
SingleInstance::~SingleInstance() = default;
