/*
 * Run registers a ShareCall under the path's share, hands it to a job together with the work, and
 * waits until the job reports done, the time is up or the caller gives up. Giving up does not stop
 * the job: its call stays registered until the work returns, and once it is older than
 * kShareBoundMs, new calls on that share are refused. One mutex guards the registry, another the
 * done flag of each Run.
 */
#include "files/sharelookup.h"

#include "job.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <list>
#include <map>
#include <mutex>

struct ShareCall::Entry {
    QString share;
    QElapsedTimer since;
};

namespace {

// The calls under way, by share.
struct Registry {
    std::mutex mutex;
    std::map<QString, std::list<std::weak_ptr<ShareCall::Entry>>> calls;
};

Registry& registry()
{
    static Registry* shared = new Registry; // outlives every detached thread
    return *shared;
}

// How long a look-up is waited for before the caller's events run.
constexpr int kMomentMs = 20;

} // namespace

ShareCall::ShareCall(const QString& path)
{
    auto entry = std::make_shared<Entry>();
    entry->share = ShareOf(path);
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    auto& calls = r.calls[entry->share];
    for (auto it = calls.begin(); it != calls.end();) {
        const std::shared_ptr<Entry> other = it->lock();
        if (!other) {
            it = calls.erase(it);
            continue;
        }
        // Returning here leaves m_entry null, which is what refused() reports. With a bound of
        // 2000 ms, a call begun 500 ms ago lets this one join it; one begun 2500 ms ago refuses
        // it.
        if (other->since.hasExpired(kShareBoundMs))
            return; // the share hangs
        ++it;
    }
    entry->since.start();
    calls.push_back(entry);
    m_entry = std::move(entry);
}

ShareCall::~ShareCall()
{
    if (!m_entry)
        return;
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    auto found = r.calls.find(m_entry->share);
    if (found == r.calls.end())
        return;
    found->second.remove_if([this](const std::weak_ptr<Entry>& e) {
        const std::shared_ptr<Entry> other = e.lock();
        return !other || other == m_entry;
    });
    if (found->second.empty())
        r.calls.erase(found);
}

namespace sharelookup_detail {

bool Run(const QString& path, std::function<void()> work, int waitMs, WhileWaiting waiting,
         const std::function<bool()>& abandoned)
{
    struct Done {
        std::mutex mutex;
        std::condition_variable changed;
        bool done = false;
    };
    // Shared between this function and the job, so the entry goes only when both have let go.
    // After a timeout the job's copy alone keeps it registered.
    auto call = std::make_shared<ShareCall>(path);
    if (call->refused())
        return false;
    // Shared as well, because the job may set the flag long after this function has returned.
    auto state = std::make_shared<Done>();
    StartJob([call, state, work = std::move(work)]() mutable {
        work();
        {
            const std::lock_guard lock(state->mutex);
            state->done = true;
        }
        state->changed.notify_all();
        call.reset(); // the share answered
    });

    QElapsedTimer waited;
    waited.start();
    const bool runEvents = waiting == WhileWaiting::RunEvents && QCoreApplication::instance() &&
                           QThread::currentThread() == QCoreApplication::instance()->thread();
    std::unique_lock lock(state->mutex);
    while (!state->done) {
        const qint64 left = waitMs - waited.elapsed();
        if (left <= 0)
            return false;
        // With events, the first 20 ms or so pass in a plain wait; after that, waits of at most 10
        // ms alternate with event handling.
        const qint64 slice = runEvents && waited.elapsed() >= kMomentMs ? std::min<qint64>(left, 10)
                                                                        : std::min<qint64>(left, kMomentMs);
        state->changed.wait_for(lock, std::chrono::milliseconds(slice), [&] { return state->done; });
        if (!state->done && runEvents && waited.elapsed() >= kMomentMs) {
            // The job needs this mutex to report done, so it must not be held while event handlers
            // run.
            lock.unlock();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (abandoned && abandoned())
                return false;
            lock.lock();
        }
    }
    return true;
}

} // namespace sharelookup_detail
