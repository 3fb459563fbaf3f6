#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

// The most pictures a slide show's library holds, and a count of one goes to.
inline constexpr int kMostLibraryPictures = 1'000'000;

// Names held packed: each in UTF-8, one after another, with a 32-bit offset
// apiece; about 20 bytes a camera's file name, against some 100 for a string
// of its own.
class PackedNames {
public:
    int size() const { return int(m_starts.size()); }
    bool isEmpty() const { return m_starts.empty(); }
    std::string_view utf8(int index) const;
    QString name(int index) const;
    void append(std::string_view utf8Name);
    // Name order, letter case ignored (A.jpg, b.jpg, C.jpg).
    void sortByName();
    void clear();

private:
    std::vector<char> m_bytes;
    std::vector<std::uint32_t> m_starts;
};

// The folders of a slide show, as it walks them: `root` first, then, with
// `subfolders`, every folder below it at any depth, depth first, a folder's
// subfolders in name order (letter case ignored). Hidden files and folders
// are left out as the desktop hides them; a folder that cannot be read has
// no pictures; a folder reached again through a symbolic link is walked once
// only (so a link loop ends), under its own name where it is also reached as
// itself; the system's own tables (/proc, /sys) are never walked; a folder
// below the root that holds a file named ".nomedia" is passed over with every
// folder below it (the root itself, chosen by the user, never is). `visit`
// gets each folder's path within the root ("" for the root itself,
// "2019/june") and its pictures' names in name order, possibly none; the walk
// stops when it returns false. A folder is read one entry at a time: of its
// pictures at most `mostPerFolder` are kept, whatever it holds.
void WalkPictureFolders(const QString& root, bool subfolders,
                        const std::function<bool(const QString& relative, const PackedNames& pictures)>& visit,
                        int mostPerFolder = std::numeric_limits<int>::max());

// The full path of picture `name` of the folder at `relative` (as the walk
// gives it) below `root`.
QString PictureBelow(const QString& root, const QString& relative, const QString& name);

// The walk's first picture below `root` (with `subfolders`, in the folders
// below it too): the slide show's first slide, and whether it lies in a
// folder below the root. An empty path when there is none in the first
// `mostFolders` folders walked.
struct FirstPicture {
    QString path;
    bool inSubfolder = false;
};
FirstPicture FirstPictureBelow(const QString& root, bool subfolders, int mostFolders);
