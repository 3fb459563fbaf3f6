#pragma once

#include <QString>

#include <memory>

// One instance per program and user: a lock on a file in the user's runtime
// folder, held for as long as this object lives. A crashed holder's lock is
// stale and taken over.
class SingleInstance {
public:
    // With `recordHolder`, the holder's process is written in the lock's
    // file, for EndHolder.
    explicit SingleInstance(const QString& programName, bool recordHolder = false);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when another instance holds the lock.
    bool isFirst() const { return m_first; }

    // Ends the instance of `programName` that holds its lock now, if any and
    // if it recorded itself (the builder's preview, when the real screen
    // saver starts), and waits for it to be gone, at most about a second.
    // The wait is at start-up, before the window shows, and only while such
    // an instance runs. Only a holder of this user's can be asked.
    static void EndHolder(const QString& programName);

private:
    struct Lock; // the system's own
    std::unique_ptr<Lock> m_lock;
    bool m_first = false;
};
