/*
 * Gives each run its own cancel flag and number, does the work in a background job and posts the
 * result to the inbox of the thread that started it.
 */
#include "pictures/picturejob.h"

PictureJob::PictureJob(QObject* parent) : QObject(parent) {}

PictureJob::~PictureJob() { cancel(); }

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
    StartJob([sender = m_inbox.sender(), run, cancelled = m_cancelled, work = std::move(work),
              done = std::move(done), this]() mutable {
        work(*cancelled);
        if (*cancelled)
            return;
        // Delivered only while this job (whose inbox it is) lives.
        sender.post([this, run, cancelled, done = std::move(done)] {
            // The run may have been cancelled or replaced while its result waited in the inbox.
            if (*cancelled || run != m_run)
                return;
            m_busy = false;
            done();
        });
    });
}
