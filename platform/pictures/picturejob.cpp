#include "pictures/picturejob.h"

#include <QMetaObject>

#include <mutex>
#include <thread>

// What a run's thread reaches its job through: the job may be gone when the
// run ends, and then it posts nothing.
struct PictureJob::Channel {
    std::mutex mutex;
    PictureJob* job = nullptr;
};

PictureJob::PictureJob(QObject* parent) : QObject(parent), m_channel(std::make_shared<Channel>())
{
    m_channel->job = this;
}

PictureJob::~PictureJob()
{
    cancel();
    // A run posting its result right now finishes the post first; the post
    // is then dropped with this object.
    const std::lock_guard lock(m_channel->mutex);
    m_channel->job = nullptr;
}

void PictureJob::cancel()
{
    if (m_cancelled)
        *m_cancelled = true;
    m_busy = false;
}

void PictureJob::startRun(std::function<void(const Cancelled&)> work, std::function<void()> done)
{
    cancel();
    m_cancelled = std::make_shared<Cancelled>(false);
    m_busy = true;
    const quint64 run = ++m_run;
    std::thread([channel = m_channel, run, cancelled = m_cancelled, work = std::move(work),
                 done = std::move(done)]() mutable {
        work(*cancelled);
        if (*cancelled)
            return;
        const std::lock_guard lock(channel->mutex);
        PictureJob* job = channel->job;
        if (!job)
            return;
        QMetaObject::invokeMethod(
            job,
            [job, run, cancelled, done = std::move(done)] {
                if (*cancelled || run != job->m_run)
                    return;
                job->m_busy = false;
                done();
            },
            Qt::QueuedConnection);
    }).detach();
}
