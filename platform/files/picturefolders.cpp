#include "files/picturefolders.h"

#include "files/folderlisting.h"
#include "files/mediakinds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <numeric>
#include <set>

std::string_view PackedNames::utf8(int index) const
{
    const std::size_t begin = m_starts[std::size_t(index)];
    const std::size_t end = std::size_t(index) + 1 < m_starts.size() ? m_starts[std::size_t(index) + 1]
                                                                     : m_bytes.size();
    return {m_bytes.data() + begin, end - begin};
}

QString PackedNames::name(int index) const
{
    const std::string_view bytes = utf8(index);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

void PackedNames::append(std::string_view utf8Name)
{
    m_starts.push_back(std::uint32_t(m_bytes.size()));
    m_bytes.insert(m_bytes.end(), utf8Name.begin(), utf8Name.end());
}

void PackedNames::clear()
{
    m_bytes = {};
    m_starts = {};
}

namespace {

bool ascii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return (unsigned char)c < 0x80; });
}

int asciiFold(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : (unsigned char)c; }

// Negative, zero or positive as a sorts before, with or after b: letter case
// ignored as the toolkit's listing does, then exactly, so that the order
// never depends on the order read.
int compareNames(std::string_view a, std::string_view b)
{
    if (ascii(a) && ascii(b)) {
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            const int d = asciiFold(a[i]) - asciiFold(b[i]);
            if (d != 0)
                return d;
        }
        if (a.size() != b.size())
            return a.size() < b.size() ? -1 : 1;
        return a.compare(b);
    }
    const QString x = QString::fromUtf8(a.data(), qsizetype(a.size()));
    const QString y = QString::fromUtf8(b.data(), qsizetype(b.size()));
    const int folded = x.compare(y, Qt::CaseInsensitive);
    return folded != 0 ? folded : x.compare(y);
}

} // namespace

void PackedNames::sortByName()
{
    std::vector<std::uint32_t> order(m_starts.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
        return compareNames(utf8(int(a)), utf8(int(b))) < 0;
    });
    PackedNames sorted;
    sorted.m_bytes.reserve(m_bytes.size());
    sorted.m_starts.reserve(m_starts.size());
    for (const std::uint32_t index : order)
        sorted.append(utf8(int(index)));
    *this = std::move(sorted);
}

namespace {
// The phone's mark on a folder whose pictures are no one's photos (an app's
// thumbnails, stickers, downloads): a file named ".nomedia".
bool HoldsNoMediaMark(const QString& folder)
{
    return QFileInfo::exists(QDir(folder).filePath(QStringLiteral(".nomedia")));
}
} // namespace

void WalkPictureFolders(const QString& root, bool subfolders,
                        const std::function<bool(const QString& relative, const PackedNames& pictures)>& visit,
                        int mostPerFolder)
{
    const std::optional<FolderInfo> top = InspectFolder(root);
    if (!top || top->system) {
        visit(QString(), PackedNames());
        return;
    }
    // The folders still to walk, by their path within the root. The
    // subfolders of a folder are pushed in reverse, so that the first of them
    // is walked next.
    std::vector<QString> pending{QString()};
    std::set<FolderId> walked{top->id};
    PackedNames pictures;
    PackedNames folders, links;
    while (!pending.empty()) {
        const QString relative = std::move(pending.back());
        pending.pop_back();
        const QString path = relative.isEmpty() ? root : QDir(root).filePath(relative);
        pictures.clear();
        folders.clear();
        links.clear();
        ListFolder(path, [&](const char* bytes, std::size_t length, EntryKind kind, bool isLink) {
            const QString name = QFile::decodeName(QByteArray::fromRawData(bytes, qsizetype(length)));
            if (kind == EntryKind::File) {
                if (pictures.size() < mostPerFolder && IsPictureFileName(name))
                    pictures.append(name.toUtf8().toStdString());
            } else if (subfolders) {
                (isLink ? links : folders).append(name.toUtf8().toStdString());
            }
            return true;
        });
        pictures.sortByName();
        if (!visit(relative, pictures) || !subfolders)
            return;
        // A folder reached both as itself and through a link here is taken
        // under its own name: the folders claim theirs before the links.
        PackedNames below;
        for (PackedNames* kind : {&folders, &links}) {
            for (int i = 0; i < kind->size(); ++i) {
                const QString name = kind->name(i);
                const QString subfolder = QDir(path).filePath(name);
                const std::optional<FolderInfo> info = InspectFolder(subfolder);
                if (!info || info->system || !walked.insert(info->id).second || HoldsNoMediaMark(subfolder))
                    continue;
                below.append(kind->utf8(i));
            }
        }
        below.sortByName();
        for (int i = below.size() - 1; i >= 0; --i)
            pending.push_back(relative.isEmpty() ? below.name(i) : relative + '/' + below.name(i));
    }
}

QString PictureBelow(const QString& root, const QString& relative, const QString& name)
{
    return QDir(root).filePath(relative.isEmpty() ? name : relative + '/' + name);
}

FirstPicture FirstPictureBelow(const QString& root, bool subfolders, int mostFolders)
{
    FirstPicture first;
    int walked = 0;
    WalkPictureFolders(root, subfolders, [&](const QString& relative, const PackedNames& pictures) {
        if (!pictures.isEmpty()) {
            first.path = PictureBelow(root, relative, pictures.name(0));
            first.inSubfolder = !relative.isEmpty();
        }
        return first.path.isEmpty() && ++walked < mostFolders;
    });
    return first;
}
