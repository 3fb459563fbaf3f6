#include "settingsstore.h"

#include "userstore.h"

QString ReadSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    return userstore::read(QString::fromLatin1(kApplicationName), section, key, defaultValue);
}

bool WriteSetting(const QString& section, const QString& key, const QString& text)
{
    return userstore::write(QString::fromLatin1(kApplicationName), section, key, text);
}
