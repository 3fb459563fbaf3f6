/*
 * Each request marks a step as waiting, then runs it at once or arms a single-shot timer for what
 * is left of the frame; both ways end in flush(), where the rectangles UpdatePacer has united go
 * out as one update.
 */
#include "pictures/updatepacer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

int screenFrameMs()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double hz = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
    // Rounded down, so 60 Hz gives 16 ms; the constructor's clamp lifts the 0 of a rate above 1000
    // Hz to 1.
    return int(std::floor(1000.0 / hz));
}

} // namespace

FramePacer::FramePacer(QObject* parent, std::function<void()> show, int frameMs)
    : QObject(parent), m_show(std::move(show)),
      m_frameMs(std::clamp(frameMs > 0 ? frameMs : screenFrameMs(), 1, 100))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FramePacer::flush);
}

void FramePacer::request()
{
    m_waiting = true;
    const qint64 elapsed = m_sinceShown.isValid() ? m_sinceShown.elapsed() : m_frameMs;
    if (elapsed >= m_frameMs)
        flush();
    else if (!m_timer.isActive())
        m_timer.start(int(m_frameMs - elapsed));
}

void FramePacer::flush()
{
    m_timer.stop();
    if (!m_waiting)
        return;
    // Cleared and timed before m_show runs, so a request made inside it waits for the next frame.
    m_waiting = false;
    m_sinceShown.start();
    if (m_show)
        m_show();
}

UpdatePacer::UpdatePacer(QWidget* target, int frameMs)
    : QObject(target), m_target(target), m_pacer(nullptr, [this] {
          if (m_target && !m_pending.isEmpty())
              m_target->update(m_pending);
          m_pending = QRect();
      }, frameMs)
{
}

void UpdatePacer::update(const QRect& rect)
{
    m_pending |= rect;
    m_pacer.request();
}
