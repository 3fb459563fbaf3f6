#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QTimer>

class QWidget;

// Shows what is painted into a widget's own persistent surface at most once a
// display frame. An animation that paints at every 1 ms tick would otherwise
// have every tick flushed to the screen, which no screen shows and which
// costs most of its time: on X each flush of a region that overlaps the one
// before waits for the server to finish reading the shared image.
class UpdatePacer : public QObject {
public:
    // `frameMs` 0: one frame of the widget's screen (its refresh rate).
    explicit UpdatePacer(QWidget* target, int frameMs = 0);

    // `rect` of the target changed: it is repainted now when a frame has
    // passed since the last repaint, else together with what follows, at
    // most one frame from now.
    void update(const QRect& rect);
    // Repaints what is waiting at once.
    void flush();

    int frameMs() const { return m_frameMs; }

private:
    QWidget* m_target;
    int m_frameMs;
    QRect m_pending;
    QElapsedTimer m_sinceFlush;
    QTimer m_timer;
};
