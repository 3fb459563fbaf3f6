#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The bytes of an ordinary file, read without ever waiting on it: a FIFO, a
// device, a folder or a socket in its place is refused before anything is
// read from it, and so is a file larger than maxBytes. Nothing when the file
// is missing, refused or unreadable.
std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes);

// Creates a folder (and the folders above it) that only its owner may enter,
// whatever the process's umask. An existing folder is left as it is.
bool MakePrivateFolder(const QString& path);

// Why ReplaceFile did not land. The file at the path is then as it was.
enum class ReplaceError {
    None,
    NotAFile,      // a folder, FIFO or device stands where the file should be
    OtherOwner,    // the file belongs to another user: replacing it would take it over
    NotWritable,   // a read-only disk or file, or a folder the user may not write in
    NoSpace,       // the disk (or the user's quota) is full
    Failed,        // anything else; detail says what
};

struct ReplaceResult {
    ReplaceError error = ReplaceError::None;
    QString detail; // the system's own words, when it gave any
    bool ok() const { return error == ReplaceError::None; }
};

// Replaces the file at path with bytes so that whatever fails on the way
// (making the new file, any write, flushing it to the disk, putting it in
// place) leaves either the old file or the complete new one, never less.
// The new file is readable by its owner only. A symbolic link is followed
// and its target replaced or, when the target does not exist yet, created
// (a store kept in a folder of dotfiles); the link itself stays.
ReplaceResult ReplaceFile(const QString& path, const QByteArray& bytes);

// True when the file at path (links followed) exists and belongs to a user
// other than the one running.
bool OwnedByOtherUser(const QString& path);
