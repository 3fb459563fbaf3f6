#include "saverwindow/saverwindow.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace {

// A platform without other programs' windows (offscreen, minimal): nothing to
// stay above or to hold input from.
bool alone()
{
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}
// While another program holds the keyboard or the pointer: 40 quick tries,
// 50 ms apart (about two seconds: a menu closing, a key still held), then
// the input counts as lost, and one try a second for as long as it runs.
constexpr int kQuickTries = 40;
constexpr int kQuickRetryMs = 50;
constexpr int kSlowRetryMs = 1000;
} // namespace

SaverWindow::SaverWindow(QObject* parent) : QObject(parent), m_backend(NativeSaverBackend())
{
    if (m_backend)
        m_backend->lost = [this] { sayLost(); };
    m_retry = new QTimer(this);
    m_retry->setSingleShot(true);
    connect(m_retry, &QTimer::timeout, this, &SaverWindow::tryHold);
}

SaverWindow::~SaverWindow() { ReleaseInput(); }

void SaverWindow::Prepare(QWidget* window)
{
    if (!window)
        return;
    window->setWindowFlags(window->windowFlags() | Qt::FramelessWindowHint |
                           Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint);
    if (m_backend)
        m_backend->prepare(window);
}

void SaverWindow::SetStack(const QList<QWidget*>& bottomToTop)
{
    m_stack.clear();
    for (QWidget* widget : bottomToTop) {
        if (widget)
            m_stack.append(widget);
    }
    restack();
}

QList<QWindow*> SaverWindow::stackWindows() const
{
    QList<QWindow*> windows;
    for (const QPointer<QWidget>& widget : m_stack) {
        if (widget && widget->isWindow()) { // a dialog shown inside the window goes with it
            widget->winId(); // the native window, also of one not shown yet
            windows.append(widget->windowHandle());
        }
    }
    return windows;
}

void SaverWindow::restack()
{
    const QList<QWindow*> windows = stackWindows();
    if (m_backend) {
        m_backend->keepAbove(windows);
        return;
    }
    if (alone())
        return;
    for (QWindow* window : windows) {
        if (window->isVisible())
            window->raise();
    }
}

void SaverWindow::HoldInput(QWidget* window, bool showPointer)
{
    m_holder = window;
    m_showPointer = showPointer;
    m_quickTriesLeft = kQuickTries;
    m_lostSaid = false;
    m_keyboardHeld = false;
    m_pointerHeld = false;
    tryHold();
}

void SaverWindow::tryHold()
{
    if (!m_holder || !m_holder->windowHandle())
        return;
    QWindow* window = m_holder->windowHandle();
    if (!m_backend && alone()) {
        m_keyboardHeld = m_pointerHeld = true; // all input is ours already
        return;
    }
    if (!m_keyboardHeld)
        m_keyboardHeld = m_backend ? m_backend->grabKeyboard(window)
                                   : window->setKeyboardGrabEnabled(true);
    if (!m_pointerHeld)
        m_pointerHeld = m_backend ? m_backend->grabPointer(window, m_showPointer)
                                  : window->setMouseGrabEnabled(true);
    if (m_keyboardHeld && m_pointerHeld)
        return;
    // Another program holds a grab (a menu open, another locker): the screen
    // saver runs anyway and takes the input as soon as it is free.
    m_retry->start(m_quickTriesLeft > 0 ? kQuickRetryMs : kSlowRetryMs);
    if (m_quickTriesLeft > 0 && --m_quickTriesLeft == 0)
        sayLost();
}

void SaverWindow::sayLost()
{
    if (m_holder && !std::exchange(m_lostSaid, true))
        emit inputLost();
}

void SaverWindow::Flush()
{
    if (m_backend)
        m_backend->flush();
}

void SaverWindow::ReleaseInput()
{
    m_retry->stop();
    if (m_backend) {
        m_backend->keepAbove({});
        if (m_keyboardHeld || m_pointerHeld)
            m_backend->ungrab();
    } else if (m_holder && m_holder->windowHandle() && !alone()) {
        if (m_keyboardHeld)
            m_holder->windowHandle()->setKeyboardGrabEnabled(false);
        if (m_pointerHeld)
            m_holder->windowHandle()->setMouseGrabEnabled(false);
    }
    m_keyboardHeld = false;
    m_pointerHeld = false;
    m_holder = nullptr;
}
