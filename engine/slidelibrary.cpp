/*
 * Walks a picture folder on a job's thread and finds a picture's name or path from its position.
 * The walk appends packed names, offsets and folder entries to a shared State under its mutex,
 * raises the count, then calls the listener. Lookups take the same mutex, while the count and the
 * complete flag are atomics read without it. Stopping raises a flag for the walk and cuts off the
 * listener.
 */
#include "slidelibrary.h"

#include "files/picturefolders.h"
#include "job.h"

#include <QDir>

#include <algorithm>
#include <atomic>
#include <mutex>

struct SlideLibrary::State {
    mutable std::mutex mutex;
    // Written once in the constructor, before the job starts, so it is read without the mutex.
    QString root;
    // A folder's path within the root, and the position of its first picture.
    struct Folder {
        QString path;
        uint32_t first;
    };
    std::vector<Folder> folders;
    std::vector<char> names;      // the pictures' names, UTF-8, one after another
    std::vector<uint32_t> starts; // where each name begins; position p at [p - 1]
    std::function<void()> grew;   // cleared when the library goes
    std::atomic<int> count{0};
    std::atomic<bool> complete{false};
    std::atomic<bool> cancelled{false};

    void tell()
    {
        // Calling under the mutex means that once stop() returns, no call is running or can
        // follow. The callback must not call name(), path() or stop() itself: the mutex is not
        // recursive and would deadlock.
        std::lock_guard lock(mutex);
        if (grew)
            grew();
    }
};

namespace {

void list(const std::shared_ptr<SlideLibrary::State>& state, bool subfolders)
{
    const auto take = [&state](const QString& relative, const PackedNames& pictures) {
        if (state->cancelled)
            return false;
        if (pictures.isEmpty())
            return true;
        int known = 0;
        {
            std::lock_guard lock(state->mutex);
            known = state->count;
            // Folders without pictures never get here, so the entries' first positions strictly
            // rise, as the search in name() needs.
            state->folders.push_back({relative, uint32_t(known + 1)});
            for (int i = 0; i < pictures.size() && known < SlideLibrary::kMostPictures; ++i) {
                const std::string_view bytes = pictures.utf8(i);
                state->starts.push_back(uint32_t(state->names.size()));
                state->names.insert(state->names.end(), bytes.begin(), bytes.end());
                ++known;
            }
            state->count = known;
        }
        state->tell();
        return known < SlideLibrary::kMostPictures;
    };
    // No folder keeps more than the list can still take.
    WalkPictureFolders(state->root, subfolders, take, SlideLibrary::kMostPictures);
    // Set after the last count is stored, so a reader that sees it true and then reads the count
    // has the final one.
    state->complete = true;
    state->tell();
}

} // namespace

SlideLibrary::SlideLibrary(const QString& folder, bool subfolders)
    : m_state(std::make_shared<State>())
{
    m_state->root = folder;
    m_subfolders = subfolders;
}

SlideLibrary::~SlideLibrary() { stop(); }

void SlideLibrary::stop()
{
    m_state->cancelled = true;
    std::lock_guard lock(m_state->mutex);
    m_state->grew = nullptr;
}

void SlideLibrary::start(std::function<void()> grew)
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->grew = std::move(grew);
    }
    // Even whether the folder is there is asked on the listing's thread: the
    // folder may be on a share that no longer answers.
    if (m_state->root.isEmpty()) {
        m_state->complete = true;
        m_state->tell();
        return;
    }
    // The job holds the State, not the library, so the library may be destroyed while the walk
    // still runs.
    StartJob([state = m_state, subfolders = m_subfolders] { list(state, subfolders); });
}

int SlideLibrary::count() const { return m_state->count; }

bool SlideLibrary::complete() const { return m_state->complete; }

QString SlideLibrary::name(int position) const
{
    std::lock_guard lock(m_state->mutex);
    const State& s = *m_state;
    if (position < 1 || position > int(s.starts.size()))
        return {};
    const std::size_t begin = s.starts[position - 1];
    // A name ends where the next begins; the last one ends with the buffer.
    const std::size_t end = std::size_t(position) < s.starts.size() ? s.starts[position] : s.names.size();
    const QString file = QString::fromUtf8(s.names.data() + begin, qsizetype(end - begin));
    // Finds the first folder starting past the position; the one before it holds the picture. With
    // folders starting at 1 and 4, position 3 stops at the second and steps back to the first.
    const auto folder = std::upper_bound(s.folders.begin(), s.folders.end(), uint32_t(position),
                                         [](uint32_t p, const State::Folder& f) { return p < f.first; });
    const QString& relative = std::prev(folder)->path;
    return relative.isEmpty() ? file : relative + '/' + file;
}

QString SlideLibrary::path(int position) const
{
    const QString relative = name(position);
    return relative.isEmpty() ? QString() : QDir(m_state->root).filePath(relative);
}

std::size_t SlideLibrary::bytesHeld() const
{
    std::lock_guard lock(m_state->mutex);
    const State& s = *m_state;
    std::size_t bytes = s.names.capacity() + s.starts.capacity() * sizeof(uint32_t) +
                        s.folders.capacity() * sizeof(State::Folder);
    // QString stores UTF-16, two bytes a unit.
    for (const State::Folder& folder : s.folders)
        bytes += std::size_t(folder.path.capacity()) * 2;
    return bytes;
}
