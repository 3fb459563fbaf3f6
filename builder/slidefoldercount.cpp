/*
 * Runs one folder walk at a time as a job and turns its news into a count, its completeness and a
 * first picture. The Walk object is both the cancel flag shared with the job and the identity by
 * which heard tells current news from old. start makes a new Walk, the job posts to heard through
 * m_inbox, and the last news of a dropped walk starts the one waiting.
 */
#include "slidefoldercount.h"

#include "files/picturefolders.h"

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>

namespace {
// How often the page hears of a count that grows, in ms.
constexpr int kNewsMs = 100;
} // namespace

struct SlideFolderCount::Walk {
    std::atomic<bool> cancelled{false};
};

SlideFolderCount::SlideFolderCount(QObject* parent) : QObject(parent) {}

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
    if (!m_dropped)
        startWalk();
    emit changed();
}

void SlideFolderCount::startWalk()
{
    // The job gets its own copies, so a later start may change the members meanwhile; "this" is
    // used only inside the posted news.
    StartJob([sender = m_inbox.sender(), walk = m_walk, folder = m_folder, subfolders = m_subfolders, this] {
        int count = 0;
        QString first;
        QElapsedTimer sinceNews;
        sinceNews.start();
        // Delivered only while this count (whose inbox it is) lives.
        const auto tell = [&](bool complete) {
            sender.post([this, walk, count, first, complete] { heard(walk, count, first, complete); });
        };
        WalkPictureFolders(folder, subfolders, [&](const QString& relative, const PackedNames& pictures) {
            if (walk->cancelled)
                return false;
            const bool firstFound = first.isEmpty() && !pictures.isEmpty();
            if (firstFound)
                first = PictureBelow(folder, relative, pictures.name(0));
            count = std::min(kMostLibraryPictures, count + pictures.size());
            if (firstFound || sinceNews.elapsed() >= kNewsMs) {
                sinceNews.restart();
                tell(false);
            }
            return count < kMostLibraryPictures;
        }, kMostLibraryPictures);
        // Sent after a cancelled walk too: heard needs it to clear m_dropped, or no later walk
        // would start.
        tell(true);
    });
}

void SlideFolderCount::cancel()
{
    if (!m_walk)
        return;
    // Starting A, B, then C in quick succession: A is dropped, B is forgotten unstarted, and C
    // starts when A ends.
    m_walk->cancelled = true;
    // A walk not started yet (waiting for a dropped one) is simply
    // forgotten; one under way is waited for before the next starts.
    if (!m_dropped)
        m_dropped = m_walk;
    m_walk.reset();
}

void SlideFolderCount::heard(const std::shared_ptr<Walk>& walk, int count, const QString& first, bool complete)
{
    if (walk == m_dropped) {
        if (!complete)
            return;
        m_dropped.reset();
        if (m_walk)
            startWalk();
        return;
    }
    if (walk != m_walk)
        return;
    if (complete)
        m_walk.reset();
    // News that changes nothing is not passed on.
    if (count == m_count && complete == m_complete && first == m_first)
        return;
    m_count = count;
    m_complete = complete;
    m_first = first;
    emit changed();
}
