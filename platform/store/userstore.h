#pragma once

#include "store/inifile.h"

#include <QList>
#include <optional>
#include <QString>

// The per-user store of application / section / key to text. On this platform
// an INI file per application under the user's configuration folder
// ($XDG_CONFIG_HOME, by default ~/.config): <application>/<application>.ini.
// The folder is created for its owner only (0700) and the file readable by
// its owner only (0600). Every write replaces the whole file atomically and
// durably, so neither a crash nor a full disk ever leaves less than the old
// file or the whole new one. Only an ordinary file is read: a
// FIFO or a device in its place is never waited on.
namespace userstore {

QString filePath(const QString& application);

// The stored text, or defaultValue when the key (or its section) is missing
// or the store cannot be read.
QString read(const QString& application, const QString& section, const QString& key,
             const QString& defaultValue = QString());

// Like read, but tells a store that could not be read (missing, not an
// ordinary file, unreadable, far too large) apart: false then, and text is
// left alone. A key missing from a readable store gives true and empty text.
bool readFromStore(const QString& application, const QString& section, const QString& key,
                   QString& text);

// The whole store's text as it stands, read once; nothing when the store
// could not be read (missing, not an ordinary file, unreadable, far too large).
std::optional<QByteArray> readAll(const QString& application);

// Why a write did not land. The file is then as it was.
enum class WriteFailure {
    None,
    NotAFile, // a folder, FIFO or device stands where the file should be
    TooLarge, // the file is far larger than any store of ours
    ReadOnly, // a read-only disk, or a folder the user may not write in
    DiskFull,
    OtherOwner, // the file belongs to another user
    Other,    // detail says what
};

struct WriteResult {
    WriteFailure failure = WriteFailure::None;
    QString detail; // the system's own words for the failure, when it gave any
    bool ok() const { return failure == WriteFailure::None; }
};

// Words for a user: "the disk is full", and so on.
QString describe(const WriteResult& result);

// Stores the text; false when the file could not be written.
bool write(const QString& application, const QString& section, const QString& key,
           const QString& text);

// A run of writes that lands as one replacement of the file: all of them or
// none. Nothing reaches the file before commit(); a batch destroyed without
// commit() writes nothing.
class Batch {
public:
    explicit Batch(const QString& application);
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    void write(const QString& section, const QString& key, const QString& text);
    // Writes every value given so far in one replacement of the file; says
    // why when it could not be written (then the file is as it was). The
    // batch is empty afterwards. Lines of the file that no write changes keep
    // their bytes exactly.
    WriteResult commit();

private:
    QString m_application;
    QList<inifile::Write> m_writes;
};

} // namespace userstore
