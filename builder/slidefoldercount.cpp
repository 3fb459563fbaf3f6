#include "slidefoldercount.h"

#include "files/picturefolders.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace {
// How often the page hears of a count that grows, in ms.
constexpr int kPollMs = 100;
} // namespace

struct SlideFolderCount::Walk {
    std::atomic<bool> cancelled{false};
    std::mutex lock;
    int count = 0;
    bool complete = false; // the walk ended, cancelled or not
    QString first;
};

SlideFolderCount::SlideFolderCount(QObject* parent) : QObject(parent)
{
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &SlideFolderCount::poll);
}

SlideFolderCount::~SlideFolderCount() { cancel(); }

void SlideFolderCount::start(const QString& folder, bool subfolders)
{
    cancel();
    m_folder = folder;
    m_subfolders = subfolders;
    m_count = 0;
    m_complete = false;
    m_first.clear();
    m_walk = std::make_shared<Walk>();
    m_poll.start();
    if (!m_dropped)
        startWalk();
    emit changed();
}

void SlideFolderCount::startWalk()
{
    const std::shared_ptr<Walk> walk = m_walk;
    const QString folder = m_folder;
    const bool subfolders = m_subfolders;
    std::thread([walk, folder, subfolders] {
        WalkPictureFolders(folder, subfolders, [&](const QString& relative, const PackedNames& pictures) {
            if (walk->cancelled)
                return false;
            const std::lock_guard<std::mutex> held(walk->lock);
            if (walk->first.isEmpty() && !pictures.isEmpty())
                walk->first = PictureBelow(folder, relative, pictures.name(0));
            walk->count = std::min(kMostLibraryPictures, walk->count + pictures.size());
            return walk->count < kMostLibraryPictures;
        }, kMostLibraryPictures);
        const std::lock_guard<std::mutex> held(walk->lock);
        walk->complete = true;
    }).detach();
}

void SlideFolderCount::cancel()
{
    if (!m_walk)
        return;
    m_walk->cancelled = true;
    // A walk not started yet (waiting for a dropped one) is simply forgotten.
    if (!m_dropped) {
        const std::lock_guard<std::mutex> held(m_walk->lock);
        if (!m_walk->complete)
            m_dropped = m_walk;
    }
    m_walk.reset();
    if (!m_dropped)
        m_poll.stop();
}

void SlideFolderCount::poll()
{
    if (m_dropped) {
        {
            const std::lock_guard<std::mutex> held(m_dropped->lock);
            if (!m_dropped->complete)
                return;
        }
        m_dropped.reset();
        if (m_walk)
            startWalk();
    }
    if (!m_walk) {
        m_poll.stop();
        return;
    }
    int count = 0;
    bool complete = false;
    QString first;
    {
        const std::lock_guard<std::mutex> held(m_walk->lock);
        count = m_walk->count;
        complete = m_walk->complete;
        first = m_walk->first;
    }
    if (complete) {
        m_poll.stop();
        m_walk.reset();
    }
    if (count == m_count && complete == m_complete && first == m_first)
        return;
    m_count = count;
    m_complete = complete;
    m_first = first;
    emit changed();
}
