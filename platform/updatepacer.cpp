/*
 * Merges changed rectangles into one bounding rectangle and hands it to the widget. update()
 * flushes at once when a frame has passed, else arms a single-shot timer for the remainder;
 * flush() restarts the clock that this is measured by.
 */
#include "updatepacer.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

UpdatePacer::UpdatePacer(QWidget* target, int frameMs) : QObject(target), m_target(target)
{
    if (frameMs <= 0) {
        const QScreen* screen = target ? target->screen() : nullptr;
        const double hz = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
        // Rounded down: 60 Hz gives 16 ms.
        frameMs = int(std::floor(1000.0 / hz));
    }
    m_frameMs = std::clamp(frameMs, 1, 100);
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &UpdatePacer::flush);
}

void UpdatePacer::update(const QRect& rect)
{
    m_pending |= rect;
    // Before the first flush the clock is invalid; counting a whole frame as elapsed lets the
    // first change through immediately.
    const qint64 elapsed = m_sinceFlush.isValid() ? m_sinceFlush.elapsed() : m_frameMs;
    if (elapsed >= m_frameMs)
        flush();
    else if (!m_timer.isActive())
        m_timer.start(int(m_frameMs - elapsed));
}

void UpdatePacer::flush()
{
    m_timer.stop();
    m_sinceFlush.start();
    if (m_pending.isEmpty() || !m_target)
        return;
    m_target->update(m_pending);
    m_pending = QRect();
}
