#include "passwordcheck.h"

#include "password.h"

#include <utility>

PasswordCheck::PasswordCheck(QObject* parent) : QObject(parent) {}

PasswordCheck::~PasswordCheck() = default;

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
    // A result that comes once the check has gone is dropped with its inbox,
    // never delivered to a prompt that has gone.
    RunJob<bool>(m_inbox, [request] { return PasswordMatches(request.typed, request.digest); },
                 [this](bool ok) { done(ok); });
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
