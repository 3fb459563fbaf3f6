#include "timer.h"

#include <algorithm>

Timer::Timer(QObject* parent, int interval, bool enabled)
    : QObject(parent), m_interval(interval), m_enabled(enabled)
{
    // Animation intervals go down to 1 ms; a coarse timer would slow them.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Timer::fired);
    apply();
}

void Timer::setInterval(int milliseconds)
{
    m_interval = std::max(0, milliseconds);
    apply();
}

void Timer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    apply();
}

void Timer::apply()
{
    if (m_enabled && m_interval > 0)
        m_timer.start(m_interval); // restarts the countdown, as setting the interval does
    else
        m_timer.stop();
}
