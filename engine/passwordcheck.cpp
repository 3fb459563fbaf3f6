#include "passwordcheck.h"

#include "password.h"

#include <QMutex>
#include <QThreadPool>

// The worker reports through the relay, which forgets its target when the
// check is destroyed: a result that comes later is dropped, never delivered
// to a prompt that has gone.
struct PasswordCheck::Relay {
    QMutex mutex;
    PasswordCheck* target = nullptr;
};

PasswordCheck::PasswordCheck(QObject* parent) : QObject(parent), m_relay(std::make_shared<Relay>())
{
    m_relay->target = this;
}

PasswordCheck::~PasswordCheck()
{
    const QMutexLocker lock(&m_relay->mutex);
    m_relay->target = nullptr;
}

void PasswordCheck::check(const QString& typed, const QString& digest)
{
    m_next = Request{typed, digest};
    if (!m_running)
        startNext();
}

void PasswordCheck::startNext()
{
    if (!m_next)
        return;
    const Request request = *std::exchange(m_next, std::nullopt);
    m_running = true;
    ++m_started;
    QThreadPool::globalInstance()->start([relay = m_relay, request] {
        const bool ok = PasswordMatches(request.typed, request.digest);
        const QMutexLocker lock(&relay->mutex);
        if (relay->target)
            QMetaObject::invokeMethod(
                relay->target, [target = relay->target, ok] { target->done(ok); },
                Qt::QueuedConnection);
    });
}

void PasswordCheck::done(bool ok)
{
    m_running = false;
    if (ok) {
        // The user typed this text: it is accepted even when more was typed
        // meanwhile, as a text that matches is accepted at its last character.
        m_next.reset();
        emit matched();
        emit settled();
        return;
    }
    startNext();
    if (!isBusy())
        emit settled();
}
