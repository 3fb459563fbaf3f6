// The screen saver's windows on an X server (under Wayland, XWayland's):
// override-redirect windows (the window manager never sees them, so no
// taskbar, decoration or task switcher), raised again whenever another
// program's window comes above them, and the keyboard and the pointer held
// with active grabs. The X server gives every
// grab back when the connection ends, also when the process is killed.
#include "saverwindow/saverwindow.h"
#include "saverwindow/saverwindow_wayland.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSet>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Restacks at most once per this many milliseconds: two programs that both
// insist on being on top must not spin a core each.
constexpr qint64 kRestackGapMs = 100;

template <typename Reply> struct FreeReply {
    void operator()(Reply* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply<Reply>>;

xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

class X11SaverBackend final : public SaverWindow::Backend, public QAbstractNativeEventFilter {
public:
    explicit X11SaverBackend(xcb_connection_t* connection) : m_c(connection)
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        // The root of the screen Qt opened (DISPLAY may name another than the first).
        if (const QWindow* any = QGuiApplication::topLevelWindows().value(0); any && any->handle()) {
            const ReplyPtr<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(
                m_c, xcb_query_tree(m_c, xcb_window_t(any->winId())), nullptr));
            if (tree)
                m_root = tree->root;
        }
        m_check.setSingleShot(true);
        QObject::connect(&m_check, &QTimer::timeout, [this] { checkStack(); });
        m_sinceRestack.start();
    }

    ~X11SaverBackend() override
    {
        keepAbove({});
        ungrab();
    }

    void prepare(QWidget* window) override
    {
        // Created now, with its override-redirect flag, so that the state
        // below is set before it is mapped.
        const auto id = xcb_window_t(window->winId());
        // Out of every taskbar and pager, should a window manager take it
        // after all (a compositor that manages even override-redirect windows).
        const xcb_atom_t states[] = {internAtom(m_c, "_NET_WM_STATE_SKIP_TASKBAR"),
                                     internAtom(m_c, "_NET_WM_STATE_SKIP_PAGER"),
                                     internAtom(m_c, "_NET_WM_STATE_ABOVE")};
        xcb_change_property(m_c, XCB_PROP_MODE_APPEND, id, internAtom(m_c, "_NET_WM_STATE"),
                            XCB_ATOM_ATOM, 32, 3, states);
        xcb_flush(m_c);
    }

    bool grabKeyboard(QWindow* window) override
    {
        // Owner events: keys go to whichever of our windows has the focus (the
        // password prompt over the screen saver), all others to `window`.
        const ReplyPtr<xcb_grab_keyboard_reply_t> reply(xcb_grab_keyboard_reply(
            m_c,
            xcb_grab_keyboard(m_c, 1, xcb_window_t(window->winId()), XCB_CURRENT_TIME,
                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr));
        m_keyboard = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
        return m_keyboard;
    }

    bool grabPointer(QWindow* window, bool showPointer) override
    {
        const uint16_t events = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                XCB_EVENT_MASK_POINTER_MOTION;
        const ReplyPtr<xcb_grab_pointer_reply_t> reply(xcb_grab_pointer_reply(
            m_c,
            xcb_grab_pointer(m_c, 1, xcb_window_t(window->winId()), events, XCB_GRAB_MODE_ASYNC,
                             XCB_GRAB_MODE_ASYNC, XCB_NONE,
                             showPointer ? xcb_cursor_t(XCB_NONE) : blankCursor(), XCB_CURRENT_TIME),
            nullptr));
        m_pointer = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
        return m_pointer;
    }

    void ungrab() override
    {
        if (m_keyboard)
            xcb_ungrab_keyboard(m_c, XCB_CURRENT_TIME);
        if (m_pointer)
            xcb_ungrab_pointer(m_c, XCB_CURRENT_TIME);
        m_keyboard = m_pointer = false;
        if (m_blankCursor != XCB_NONE) {
            xcb_free_cursor(m_c, m_blankCursor);
            m_blankCursor = XCB_NONE;
        }
        xcb_flush(m_c);
    }

    void flush() override { xcb_flush(m_c); }

    void keepAbove(const QList<QWindow*>& bottomToTop) override
    {
        m_stack.clear();
        for (QWindow* window : bottomToTop)
            m_stack.append(window);
        if (m_stack.isEmpty()) {
            stopWatching();
            return;
        }
        startWatching();
        checkStack();
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // Every substructure event reported on the root names the root right
        // after the sequence number, the changed window after that.
        const auto reportedOn = [event] {
            return reinterpret_cast<const xcb_configure_notify_event_t*>(event)->event;
        };
        switch (event->response_type & ~0x80) {
        case XCB_MAP_NOTIFY:
        case XCB_CONFIGURE_NOTIFY:
        case XCB_CIRCULATE_NOTIFY:
            if (reportedOn() != m_root ||
                reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == m_root)
                return false;
            scheduleCheck();
            return m_rootMaskAdded;
        case XCB_CREATE_NOTIFY:
        case XCB_DESTROY_NOTIFY:
        case XCB_UNMAP_NOTIFY:
        case XCB_REPARENT_NOTIFY:
        case XCB_GRAVITY_NOTIFY:
            // Asked for only to see restacking; Qt must not take a child's
            // change for one of the root window itself.
            return m_rootMaskAdded && reportedOn() == m_root &&
                   reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window != m_root;
        case XCB_VISIBILITY_NOTIFY:
            scheduleCheck();
            return false;
        default:
            return false;
        }
    }

private:
    xcb_cursor_t blankCursor()
    {
        if (m_blankCursor != XCB_NONE)
            return m_blankCursor;
        // A 1x1 cursor whose mask is empty: nothing of it shows.
        const xcb_pixmap_t pixmap = xcb_generate_id(m_c);
        xcb_create_pixmap(m_c, 1, pixmap, m_root, 1, 1);
        const xcb_gcontext_t gc = xcb_generate_id(m_c);
        const uint32_t black = 0;
        xcb_create_gc(m_c, gc, pixmap, XCB_GC_FOREGROUND, &black);
        const xcb_rectangle_t whole{0, 0, 1, 1};
        xcb_poly_fill_rectangle(m_c, pixmap, gc, 1, &whole);
        m_blankCursor = xcb_generate_id(m_c);
        xcb_create_cursor(m_c, m_blankCursor, pixmap, pixmap, 0, 0, 0, 0, 0, 0, 0, 0);
        xcb_free_gc(m_c, gc);
        xcb_free_pixmap(m_c, pixmap);
        return m_blankCursor;
    }

    void startWatching()
    {
        if (m_watching)
            return;
        m_watching = true;
        QCoreApplication::instance()->installNativeEventFilter(this);
        const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            m_c, xcb_get_window_attributes(m_c, m_root), nullptr));
        const uint32_t mask = attributes ? attributes->your_event_mask : 0;
        m_rootMaskAdded = !(mask & XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
        if (m_rootMaskAdded) {
            const uint32_t wanted = mask | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
            xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &wanted);
        }
        m_rootMaskBefore = mask;
        xcb_flush(m_c);
    }

    void stopWatching()
    {
        m_check.stop();
        if (!m_watching)
            return;
        m_watching = false;
        if (m_rootMaskAdded) {
            xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &m_rootMaskBefore);
            xcb_flush(m_c);
        }
        m_rootMaskAdded = false;
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    void scheduleCheck()
    {
        if (!m_watching || m_check.isActive())
            return;
        const qint64 wait = kRestackGapMs - m_sinceRestack.elapsed();
        m_check.start(int(std::max<qint64>(0, wait)));
    }

    // Our windows that are shown, bottom to top.
    QList<xcb_window_t> shownWindows() const
    {
        QList<xcb_window_t> ids;
        for (const QPointer<QWindow>& window : m_stack) {
            if (window && window->isVisible() && window->handle())
                ids.append(xcb_window_t(window->winId()));
        }
        return ids;
    }

    bool viewable(xcb_window_t window) const
    {
        const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            m_c, xcb_get_window_attributes(m_c, window), nullptr));
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // Raises ours again when a window of another program is above one of
    // them, or when ours are out of their order.
    void checkStack()
    {
        const QList<xcb_window_t> ours = shownWindows();
        if (ours.isEmpty())
            return;
        const ReplyPtr<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_c, xcb_query_tree(m_c, m_root), nullptr));
        if (!tree)
            return;
        const xcb_window_t* children = xcb_query_tree_children(tree.get()); // bottom to top
        const int count = xcb_query_tree_children_length(tree.get());
        const QSet<xcb_window_t> ourSet(ours.begin(), ours.end());
        int next = 0; // the index in `ours` of the window expected next up the stack
        bool seenOurs = false;
        bool inOrder = true;
        for (int i = 0; i < count && inOrder; ++i) {
            if (ourSet.contains(children[i])) {
                seenOurs = true;
                while (next < ours.size() && ours[next] != children[i])
                    ++next;
                inOrder = next < ours.size();
            } else if (seenOurs && viewable(children[i])) {
                inOrder = false;
            }
        }
        if (inOrder)
            return;
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        for (xcb_window_t window : ours)
            xcb_configure_window(m_c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_flush(m_c);
        m_sinceRestack.restart();
    }

    xcb_connection_t* m_c;
    xcb_window_t m_root = XCB_NONE;
    xcb_cursor_t m_blankCursor = XCB_NONE;
    bool m_keyboard = false;
    bool m_pointer = false;
    QList<QPointer<QWindow>> m_stack;
    bool m_watching = false;
    bool m_rootMaskAdded = false;
    uint32_t m_rootMaskBefore = 0;
    QTimer m_check;
    QElapsedTimer m_sinceRestack;
};

} // namespace

std::unique_ptr<SaverWindow::Backend> NativeSaverBackend()
{
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        return WaylandSaverBackend();
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    return std::make_unique<X11SaverBackend>(x11->connection());
}

namespace {
QtMessageHandler g_nextHandler = nullptr;

// Qt says that the integration "none" is unknown, and which ones it has:
// it was chosen, those two lines are no news.
void QuietNoBufferIntegration()
{
    g_nextHandler = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context,
                                              const QString& message) {
        if (type == QtWarningMsg && context.category &&
            std::strcmp(context.category, "qt.qpa.wayland") == 0 &&
            (message.startsWith(QLatin1String("Failed to load client buffer integration: \"none\"")) ||
             message.startsWith(QLatin1String("Available client buffer integrations"))))
            return;
        if (g_nextHandler)
            g_nextHandler(type, context, message);
    });
}
} // namespace

void SelectSaverWindowSystem()
{
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    const bool waylandChosen = chosen.startsWith("wayland");
    if ((!chosen.isEmpty() && !waylandChosen) || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        if (chosen.isEmpty() && !qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "xcb");
        return;
    }
    // Natively, GNOME included (mutter refuses X programs' grabs). Qt leaves
    // windows with Qt::BypassWindowManagerHint without a shell role, for the
    // layer role to be given where the compositor offers the layer shell;
    // where it does not, the windows are full-screen toplevels without that hint. (Which of the two is known
    // once connected: asking on a connection of its own first costs a
    // compositor's whole greeting, 160 ms on KWin.)
    qputenv("QT_WAYLAND_USE_BYPASSWINDOWMANAGERHINT", "1");
    // Nothing here draws with OpenGL: without Qt's EGL integration the
    // first frame comes about 40 ms sooner (EGL's start is most of it).
    if (qEnvironmentVariableIsEmpty("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION")) {
        qputenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "none");
        QuietNoBufferIntegration();
    }
    if (chosen.isEmpty())
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "wayland" : "wayland;xcb");
}
