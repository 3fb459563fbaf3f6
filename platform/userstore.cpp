#include "userstore.h"

#include "inifile.h"
#include "regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <optional>

namespace userstore {

namespace {

// A store is a few hundred bytes; a file far beyond this is not ours, and
// parsing it would only slow the start of both programs.
constexpr qint64 kMaxStoreBytes = 4 * 1024 * 1024;

QString settingsKey(const QString& section, const QString& key)
{
    return section.isEmpty() ? key : section + '/' + key;
}

std::optional<QByteArray> storeText(const QString& application)
{
    return ReadRegularFile(filePath(application), kMaxStoreBytes);
}

// The file must be ours to replace: missing, or an ordinary file of a sane
// size. The folder is private; QSettings creates its file with the process
// umask, and the store may hold a password digest, so the file is made
// private before the first write; the atomic replacement keeps that.
bool prepareForWrite(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink()) {
        if (!info.isFile() || info.size() > kMaxStoreBytes)
            return false;
    } else {
        if (!MakePrivateFolder(info.absolutePath()))
            return false;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
        file.close();
    }
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

QString filePath(const QString& application)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/' +
           application + '/' + application + ".ini";
}

bool readFromStore(const QString& application, const QString& section, const QString& key,
                   QString& text)
{
    const std::optional<QByteArray> bytes = storeText(application);
    if (!bytes)
        return false;
    text = inifile::value(*bytes, section, key).value_or(QString());
    return true;
}

QString read(const QString& application, const QString& section, const QString& key,
             const QString& defaultValue)
{
    const std::optional<QByteArray> bytes = storeText(application);
    if (!bytes)
        return defaultValue;
    return inifile::value(*bytes, section, key).value_or(defaultValue);
}

bool write(const QString& application, const QString& section, const QString& key,
           const QString& text)
{
    Batch batch(application);
    batch.write(section, key, text);
    return batch.commit();
}

Batch::Batch(const QString& application) : m_application(application) {}

void Batch::write(const QString& section, const QString& key, const QString& text)
{
    m_writes.push_back({section, key, text});
}

bool Batch::commit()
{
    const QList<Write> writes = std::exchange(m_writes, {});
    const QString path = filePath(m_application);
    if (!prepareForWrite(path))
        return false;
    const std::optional<QByteArray> before = ReadRegularFile(path, kMaxStoreBytes);
    if (!before)
        return false;

    // QSettings would write back a hand-written value as it reads it (an
    // unquoted comma makes a list, a ";" cuts it), so every value already
    // stored is given to it again as the exact text our reading sees.
    QSettings settings(path, QSettings::IniFormat);
    settings.clear();
    for (const inifile::Entry& entry : inifile::entries(*before))
        settings.setValue(settingsKey(entry.section, entry.key), entry.value);
    for (const Write& w : writes)
        settings.setValue(settingsKey(w.section, w.key), w.text);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace userstore
