/*
 * Answers restoring's reads from the resets first and the settings store second, and runs the
 * error handler for steps that failed. File and folder tests go through LookUpOnShare and yield a
 * PathTest for Restored to judge.
 */
#include "restoring.h"

#include "files/sharelookup.h"

#include "settingsstore.h"
#include "storekeys.h"

#include <utility>

Restoring::Restoring(std::function<void()> errorHandler) : m_errorHandler(std::move(errorHandler)) {}

bool Restoring::Restored(bool ok)
{
    if (!ok)
        m_errorHandler();
    return ok;
}

bool Restoring::Restored(PathTest found)
{
    // Failed runs the handler yet still returns true; Missing alone gives false, and without the
    // handler.
    if (found == PathTest::Failed)
        m_errorHandler();
    return found != PathTest::Missing;
}

QString Restoring::Data(const char* key, const QString& defaultValue) const
{
    const auto reset = m_resets.constFind(QString::fromLatin1(key));
    if (reset != m_resets.constEnd())
        return *reset;
    return ReadSetting(QString::fromLatin1(storekeys::kData), QString::fromLatin1(key), defaultValue);
}

bool Restoring::DataIs(const char* key, const char* value, const QString& defaultValue) const
{
    return Data(key, defaultValue) == QLatin1String(value);
}

void Restoring::Reset(const char* key, const QString& text) { m_resets.insert(QString::fromLatin1(key), text); }

PathTest Restoring::TestFile(const QString& path)
{
    // A lookup without an answer becomes Missing, not Failed, so Restored does not run the error
    // handler for it.
    return LookUpOnShare<PathTest>(path, [path] { return TestOrdinaryFile(path); }).value_or(PathTest::Missing);
}

PathTest Restoring::TestFolder(const QString& folder, bool orFolders)
{
    return LookUpOnShare<PathTest>(folder, [folder, orFolders] { return TestFolderHoldsFiles(folder, orFolders); })
        .value_or(PathTest::Missing);
}
