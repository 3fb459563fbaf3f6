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
