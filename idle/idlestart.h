#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

// Starts the screen saver when the session has been idle for a while, on
// every desktop, as one autostart entry:
//   GNOME (X11 or Wayland): its compositor's idle watch on the session bus
//     (org.gnome.Mutter.IdleMonitor), never while the session manager says
//     the idle is inhibited (a video playing);
//   other Wayland compositors (wlroots, KWin): swayidle, which the
//     compositor's own idle inhibition holds back;
//   X11: xss-lock, after the X server's idle time is set (xset s).
class IdleStart : public QObject {
    Q_OBJECT
public:
    // `engine` is the screen saver's program; `seconds` the idle time.
    IdleStart(QString engine, int seconds);

    // How this session is watched.
    enum class Watch { Gnome, Swayidle, XssLock, None };
    static Watch WatchFor();

    // The command that watches a non-GNOME session (program first), for
    // the process to be replaced by.
    QStringList Command(Watch watch) const;

    // Watches a GNOME session from this process; false when its idle watch
    // cannot be added.
    bool WatchGnome();

private slots:
    // The compositor's idle watch: the session has been idle long enough.
    void watchFired(uint id);

private:
    void startWhenNotInhibited();
    bool inhibited() const;
    quint64 idleTime() const;

    QString m_engine;
    int m_seconds;
    uint m_watch = 0;
    QProcess m_running;
    // While the session is idle but the idle inhibited: asked again.
    QTimer m_inhibitedPoll;
};
