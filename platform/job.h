#pragma once

#include <QObject>

#include <functional>
#include <memory>

// Work off the window's thread, done one way by every part. The work runs
// on a job thread; what it reports reaches the asker on the asker's own
// thread through a JobInbox, an object that dies with the asker (a member,
// or a child of it). Whatever is posted once the inbox is gone is dropped,
// so a result never reaches an asker that has gone, however late it comes.
//
// The job threads are one pool's, which the program never waits for: a job
// blocked in a share that stopped answering holds neither the window's
// thread nor the program's end.

// Starts `work` on a job thread.
void StartJob(std::function<void()> work);

class JobInbox : public QObject {
    Q_OBJECT
public:
    explicit JobInbox(QObject* parent = nullptr);
    ~JobInbox() override;

    // What a job posts through, on any thread; safe to hold and to use after
    // the inbox is gone.
    class Sender {
    public:
        // Runs `delivery` on the inbox's thread, from its event loop, unless
        // the inbox is gone first; false when it already is.
        bool post(std::function<void()> delivery) const;

    private:
        friend class JobInbox;
        struct Channel;
        std::shared_ptr<Channel> m_channel;
    };
    Sender sender() const { return m_sender; }

private:
    Sender m_sender;
};

// Runs `work` on a job thread and hands its result to `done` on the inbox's
// thread (never once the inbox is gone).
template <typename Result>
void RunJob(const JobInbox& inbox, std::function<Result()> work, std::function<void(Result)> done)
{
    StartJob([sender = inbox.sender(), work = std::move(work), done = std::move(done)]() mutable {
        auto result = std::make_shared<Result>(work());
        sender.post([done = std::move(done), result] { done(std::move(*result)); });
    });
}
