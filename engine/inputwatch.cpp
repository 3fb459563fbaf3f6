#include "inputwatch.h"

#include <QEvent>
#include <QMouseEvent>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace {

// The property on a part's control that says how its input counts.
constexpr char kControlInput[] = "lumiframeControlInput";

// Rounds a measure to a 16-bit field.
int16_t toInt16(double value) { return static_cast<int16_t>(std::lround(value)); }

} // namespace

InputWatch::InputWatch(QWidget* window, std::function<void()> ending)
    : QObject(window), m_window(window), m_ending(std::move(ending))
{
}

void InputWatch::MouseMoved(double x, double y)
{
    if (MouseX == 0 && MouseY == 0) {
        MouseX = toInt16(std::nearbyint(x));
        MouseY = toInt16(std::nearbyint(y));
        return;
    }
    if (std::abs(x - MouseX) > 10 || std::abs(y - MouseY) > 10) {
        MouseX = toInt16(std::nearbyint(x));
        MouseY = toInt16(std::nearbyint(y));
        m_ending();
    }
}

void InputWatch::WatchControl(QWidget* control, PartContext::ControlInput input)
{
    control->setFocusPolicy(Qt::NoFocus); // keys always reach the window (key preview)
    control->setMouseTracking(true);
    control->setProperty(kControlInput, int(input));
    control->installEventFilter(this);
}

bool InputWatch::eventFilter(QObject* watched, QEvent* event)
{
    const QVariant watchedInput = watched->property(kControlInput);
    if (!watchedInput.isValid())
        return QObject::eventFilter(watched, event);
    using ControlInput = PartContext::ControlInput;
    const auto input = ControlInput(watchedInput.toInt());
    const bool endsOnClick = input != ControlInput::None;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (endsOnClick)
            m_ending();
        return true;
    case QEvent::MouseMove: {
        // A move counts wherever the pointer is: over a picture that covers
        // the screen nothing else would wake the screen saver. The floating
        // picture reports where the pointer is on it, as it always has; the
        // others where it is on the window.
        const auto* move = static_cast<QMouseEvent*>(event);
        const QPointF at = input == ControlInput::ClicksMoves ? move->position()
                                                               : m_window->mapFromGlobal(move->globalPosition());
        MouseMoved(at.x(), at.y());
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true; // a click ends on release; the movie takes no input at all
    case QEvent::KeyPress:
        if (endsOnClick)
            m_ending();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
