#pragma once

#include "job.h"

#include <QObject>
#include <QString>

#include <memory>

// Counts the pictures of a slide folder (and of the folders inside it, when
// asked) as a job (job.h), for the page to say what the show will
// hold while the count grows. The walk goes in the show's name order, so the
// first picture found is the show's first slide. A walk blocked on a share
// that stopped answering is left to end on its own: nothing waits for it,
// and no other starts until it has (walks never pile up).
class SlideFolderCount : public QObject {
    Q_OBJECT
public:
    explicit SlideFolderCount(QObject* parent = nullptr);
    ~SlideFolderCount() override;

    // Starts counting `folder` afresh; a count under way is dropped.
    void start(const QString& folder, bool subfolders);
    void cancel();

    QString folder() const { return m_folder; }
    int count() const { return m_count; }
    bool complete() const { return m_complete; }
    QString firstPicture() const { return m_first; }

signals:
    // The count grew, the first picture was found, or the count ended.
    void changed();

private:
    struct Walk;
    void startWalk();
    // News from a walk: its count so far, its first picture, whether it ended.
    void heard(const std::shared_ptr<Walk>& walk, int count, const QString& first, bool complete);

    std::shared_ptr<Walk> m_walk;     // the count under way
    std::shared_ptr<Walk> m_dropped;  // one cancelled, while it has not ended
    bool m_subfolders = false;
    JobInbox m_inbox;                 // the walks' news, while the page lives
    QString m_folder;
    int m_count = 0;
    bool m_complete = false;
    QString m_first;
};
