#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// A folder's entries read one at a time, never all held at once: a folder of
// hundreds of thousands of files costs no more memory than the caller keeps.

enum class EntryKind { File, Folder };

// What tells a folder apart however it is reached (through links, or a
// second name): on this system its device and node.
struct FolderId {
    std::uint64_t device = 0;
    std::uint64_t node = 0;
    bool operator<(const FolderId& other) const
    {
        return device != other.device ? device < other.device : node < other.node;
    }
};

struct FolderInfo {
    FolderId id;
    // A file system of the system's own (process or device tables): it holds
    // no pictures, and walking it would only loop through the system.
    bool system = false;
};

// The folder at path (links followed); nothing when it is no folder.
std::optional<FolderInfo> InspectFolder(const QString& path);

// Calls `entry` for each ordinary file and each folder in the folder at
// path, in no particular order, with its name's bytes; links are followed to
// tell which (a broken one is neither), and `isLink` says one was. Hidden
// entries (names starting with a dot) are left out. Stops when `entry`
// returns false. False when the folder could not be read.
bool ListFolder(const QString& path,
                const std::function<bool(const char* name, std::size_t length, EntryKind kind, bool isLink)>& entry);
