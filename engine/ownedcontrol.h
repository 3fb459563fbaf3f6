#pragma once

#include <QPointer>
#include <QWidget>

// A control a part made on a window that is not its own (the host, or a
// monitor's cover, which goes when its monitor does): the part owns it and
// deletes it when it goes, unless the window has taken it with it first.
template <typename Control>
class OwnedControl {
public:
    OwnedControl() = default;
    explicit OwnedControl(Control* control) : m_control(control) {}
    ~OwnedControl() { delete m_control.data(); }
    OwnedControl(const OwnedControl&) = delete;
    OwnedControl& operator=(const OwnedControl&) = delete;

    // Takes `control`, deleting the one held before.
    void reset(Control* control)
    {
        delete m_control.data();
        m_control = control;
    }

    Control* get() const { return m_control.data(); }
    Control* operator->() const { return m_control.data(); }
    operator Control*() const { return m_control.data(); }

private:
    QPointer<Control> m_control;
};
