#include "job.h"

#include <QMetaObject>
#include <QThreadPool>

#include <mutex>

namespace {

// Jobs that may run at once. Few ever do; the bound is far above them, so
// that jobs blocked in hung shares never leave the others waiting.
constexpr int kMostJobThreads = 64;
// An idle job thread ends after this long, in ms.
constexpr int kIdleThreadMs = 30000;

QThreadPool& jobThreads()
{
    // Never destroyed: the program's end waits for no job.
    static QThreadPool* const pool = [] {
        auto* threads = new QThreadPool;
        threads->setMaxThreadCount(kMostJobThreads);
        threads->setExpiryTimeout(kIdleThreadMs);
        return threads;
    }();
    return *pool;
}

} // namespace

void StartJob(std::function<void()> work) { jobThreads().start(std::move(work)); }

// The inbox as its senders reach it: forgotten, under the lock, when it goes.
struct JobInbox::Sender::Channel {
    std::mutex mutex;
    JobInbox* inbox = nullptr;
};

JobInbox::JobInbox(QObject* parent) : QObject(parent)
{
    m_sender.m_channel = std::make_shared<Sender::Channel>();
    m_sender.m_channel->inbox = this;
}

JobInbox::~JobInbox()
{
    // A post under way finishes first; what it posted goes with this object.
    const std::lock_guard lock(m_sender.m_channel->mutex);
    m_sender.m_channel->inbox = nullptr;
}

bool JobInbox::Sender::post(std::function<void()> delivery) const
{
    const std::lock_guard lock(m_channel->mutex);
    if (!m_channel->inbox)
        return false;
    QMetaObject::invokeMethod(m_channel->inbox, std::move(delivery), Qt::QueuedConnection);
    return true;
}
