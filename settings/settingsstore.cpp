/*
 * Ties the user store's functions to one application name, so that callers give only section and
 * key. Single reads and writes go straight through, a batch holds its writes until Commit, and a
 * snapshot answers from text read once.
 */
#include "settingsstore.h"

#include "store/inifile.h"

namespace {
QString application() { return QString::fromLatin1(kApplicationName); }
} // namespace

QString ReadSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    return userstore::read(application(), section, key, defaultValue);
}

bool ReadSettingFromStore(const QString& section, const QString& key, QString& text)
{
    return userstore::readFromStore(application(), section, key, text);
}

bool WriteSetting(const QString& section, const QString& key, const QString& text)
{
    return userstore::write(application(), section, key, text);
}

SettingsBatch::SettingsBatch() : m_batch(application()) {}

void SettingsBatch::WriteSetting(const QString& section, const QString& key, const QString& text)
{
    m_batch.write(section, key, text);
}

userstore::WriteResult SettingsBatch::Commit() { return m_batch.commit(); }

QString StoreFilePath() { return userstore::filePath(application()); }

std::optional<StoreSnapshot> StoreSnapshot::Read()
{
    std::optional<QByteArray> text = userstore::readAll(application());
    // No snapshot at all, so that a failed read stays distinct from a key that is missing.
    if (!text)
        return std::nullopt;
    return StoreSnapshot(std::move(*text));
}

std::optional<QString> StoreSnapshot::value(const QString& section, const QString& key) const
{
    // Looks only in the bytes Read kept: a later write needs a new snapshot.
    return inifile::value(m_text, section, key);
}
