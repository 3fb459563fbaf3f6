#include "settingsstore.h"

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

bool SettingsBatch::Commit() { return m_batch.commit(); }
