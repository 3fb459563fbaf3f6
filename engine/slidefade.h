#pragma once

#include "pictures/picture.h"

#include <QElapsedTimer>
#include <QWidget>

#include <functional>

class Timer;

// One side of a fade: a slide as the screen shows it, drawn from the
// slide's own picture (no copy of the screen is taken).
struct SlideLayer {
    LoadedPicture picture;
    QRect place;   // where the whole picture lies on the fade's parent
    QRectF source; // a drifting slide's part of `picture.image`; empty: all
    QImage fill;   // beside it, stretched smoothly over `fillPlace`; may be null
    QRect fillPlace;
};

// The change from one slide to the next as a fade: over the part of its
// parent where either slide lies, the old slide and the new one are blended
// on the window's thread, at the display's pace, each pixel written once
// where both are still pictures at their own size. What lies under both (the
// background, the new slide's fill) is the parent's own painting; the
// shown slide's own control is hidden meanwhile. It takes no input: clicks,
// moves and keys reach what lies under it, so that any of them ends the
// screen saver at once, fade or not. Once the fade is over it hides and
// says so, and the screen shows the new slide itself.
class SlideFade : public QWidget {
    Q_OBJECT
public:
    explicit SlideFade(QWidget* parent);

    // Fades `to` in over `from` within `area` of the parent.
    void Begin(const SlideLayer& from, const SlideLayer& to, const QRect& area, int milliseconds);
    // The drifting slides' parts for the next frame.
    void SetSources(const QRectF& from, const QRectF& to);
    // How far the fade is, 0 to 1; 1 ends it.
    void SetProgress(double progress);
    void End();
    bool IsFading() const { return !isHidden(); }
    double Progress() const { return m_progress; }

    // Told before each frame (the slides' drift), and once the fade is over.
    std::function<void()> frame;
    std::function<void()> ended;

    // Paces the fade, about one frame of a 60 Hz display.
    Timer* TimerFade = nullptr;
    void TimerFade_Timer();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Both slides as whole pictures at their own pixels over `overlap`, both
    // opaque, on a 32-bit surface with no scaling: blended in one pass
    // straight into it. False where that does not hold.
    bool BlendInOnePass(QPainter& painter, const QRegion& region, const QRect& overlap) const;

    SlideLayer m_from;
    SlideLayer m_to;
    double m_progress = 0;
    int m_milliseconds = 0;
    QElapsedTimer m_clock;
};

// The fade's length for slides `interval` milliseconds apart: about a
// second, and never more than half of the time a slide shows.
int SlideFadeMs(int interval);
