#pragma once

#include "job.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

// Work on pictures off the window's thread: `work` runs as a job (job.h) and
// its result is handed to `done` on the thread that started it, so a decode
// of any length never holds input. One run at a time: starting again
// drops the run before (its result is never delivered). The work is given a
// flag that is set when the run is no longer wanted; the loader stops its
// helper process as soon as it sees it. Destroying the job drops its run
// without waiting for it: the window's thread never waits on a decode.
class PictureJob : public QObject {
    Q_OBJECT
public:
    using Cancelled = std::atomic_bool;

    explicit PictureJob(QObject* parent = nullptr);
    ~PictureJob() override;

    template <typename Result>
    void start(std::function<Result(const Cancelled&)> work, std::function<void(Result)> done)
    {
        auto result = std::make_shared<Result>();
        startRun([work = std::move(work), result](const Cancelled& c) { *result = work(c); },
                 [done = std::move(done), result] { done(std::move(*result)); });
    }

    // Drops the run in progress, if any.
    void cancel();
    // A run has started and its result is not yet delivered.
    bool isBusy() const { return m_busy; }

private:
    void startRun(std::function<void(const Cancelled&)> work, std::function<void()> done);

    JobInbox m_inbox; // where the runs deliver; goes with the job
    std::shared_ptr<Cancelled> m_cancelled;
    quint64 m_run = 0;
    bool m_busy = false;
};
