#pragma once

#include "job.h"

#include <QObject>
#include <QString>

#include <optional>

// Checks typed text against the password digest off the window's thread: a
// check can cost up to about half a second, and the prompt must take every
// key meanwhile. One check runs at a time; of the texts typed while it runs
// only the newest is checked next.
class PasswordCheck : public QObject {
    Q_OBJECT
public:
    explicit PasswordCheck(QObject* parent = nullptr);
    ~PasswordCheck() override;

    void check(const QString& typed, const QString& digest);
    // A check runs or waits.
    bool isBusy() const { return m_running || m_next.has_value(); }
    // Checks started so far.
    int started() const { return m_started; }

signals:
    // A typed text had the digest.
    void matched();
    // The last check ended and none waits: every text given has its answer.
    void settled();

private:
    struct Request {
        QString typed;
        QString digest;
    };
    void startNext();
    void done(bool ok);

    std::optional<Request> m_next;
    bool m_running = false;
    int m_started = 0;
    JobInbox m_inbox;
};
