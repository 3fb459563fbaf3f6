#pragma once

#include "partcontext.h"

#include <QObject>
#include <QPointF>

#include <cstdint>
#include <functional>

class QWidget;

// The saver window's watch over the pointer and its parts' controls: a move
// of more than 10 pixels from where the pointer was first seen ends the
// screen saver, as does a click or a key on a control that counts them. The
// window's own clicks and keys are the window's.
class InputWatch : public QObject {
    Q_OBJECT
public:
    // `ending` is called for every ending input; moves are measured in the
    // pixels of `window`.
    InputWatch(QWidget* window, std::function<void()> ending);

    // The movement test for a pointer position in pixels (the first sets
    // the anchor).
    void MouseMoved(double x, double y);
    // A part's control: its input counts as `input` says, and keys always
    // reach the window.
    void WatchControl(QWidget* control, PartContext::ControlInput input);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    std::function<void()> m_ending;
    // The mouse anchor in pixels (both 0: none taken yet).
    int16_t MouseX = 0;
    int16_t MouseY = 0;
};
