#pragma once

#include <QObject>
#include <QString>

#include <memory>

// The desktop's own lock screen, asked to lock the session when the screen
// saver cannot hold the keyboard for its password prompt: the session is
// handed over locked, never left open behind a prompt that cannot be typed
// into. Asynchronous: the answer comes by a signal, on the window's thread.
class DesktopLock : public QObject {
    Q_OBJECT
public:
    explicit DesktopLock(QObject* parent = nullptr);
    ~DesktopLock() override;

    // Asks the desktop to lock; `locked` once its lock is up, `failed` (with
    // the reason, for standard error) when no lock answers or it never comes
    // up within a few seconds. Asking again while a request runs does nothing.
    void Lock();

    class Backend;

signals:
    void locked();
    void failed(const QString& why);

private:
    void tryNext();
    void askWhetherUp();

    std::unique_ptr<Backend> m_backend;
};
