#include "userstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace userstore {

namespace {

// A store is a few hundred bytes; a file far beyond this is not ours, and
// parsing it would only slow the start of both programs.
constexpr qint64 kMaxStoreBytes = 4 * 1024 * 1024;

QString settingsKey(const QString& section, const QString& key) { return section + '/' + key; }

// QSettings creates its file with the process umask; the store may hold a
// password digest, so it is made private before the first write, and the
// atomic replacement keeps those permissions.
void ensurePrivateFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        QDir().mkpath(info.absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.close();
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool tooLarge(const QString& path) { return QFileInfo(path).size() > kMaxStoreBytes; }

} // namespace

QString filePath(const QString& application)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/' +
           application + '/' + application + ".ini";
}

QString read(const QString& application, const QString& section, const QString& key,
             const QString& defaultValue)
{
    const QString path = filePath(application);
    if (tooLarge(path))
        return defaultValue;
    const QSettings settings(path, QSettings::IniFormat);
    const QVariant value = settings.value(settingsKey(section, key));
    if (!value.isValid())
        return defaultValue;
    // A hand-written value with unquoted commas reads back as a list.
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(',');
    return value.toString();
}

bool write(const QString& application, const QString& section, const QString& key,
           const QString& text)
{
    const QString path = filePath(application);
    if (tooLarge(path))
        return false;
    ensurePrivateFile(path);
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(settingsKey(section, key), text);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace userstore
