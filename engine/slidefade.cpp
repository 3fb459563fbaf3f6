#include "slidefade.h"

#include "timer.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

int SlideFadeMs(int interval) { return std::clamp(interval / 2, 0, 1000); }

SlideFade::SlideFade(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    hide();
    TimerFade = new Timer(this, 16, false);
    connect(TimerFade, &Timer::fired, this, &SlideFade::TimerFade_Timer);
}

void SlideFade::Begin(const QImage& from, const QImage& to, const QRect& area, int milliseconds)
{
    m_from = from;
    m_to = to;
    m_milliseconds = milliseconds;
    m_progress = 0;
    setGeometry(area);
    raise();
    show();
    update();
    m_clock.start();
    TimerFade->setEnabled(true);
}

void SlideFade::TimerFade_Timer()
{
    SetProgress(m_milliseconds > 0 ? double(m_clock.elapsed()) / m_milliseconds : 1.0);
}

void SlideFade::SetProgress(double progress)
{
    if (progress >= 1.0) {
        End();
        return;
    }
    m_progress = std::max(progress, 0.0);
    update();
}

void SlideFade::End()
{
    TimerFade->setEnabled(false);
    hide();
    m_from = QImage();
    m_to = QImage();
    m_progress = 1;
}

void SlideFade::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    // The slides were taken at the screen's device pixels (1.5 or 2 of them
    // a pixel on a scaled desktop): the part to draw is found in those.
    const auto source = [&area](const QImage& image) {
        const qreal ratio = image.devicePixelRatio();
        return QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio,
                      area.height() * ratio);
    };
    painter.drawImage(area, m_from, source(m_from));
    painter.setOpacity(m_progress);
    painter.drawImage(area, m_to, source(m_to));
}
