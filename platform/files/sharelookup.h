#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Look-ups of the files and folders a user chose, which may lie on a share
// that stops answering (a NAS library on a laptop away from home, a hung
// network or FUSE mount): there a file-system call blocks for as long as the
// share is gone. Such calls run off the window's thread, bounded in time,
// and a share that hangs is left alone: while a call on it has not come back
// within kShareBoundMs, no other is started there (the file then counts as
// not there), so threads blocked in a hung call never pile up.

// How long a call may take before its share counts as hanging, in ms.
inline constexpr int kShareBoundMs = 2000;

// The share (mount point) a path lies on, as far as its text tells.
QString ShareOf(const QString& path);

// A file-system call on `path` under way, from a worker thread that may block
// in it: registered for as long as it lives, unless the share already hangs.
class ShareCall {
public:
    explicit ShareCall(const QString& path);
    ~ShareCall();
    ShareCall(const ShareCall&) = delete;
    ShareCall& operator=(const ShareCall&) = delete;

    // The share hangs: the call must not be made.
    bool refused() const { return !m_entry; }

    struct Entry;

private:
    std::shared_ptr<Entry> m_entry;
};

// Whether the events of the calling thread run while a look-up is waited for.
enum class WhileWaiting { Block, RunEvents };

namespace sharelookup_detail {
// Runs `work` as a job (job.h) as a call on `path`'s share; true when
// it finished within waitMs.
bool Run(const QString& path, std::function<void()> work, int waitMs, WhileWaiting waiting,
         const std::function<bool()>& abandoned);
} // namespace sharelookup_detail

// Runs `lookup` (a stat, a listing's first entry) for `path` as a job and
// waits at most waitMs for it (the one kind of job whose asker waits): nothing when it did not answer in
// time or its share hangs. With RunEvents the caller's events (input above
// all) are handled meanwhile, once the look-up has taken longer than a
// moment; a local disk answers long before. The wait ends early, with
// nothing, once `abandoned` says the answer is no longer wanted (the events
// run meanwhile ended the program).
template <typename T>
std::optional<T> LookUpOnShare(const QString& path, std::function<T()> lookup,
                               int waitMs = kShareBoundMs, WhileWaiting waiting = WhileWaiting::Block,
                               const std::function<bool()>& abandoned = {})
{
    auto result = std::make_shared<std::optional<T>>();
    if (!sharelookup_detail::Run(
            path, [result, lookup = std::move(lookup)] { *result = lookup(); }, waitMs, waiting,
            abandoned))
        return std::nullopt;
    return *result;
}
