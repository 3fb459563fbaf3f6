#pragma once

#include <QString>

#include <memory>

// One instance per program and user: a lock on a file in the user's runtime
// folder, held for as long as this object lives. A crashed holder's lock is
// stale and taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString& programName);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when another instance holds the lock.
    bool isFirst() const { return m_first; }

    // Ends the instance of `programName` that holds its lock now, if any
    // (the builder's preview, when the real screen saver starts), and waits
    // for it to be gone, at most about a second. The holder's process is told
    // to end; only a holder of this user's can be asked.
    static void EndHolder(const QString& programName);

private:
    struct Lock; // the system's own
    std::unique_ptr<Lock> m_lock;
    bool m_first = false;
};
