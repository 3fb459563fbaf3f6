#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

class Timer;

// The change from one slide to the next as a fade: over the part of its
// parent where either slide lies, the old picture (as the screen showed it)
// and the new one (as the screen will show it) are blended on the window's
// thread, from pictures taken once, at the display's pace. It takes no
// input: clicks, moves and keys reach what lies under it, so that any of
// them ends the screen saver at once, fade or not. Once the fade is over it
// hides, and the screen shows the new slide itself.
class SlideFade : public QWidget {
    Q_OBJECT
public:
    explicit SlideFade(QWidget* parent);

    // Fades `to` in over `from`, both taken of `area` of the parent.
    void Begin(const QImage& from, const QImage& to, const QRect& area, int milliseconds);
    // How far the fade is, 0 to 1; 1 ends it.
    void SetProgress(double progress);
    void End();
    bool IsFading() const { return !isHidden(); }
    double Progress() const { return m_progress; }

    // Paces the fade, about one frame of a 60 Hz display.
    Timer* TimerFade = nullptr;
    void TimerFade_Timer();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_from;
    QImage m_to;
    double m_progress = 0;
    int m_milliseconds = 0;
    QElapsedTimer m_clock;
};

// The fade's length for slides `interval` milliseconds apart: about a
// second, and never more than half of the time a slide shows.
int SlideFadeMs(int interval);
