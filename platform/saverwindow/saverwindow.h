#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QTimer;

// What a screen saver's windows need of the desktop, beyond an ordinary
// window: kept out of the window manager's hands (no taskbar or pager entry,
// no decoration, no task switcher, no focus moved away), kept above every
// other program's window, and holding the keyboard and the pointer while the
// screen saver runs, so that every key and click reaches it.
//
// On X11 the windows are override-redirect and the input is held with server
// grabs; elsewhere it is what Qt's own window flags and grabs give.
class SaverWindow : public QObject {
    Q_OBJECT
public:
    explicit SaverWindow(QObject* parent = nullptr);
    ~SaverWindow() override; // gives the input back

    // Before a window is first shown (a later change of flags would re-create
    // it): frameless, above others, not the window manager's.
    void Prepare(QWidget* window);

    // The windows kept above every other program's, bottom to top: the covers
    // of other monitors, the screen saver's window, a prompt over it. Windows
    // that close or are destroyed drop out by themselves.
    void SetStack(const QList<QWidget*>& bottomToTop);

    // Takes the keyboard and the pointer for `window` (one of the stack).
    // While another program holds either, tries again every 50 ms for about
    // two seconds; still refused then, `inputLost` comes (and it goes on
    // trying once a second). The pointer is hidden while held, unless
    // showPointer (a box to click on).
    void HoldInput(QWidget* window, bool showPointer = false);
    // Gives both back; the screen saver's end.
    void ReleaseInput();
    // Sends what was asked of the window system (a window hidden, the input
    // given back) now, before the caller goes on with slow work.
    void Flush();

    bool holdsKeyboard() const { return m_keyboardHeld; }
    bool holdsPointer() const { return m_pointerHeld; }

signals:
    // The input is not the screen saver's and could not be taken back at
    // once: a grab still refused, or the compositor gave the keyboard to
    // another window (one that opened, Alt+Tab) and did not give it back.
    // Keys typed now may reach a window the screen saver hides. Once per
    // HoldInput.
    void inputLost();

public:
    // The platform's part; null where Qt's own calls are all there is.
    class Backend;

private:
    void tryHold();
    // inputLost, once per HoldInput.
    void sayLost();
    QList<QWindow*> stackWindows() const;
    void restack();

    std::unique_ptr<Backend> m_backend;
    QList<QPointer<QWidget>> m_stack;
    QPointer<QWidget> m_holder;
    QTimer* m_retry = nullptr;
    int m_quickTriesLeft = 0;
    bool m_keyboardHeld = false;
    bool m_pointerHeld = false;
    bool m_showPointer = false;
    bool m_lostSaid = false;
};

// The platform's part of SaverWindow, chosen by the build (one file per
// windowing system). NativeSaverBackend() returns null when the running
// session is not one it knows (the offscreen platform, Wayland without X).
class SaverWindow::Backend {
public:
    virtual ~Backend() = default;
    // Before the window exists natively: flags and properties.
    virtual void prepare(QWidget* window) = 0;
    virtual bool grabKeyboard(QWindow* window) = 0;
    virtual bool grabPointer(QWindow* window, bool showPointer) = 0;
    virtual void ungrab() = 0;
    // Keeps these windows above every other, bottom to top; called again
    // whenever the list changes, an empty list stops it. Windows not shown
    // at the moment are left alone; destroyed ones drop out.
    virtual void keepAbove(const QList<QWindow*>& bottomToTop) = 0;
    // Sends the requests queued for the window system.
    virtual void flush() {}
    // Called by the backend when the compositor took the keyboard away from
    // the holding window and did not give it back when asked.
    std::function<void()> lost;
};

std::unique_ptr<SaverWindow::Backend> NativeSaverBackend();

// Chooses the windowing system before the application object exists: on a
// Wayland session that also runs XWayland, the X server, whose windows can
// stay out of the compositor's management and hold the input. A choice
// already made in the environment is left alone.
void SelectSaverWindowSystem();
