#pragma once

#include <QObject>
#include <QTimer>

// An interval timer: it fires every Interval milliseconds while it is
// Enabled, and an Interval of 0 never fires, enabled or not.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr, int interval = 0, bool enabled = true);

    int Interval() const { return m_interval; }
    void setInterval(int milliseconds);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // True when the timer will fire: enabled with a non-zero interval.
    bool isRunning() const { return m_timer.isActive(); }

signals:
    void fired();

private:
    void apply();

    QTimer m_timer;
    int m_interval = 0;
    bool m_enabled = true;
};
