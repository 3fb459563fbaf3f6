#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QTimer>

#include <functional>

class QWidget;

// Runs a "show it" step at most once a display frame: at once when a frame
// has passed since the last run, else once, when the frame ends, however
// often it was asked for meanwhile. An animation that changes the screen at
// every 1 ms tick would otherwise flush every tick to the screen, which no
// screen shows and which costs most of its time: on X each flush of a region
// that overlaps the one before waits for the server to read the shared image.
class FramePacer : public QObject {
public:
    // `frameMs` 0: one frame of the primary screen (its refresh rate).
    FramePacer(QObject* parent, std::function<void()> show, int frameMs = 0);

    void request();
    // Runs a waiting step at once.
    void flush();

    int frameMs() const { return m_frameMs; }

private:
    std::function<void()> m_show;
    int m_frameMs;
    bool m_waiting = false;
    QElapsedTimer m_sinceShown;
    QTimer m_timer;
};

// What is painted into a widget's own persistent surface, repainted on the
// screen at most once a display frame.
class UpdatePacer : public QObject {
public:
    explicit UpdatePacer(QWidget* target, int frameMs = 0);

    // `rect` of the target changed: repainted with what follows within a frame.
    void update(const QRect& rect);
    void flush() { m_pacer.flush(); }

private:
    QWidget* m_target;
    QRect m_pending;
    FramePacer m_pacer;
};
