#include "store/userstore.h"

#include "files/regularfile.h"
#include "store/inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStandardPaths>

#include <optional>

namespace userstore {

namespace {

// A store is a few hundred bytes; a file far beyond this is not ours, and
// parsing it would only slow the start of both programs.
constexpr qint64 kMaxStoreBytes = 4 * 1024 * 1024;

std::optional<QByteArray> storeText(const QString& application)
{
    return ReadRegularFile(filePath(application), kMaxStoreBytes);
}

// Why the file at path could not be replaced, as far as the file system
// tells: asked after the failure, so that a write that works costs nothing.
WriteResult failureAt(const QString& path, const QString& detail)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return {WriteFailure::NotAFile, detail};
    if (OwnedByOtherUser(path))
        return {WriteFailure::OtherOwner, detail};
    if (info.isFile() && info.size() > kMaxStoreBytes)
        return {WriteFailure::TooLarge, detail};
    QString folder = info.absolutePath();
    while (!QFileInfo(folder).isDir() && folder != QFileInfo(folder).absolutePath())
        folder = QFileInfo(folder).absolutePath();
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.isReadOnly())
        return {WriteFailure::ReadOnly, detail};
    if (!QFileInfo(folder).isWritable() || (info.exists() && !info.isWritable()))
        return {WriteFailure::ReadOnly, detail};
    // A store is small: a disk without room for one more is full.
    if (storage.isValid() && storage.bytesAvailable() < 64 * 1024)
        return {WriteFailure::DiskFull, detail};
    return {WriteFailure::Other, detail};
}

// Replaces the file with bytes, readable by its owner only: the store may
// hold a password digest.
WriteResult replaceFile(const QString& path, const QByteArray& bytes)
{
    const ReplaceResult replaced = ReplaceFile(path, bytes);
    switch (replaced.error) {
    case ReplaceError::None: return {};
    case ReplaceError::NotAFile: return {WriteFailure::NotAFile, replaced.detail};
    case ReplaceError::OtherOwner: return {WriteFailure::OtherOwner, replaced.detail};
    case ReplaceError::NotWritable: return {WriteFailure::ReadOnly, replaced.detail};
    case ReplaceError::NoSpace: return {WriteFailure::DiskFull, replaced.detail};
    case ReplaceError::Failed: break;
    }
    return failureAt(path, replaced.detail);
}

} // namespace

QString filePath(const QString& application)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/' +
           application + '/' + application + ".ini";
}

std::optional<QByteArray> readAll(const QString& application) { return storeText(application); }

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
    return batch.commit().ok();
}

QString describe(const WriteResult& result)
{
    switch (result.failure) {
    case WriteFailure::None: return QString();
    case WriteFailure::NotAFile: return QStringLiteral("it is not a file");
    case WriteFailure::TooLarge: return QStringLiteral("it is too large to be a settings file");
    case WriteFailure::ReadOnly: return QStringLiteral("the disk or folder is read-only");
    case WriteFailure::DiskFull: return QStringLiteral("the disk is full");
    case WriteFailure::OtherOwner: return QStringLiteral("it belongs to another user");
    case WriteFailure::Other: break;
    }
    return result.detail.isEmpty() ? QStringLiteral("it could not be written") : result.detail;
}

Batch::Batch(const QString& application) : m_application(application) {}

void Batch::write(const QString& section, const QString& key, const QString& text)
{
    m_writes.push_back({section, key, text});
}

WriteResult Batch::commit()
{
    const QList<inifile::Write> writes = std::exchange(m_writes, {});
    const QString path = filePath(m_application);
    const QFileInfo info(path);
    QByteArray before;
    if (info.exists()) {
        // Only an ordinary file of a sane size is ours to replace.
        const std::optional<QByteArray> bytes = ReadRegularFile(path, kMaxStoreBytes);
        if (!bytes)
            return failureAt(path, QString());
        before = *bytes;
    } else if (!info.isSymLink() && !MakePrivateFolder(info.absolutePath())) {
        return failureAt(path, QString());
    }
    const QByteArray after = inifile::withValues(before, writes);
    // The file holds these values already (the builder records where it runs
    // from at every start): nothing to replace, and no flush to the disk to
    // wait for. A file that is not yet private, or not its user's, is still
    // replaced (or refused) as before.
    constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                 QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                 QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (info.exists() && after == before && !(info.permissions() & kOthers) && !OwnedByOtherUser(path))
        return {};
    return replaceFile(path, after);
}

} // namespace userstore
