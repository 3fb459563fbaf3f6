// The screen saver's windows on a Wayland compositor that offers the layer
// shell: each is an overlay-layer surface over one output (above panels,
// notifications and full-screen programs), the screen saver's own with
// exclusive keyboard interactivity, a prompt or message a subsurface of it;
// the input inhibitor, where offered, keeps every other client from input
// while the screen saver runs. The compositor gives all of it back when the
// connection ends, also when the process is killed.
//
// Qt's wayland platform makes a window's wl_surface when the native window is
// made, and gives it the xdg_toplevel role only when shown, which it leaves
// out for a window with Qt::BypassWindowManagerHint while
// QT_WAYLAND_USE_BYPASSWINDOWMANAGERHINT is set. The layer role is given in
// between, once the compositor's first configure is acked. Qt destroys the
// wl_surface when such a window is hidden: the layer surface goes first, and
// a window is never shown again once hidden (the screen saver's never are).
#include "saverwindow/saverwindow_wayland.h"

#include <QAbstractEventDispatcher>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>

#include <wayland-client.h>
#include <xcb/xcb.h>

#include "layershell.h"
#include "wlr-input-inhibitor-unstable-v1-client-protocol.h"

#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

namespace
{

// Qt sets the pointer's image on a surface only when the cursor changes, not
// when the pointer enters it: a surface that appears under a resting pointer
// would show the image of the window beneath until the mouse moves. On each
// entry a hidden cursor is set again, by way of another invisible one.
//
// It also hands what the backend wants of a window's events to it.
class WindowWatch : public QObject
{
public:
    explicit WindowWatch(std::function<bool(QWindow*, QEvent*)> handle)
        : m_handle(std::move(handle))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        if (event->type() == QEvent::Enter && cursor && cursor->shape() == Qt::BlankCursor) {
            QPixmap clear(1, 1);
            clear.fill(Qt::transparent);
            QGuiApplication::setOverrideCursor(QCursor(clear));
            QGuiApplication::restoreOverrideCursor();
        }
        auto* window = qobject_cast<QWindow*>(watched);
        return window && m_handle(window, event);
    }

private:
    std::function<bool(QWindow*, QEvent*)> m_handle;
};

// How long the compositor may take to answer a new surface before the window
// is shown the ordinary way instead (a compositor that hangs must not leave
// the screen saver without a window).
constexpr int kConfigureWaitMs = 1000;
// Events of our own queue are dispatched whenever Qt's loop wakes; this is
// the longest they wait when nothing else wakes it.
constexpr int kDispatchBackstopMs = 250;

// How long the compositor may keep the keyboard on another window after it
// was asked to give it back, before the input counts as lost.
constexpr int kKeyboardBackWithinMs = 300;
// How long a window just shown may wait for the keyboard, in milliseconds.
constexpr int kFirstFocusWithinMs = 2000;

struct Globals {
    zwlr_layer_shell_v1* shell = nullptr;
    wl_subcompositor* subcompositor = nullptr;
    uint32_t shellVersion = 0;
    zwlr_input_inhibit_manager_v1* inhibitManager = nullptr;
    wl_seat* seat = nullptr; // only to see where the keyboard is
};

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version)
{
    auto* globals = static_cast<Globals*>(data);
    const wl_interface* shell = lumiframe_layer_shell_interface();
    if (std::strcmp(interface, shell->name) == 0 && !globals->shell) {
        globals->shellVersion = std::min<uint32_t>(version, 4);
        globals->shell = static_cast<zwlr_layer_shell_v1*>(
            wl_registry_bind(registry, name, shell, globals->shellVersion));
    } else if (std::strcmp(interface, wl_subcompositor_interface.name) == 0 &&
               !globals->subcompositor) {
        globals->subcompositor = static_cast<wl_subcompositor*>(
            wl_registry_bind(registry, name, &wl_subcompositor_interface, 1));
    } else if (std::strcmp(interface, zwlr_input_inhibit_manager_v1_interface.name) == 0 &&
               !globals->inhibitManager) {
        globals->inhibitManager = static_cast<zwlr_input_inhibit_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_input_inhibit_manager_v1_interface, 1));
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat) {
        globals->seat = static_cast<wl_seat*>(
            wl_registry_bind(registry, name, &wl_seat_interface, std::min<uint32_t>(version, 5)));
    }
}
void onGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener{onGlobal, onGlobalRemove};

// Frees the proxies (a connection's end does not).
void destroyGlobals(Globals& globals)
{
    if (globals.shell)
        lumiframe_layer_shell_destroy(globals.shell, globals.shellVersion);
    if (globals.subcompositor)
        wl_subcompositor_destroy(globals.subcompositor);
    if (globals.inhibitManager)
        zwlr_input_inhibit_manager_v1_destroy(globals.inhibitManager);
    if (globals.seat) {
        if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(globals.seat)) >=
            WL_SEAT_RELEASE_SINCE_VERSION)
            wl_seat_release(globals.seat);
        else
            wl_seat_destroy(globals.seat);
    }
    globals = {};
}

// Whether another client holds the input inhibitor now. Asked on a
// connection of its own: asking for a second inhibitor is a protocol error,
// which ends the connection that asked.
bool inhibitorFree()
{
    wl_display* probe = wl_display_connect(nullptr);
    if (!probe)
        return false;
    Globals globals;
    wl_registry* registry = wl_display_get_registry(probe);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    bool free = false;
    if (wl_display_roundtrip(probe) >= 0 && globals.inhibitManager) {
        zwlr_input_inhibitor_v1* inhibitor =
            zwlr_input_inhibit_manager_v1_get_inhibitor(globals.inhibitManager);
        free = wl_display_roundtrip(probe) >= 0;
        zwlr_input_inhibitor_v1_destroy(inhibitor);
    }
    destroyGlobals(globals);
    wl_registry_destroy(registry);
    wl_display_disconnect(probe);
    return free;
}

// X programs' pop-ups (menus, tooltips: override-redirect windows) that the
// compositor puts above every layer surface: seen on the XWayland server of
// DISPLAY, where there is one, so that a pop-up mapped while the screen saver
// holds the session counts as the input lost (nothing may show above it).
class XPopupWatch
{
public:
    explicit XPopupWatch(std::function<void()> mapped) : m_mapped(std::move(mapped))
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c)) {
            xcb_disconnect(m_c);
            m_c = nullptr;
            return;
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_c);
        m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_c),
                                                       QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { read(); });
    }
    ~XPopupWatch()
    {
        m_notifier.reset();
        if (m_c)
            xcb_disconnect(m_c);
    }

private:
    void read()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
            if ((event->response_type & ~0x80) == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (map->override_redirect && m_mapped && shows(map->window))
                    m_mapped();
            }
            std::free(event);
        }
        if (xcb_connection_has_error(m_c))
            m_notifier->setEnabled(false);
    }

    // Whether the window can show anything: the compositor's own input-only
    // windows (mutter maps one over all its outputs when its X side is up,
    // which can be after the screen saver started) show nothing over it.
    bool shows(xcb_window_t window) const
    {
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, window), nullptr);
        const bool drawn = attributes && attributes->_class != XCB_WINDOW_CLASS_INPUT_ONLY;
        std::free(attributes);
        return drawn;
    }

    xcb_connection_t* m_c = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void()> m_mapped;
};

class WaylandLayerBackend;

} // namespace

// Runs `gone` once, when the wl_surface it watches is about to go.
class SurfaceRelay : public QObject
{
    Q_OBJECT
public:
    explicit SurfaceRelay(std::function<void()> gone) : m_gone(std::move(gone)) {}
    ~SurfaceRelay() override { gone(); }
    void disarm() { m_gone = nullptr; }
public slots:
    void gone()
    {
        if (auto call = std::exchange(m_gone, nullptr))
            call();
    }

private:
    std::function<void()> m_gone;
};

namespace
{

// One window's layer surface.
struct Layer {
    WaylandLayerBackend* backend = nullptr;
    QPointer<QWindow> window;
    wl_surface* surface = nullptr;          // Qt's
    zwlr_layer_surface_v1* layer = nullptr; // over a whole output
    wl_subsurface* sub = nullptr;           // or a prompt or message over the screen saver
    bool configured = false;
    bool closed = false;
    bool wholeOutput = false;
    bool keyboard = false; // exclusive keyboard interactivity asked
    QSize size;
};

class WaylandLayerBackend final : public SaverWindow::Backend
{
public:
    WaylandLayerBackend(wl_display* display, wl_event_queue* queue, wl_registry* registry,
                        const Globals& globals)
        : m_display(display), m_queue(queue), m_registry(registry), m_globals(globals)
    {
        if (auto* dispatcher = QAbstractEventDispatcher::instance())
            m_awake = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake,
                                       [this] { dispatchPending(); });
        m_backstop.setInterval(kDispatchBackstopMs);
        QObject::connect(&m_backstop, &QTimer::timeout, [this] { dispatchPending(); });
        m_keyboardBack.setSingleShot(true);
        m_keyboardBack.setInterval(kKeyboardBackWithinMs);
        QObject::connect(&m_keyboardBack, &QTimer::timeout, [this] {
            if (m_holding && !m_keyboardOurs && !m_inhibitor && lost)
                lost();
        });
        if (m_globals.seat) {
            static const wl_seat_listener seatListener{
                [](void* data, wl_seat* seat, uint32_t capabilities) {
                    static_cast<WaylandLayerBackend*>(data)->seatCapabilities(seat, capabilities);
                },
                [](void*, wl_seat*, const char*) {}};
            wl_seat_add_listener(m_globals.seat, &seatListener, this);
        }
    }

    ~WaylandLayerBackend() override
    {
        QObject::disconnect(m_awake);
        release();
        while (!m_layers.isEmpty())
            dropLayer(m_layers.begin().key());
        if (m_keyboard) {
            if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(m_keyboard)) >=
                WL_KEYBOARD_RELEASE_SINCE_VERSION)
                wl_keyboard_release(m_keyboard);
            else
                wl_keyboard_destroy(m_keyboard);
        }
        destroyGlobals(m_globals);
        wl_registry_destroy(m_registry);
        wl_display_flush(m_display);
        wl_event_queue_destroy(m_queue);
    }

    void prepare(QWidget* widget) override
    {
        widget->winId();
        QWindow* window = widget->windowHandle();
        if (!window || m_layers.contains(window))
            return;
        if (!isWholeOutput(window) && makeSubsurface(window))
            return;
        if (!makeLayer(window)) {
            // Shown the ordinary way: a new native window, as the surface
            // may carry a role already.
            widget->setWindowFlag(Qt::BypassWindowManagerHint, false);
            qWarning("Lumifram: the compositor gave no layer surface; the window is shown as an "
                     "ordinary one");
        }
    }

    bool grabKeyboard(QWindow* window) override
    {
        holdInhibitor();
        m_releasePending = false;
        if (!m_layers.contains(window))
            return window->setKeyboardGrabEnabled(true);
        m_holder = window;
        m_holding = true;
        giveKeyboard();
        return true;
    }

    bool grabPointer(QWindow* window, bool) override
    {
        m_releasePending = false;
        holdInhibitor();
        // Every output is covered by a surface of ours: the pointer is over
        // one of them wherever it is, and the cursor is what the window sets.
        return m_layers.contains(window) || window->setMouseGrabEnabled(true);
    }

    void ungrab() override
    {
        // Given back once the caller has not taken it again at once (a
        // message answered hands the input straight back to the screen
        // saver): a gap would let a key through to the window beneath.
        m_releasePending = true;
        QTimer::singleShot(0, &m_context, [this] {
            if (m_releasePending)
                release();
        });
    }

    void release()
    {
        m_releasePending = false;
        m_holding = false;
        m_keyboardBack.stop();
        if (m_inhibitor) {
            zwlr_input_inhibitor_v1_destroy(m_inhibitor);
            m_inhibitor = nullptr;
        }
        wl_display_flush(m_display);
    }

    void keepAbove(const QList<QWindow*>&) override
    {
        // The overlay layer is above every other program's window already;
        // a prompt, a subsurface, is above the screen saver's own.
    }

    void flush() override
    {
        if (m_releasePending)
            release();
        wl_display_flush(m_display);
    }

    // Keys that reach the screen saver's window while a prompt or message is
    // over it are the prompt's; a prompt that moves moves over it.
    bool handle(QWindow* window, QEvent* event)
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            if (window == m_main && m_dialog && m_dialog->isVisible()) {
                QGuiApplication::sendEvent(m_dialog, event);
                return true;
            }
            return false;
        case QEvent::Move:
        case QEvent::Resize:
            if (window == m_dialog)
                placeSubsurface(window);
            return false;
        default:
            return false;
        }
    }

    void seatCapabilities(wl_seat* seat, uint32_t capabilities)
    {
        if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !m_keyboard) {
            static const wl_keyboard_listener listener{
                [](void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); },
                [](void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*) {
                    static_cast<WaylandLayerBackend*>(data)->keyboardEntered(surface);
                },
                [](void* data, wl_keyboard*, uint32_t, wl_surface* surface) {
                    static_cast<WaylandLayerBackend*>(data)->keyboardLeft(surface);
                },
                [](void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {},
                [](void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {},
                [](void*, wl_keyboard*, int32_t, int32_t) {}};
            m_keyboard = wl_seat_get_keyboard(seat);
            wl_keyboard_add_listener(m_keyboard, &listener, this);
        }
    }

    bool ours(wl_surface* surface) const
    {
        for (const Layer* layer : std::as_const(m_layers)) {
            if (surface && layer->surface == surface)
                return true;
        }
        return false;
    }

    void keyboardEntered(wl_surface* surface)
    {
        m_keyboardOurs = ours(surface);
        if (m_keyboardOurs)
            m_keyboardBack.stop();
        else
            keyboardTaken();
    }

    void keyboardLeft(wl_surface* surface)
    {
        if (!ours(surface))
            return;
        m_keyboardOurs = false;
        keyboardTaken();
    }

    // Another window has the keys (one that opened, Alt+Tab): asked back at
    // once, by giving the layer surface its exclusive keyboard anew. Where
    // the compositor holds every other client from input (the inhibitor),
    // the keys are ours anyway.
    void keyboardTaken()
    {
        if (!m_holding || m_inhibitor)
            return;
        for (Layer* layer : std::as_const(m_layers)) {
            if (!layer->layer || !layer->keyboard || layer->closed)
                continue;
            lumiframe_layer_surface_set_keyboard(layer->layer, LUMIFRAME_KEYBOARD_NONE);
            wl_surface_commit(layer->surface);
            lumiframe_layer_surface_set_keyboard(layer->layer, LUMIFRAME_KEYBOARD_EXCLUSIVE);
            wl_surface_commit(layer->surface);
        }
        wl_display_flush(m_display);
        // Measured from the first loss: a window that takes the keys again
        // and again does not keep the screen saver waiting.
        if (!m_keyboardBack.isActive())
            m_keyboardBack.start();
    }

    void configured(Layer* layer, uint32_t serial, uint32_t width, uint32_t height)
    {
        layer->configured = true;
        lumiframe_layer_surface_ack_configure(layer->layer, serial);
        const QSize size{int(width), int(height)};
        if (!size.isEmpty() && size != layer->size && layer->window) {
            // The output's size changed while it runs: the next frame is drawn
            // at the new size.
            layer->size = size;
            QPointer<QWindow> window = layer->window;
            QTimer::singleShot(0, window, [window, size] {
                if (window)
                    window->resize(size);
            });
        }
    }

    void closedByCompositor(Layer* layer) { layer->closed = true; }

private:
    QScreen* screenFor(QWindow* window) const
    {
        const QRect geometry = window->geometry();
        QScreen* screen = QGuiApplication::screenAt(geometry.center());
        return screen ? screen : window->screen();
    }

    bool isWholeOutput(QWindow* window) const
    {
        const QScreen* screen = screenFor(window);
        return screen && window->geometry().contains(screen->geometry());
    }

    static wl_surface* surfaceOf(QWindow* window)
    {
        return static_cast<wl_surface*>(
            QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", window));
    }

    // A prompt or a message goes over the screen saver's window as a part of
    // it: always above it, whatever order a compositor gives surfaces of one
    // layer. Its keys arrive at the screen saver's window, which holds the
    // keyboard, and are handed on to it.
    bool makeSubsurface(QWindow* window)
    {
        Layer* parent = m_layers.value(m_main);
        wl_surface* surface = surfaceOf(window);
        if (!m_globals.subcompositor || !parent || !parent->layer || !surface)
            return false;
        auto layer = std::make_unique<Layer>();
        layer->backend = this;
        layer->window = window;
        layer->surface = surface;
        layer->sub =
            wl_subcompositor_get_subsurface(m_globals.subcompositor, surface, parent->surface);
        wl_subsurface_set_desync(layer->sub);
        m_layers.insert(window, layer.release());
        placeSubsurface(window);
        watch(window);
        m_dialog = window;
        return true;
    }

    // Centred over the screen saver's window, as a dialog is over its parent
    // on X11 (Qt places no window on Wayland); the parent's commit applies
    // the place.
    void placeSubsurface(QWindow* window)
    {
        Layer* layer = m_layers.value(window);
        Layer* parent = m_layers.value(m_main);
        if (!layer || !layer->sub || !parent || !m_main)
            return;
        const QRect over = m_main->geometry();
        const QPoint at((over.width() - window->width()) / 2,
                        (over.height() - window->height()) / 2);
        if (window->position() != over.topLeft() + at)
            window->setPosition(over.topLeft() + at); // Qt's idea of it, for its events
        wl_subsurface_set_position(layer->sub, at.x(), at.y());
        wl_surface_commit(parent->surface);
        wl_display_flush(m_display);
    }

    bool makeLayer(QWindow* window)
    {
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        auto* surface =
            static_cast<wl_surface*>(native->nativeResourceForWindow("surface", window));
        if (!surface)
            return false;
        QScreen* screen = screenFor(window);
        auto* output =
            screen ? static_cast<wl_output*>(native->nativeResourceForScreen("output", screen))
                   : nullptr;

        auto layer = std::make_unique<Layer>();
        layer->backend = this;
        layer->window = window;
        layer->surface = surface;
        layer->wholeOutput = isWholeOutput(window);
        static const lumiframe_layer_listener listener{
            [](void* data, uint32_t serial, uint32_t width, uint32_t height) {
                auto* layer = static_cast<Layer*>(data);
                layer->backend->configured(layer, serial, width, height);
            },
            [](void* data) {
                auto* layer = static_cast<Layer*>(data);
                layer->backend->closedByCompositor(layer);
            }};
        layer->layer =
            lumiframe_layer_surface_new(m_globals.shell, surface, output, LUMIFRAME_LAYER_OVERLAY,
                                        "lumiframe", &listener, layer.get());
        if (!layer->layer)
            return false;
        if (layer->wholeOutput) {
            lumiframe_layer_surface_set_anchor(layer->layer, LUMIFRAME_ANCHOR_ALL_EDGES);
            lumiframe_layer_surface_set_size(layer->layer, 0, 0);
            lumiframe_layer_surface_set_exclusive_zone(layer->layer, -1);
            layer->size = screen->geometry().size();
        } else {
            // A prompt or a message: centred on its output, at its own size.
            lumiframe_layer_surface_set_size(layer->layer, uint32_t(window->width()),
                                             uint32_t(window->height()));
            layer->size = window->size();
        }
        // The first surface over a whole output is the screen saver's own:
        // it has the keys from the start; a prompt or a message takes them
        // while it is up; the covers of other outputs never.
        const bool first = m_main.isNull() && layer->wholeOutput;
        if (first)
            m_main = m_holder = window;
        layer->keyboard = !layer->wholeOutput || first;
        lumiframe_layer_surface_set_keyboard(
            layer->layer, layer->keyboard ? LUMIFRAME_KEYBOARD_EXCLUSIVE : LUMIFRAME_KEYBOARD_NONE);
        wl_surface_commit(surface);

        Layer* made = layer.get();
        m_layers.insert(window, layer.release());
        if (!waitConfigured(made) || made->closed) {
            dropLayer(window);
            if (m_main == window)
                m_main = m_holder = nullptr;
            return false;
        }
        watch(window);
        if (!made->wholeOutput)
            giveKeyboard(); // the covers below give it up
        m_backstop.start();
        return true;
    }

    // Waits for the first configure on our own queue, which Qt never reads.
    bool waitConfigured(Layer* layer)
    {
        QElapsedTimer waited;
        waited.start();
        while (!layer->configured && !layer->closed) {
            while (wl_display_prepare_read_queue(m_display, m_queue) != 0) {
                if (wl_display_dispatch_queue_pending(m_display, m_queue) < 0)
                    return false;
            }
            if (layer->configured) {
                wl_display_cancel_read(m_display);
                break;
            }
            wl_display_flush(m_display);
            const int left = kConfigureWaitMs - int(waited.elapsed());
            pollfd fd{wl_display_get_fd(m_display), POLLIN, 0};
            if (left <= 0 || poll(&fd, 1, left) <= 0) {
                wl_display_cancel_read(m_display);
                return false;
            }
            if (wl_display_read_events(m_display) < 0 ||
                wl_display_dispatch_queue_pending(m_display, m_queue) < 0)
                return false;
        }
        return layer->configured;
    }

    void watch(QWindow* window)
    {
        // Qt says when it is about to destroy the wl_surface (the window
        // hidden or its native window destroyed): the layer surface goes
        // first. Where that signal is missing, the relay goes with the
        // native window, before the QWindow.
        QObject* platformWindow = dynamic_cast<QObject*>(window->handle());
        auto* relay = new SurfaceRelay([this, window] { dropLayer(window); });
        relay->setParent(platformWindow ? platformWindow : static_cast<QObject*>(window));
        if (platformWindow &&
            platformWindow->metaObject()->indexOfSignal("wlSurfaceDestroyed()") >= 0)
            QObject::connect(platformWindow, SIGNAL(wlSurfaceDestroyed()), relay, SLOT(gone()),
                             Qt::DirectConnection);
        m_relays.insert(window, relay);
        window->installEventFilter(&m_watch);
    }

    void dropLayer(QWindow* window)
    {
        Layer* layer = m_layers.take(window);
        if (QPointer<SurfaceRelay> relay = m_relays.take(window))
            relay->disarm();
        if (layer && layer->window)
            layer->window->removeEventFilter(&m_watch);
        if (!layer)
            return;
        if (layer->sub)
            wl_subsurface_destroy(layer->sub);
        if (layer->layer)
            lumiframe_layer_surface_destroy(layer->layer);
        delete layer;
        if (m_dialog == window)
            m_dialog = nullptr;
        if (m_holder == window)
            m_holder = nullptr;
        giveKeyboard();
        wl_display_flush(m_display);
        if (m_layers.isEmpty())
            m_backstop.stop();
    }

    // The keyboard goes to the newest prompt or message, else to the window
    // that holds the input; the others give it up.
    void giveKeyboard()
    {
        Layer* target = nullptr;
        for (Layer* layer : std::as_const(m_layers)) {
            if (layer->layer && !layer->wholeOutput && !layer->closed)
                target = layer; // any will do: only one is up at a time
        }
        if (!target && m_holder)
            target = m_layers.value(m_holder);
        for (Layer* layer : std::as_const(m_layers)) {
            const bool wanted = layer == target;
            if (!layer->layer || wanted == layer->keyboard || layer->closed)
                continue;
            layer->keyboard = wanted;
            lumiframe_layer_surface_set_keyboard(layer->layer, wanted ? LUMIFRAME_KEYBOARD_EXCLUSIVE
                                                                      : LUMIFRAME_KEYBOARD_NONE);
            wl_surface_commit(layer->surface);
        }
        wl_display_flush(m_display);
    }

    void holdInhibitor()
    {
        if (m_inhibitor || !m_globals.inhibitManager || m_inhibitorRefused)
            return;
        // Another locker holds it: the screen saver runs on its surfaces alone.
        if (!inhibitorFree()) {
            m_inhibitorRefused = true;
            return;
        }
        m_inhibitor = zwlr_input_inhibit_manager_v1_get_inhibitor(m_globals.inhibitManager);
        wl_display_flush(m_display);
    }

    void dispatchPending()
    {
        if (wl_display_dispatch_queue_pending(m_display, m_queue) < 0)
            m_backstop.stop();
    }

    wl_display* m_display;
    wl_event_queue* m_queue;
    wl_registry* m_registry;
    Globals m_globals;
    zwlr_input_inhibitor_v1* m_inhibitor = nullptr;
    bool m_inhibitorRefused = false;
    wl_keyboard* m_keyboard = nullptr; // ours, beside Qt's: where the keys go
    bool m_keyboardOurs = false;
    bool m_holding = false; // between grabKeyboard and the input's release
    QTimer m_keyboardBack;
    XPopupWatch m_popups{[this] {
        if (m_holding && !m_inhibitor && lost)
            lost();
    }};
    QHash<QWindow*, Layer*> m_layers;
    QHash<QWindow*, QPointer<SurfaceRelay>> m_relays;
    QPointer<QWindow> m_main;   // the screen saver's own window
    QPointer<QWindow> m_holder; // the one that has the keys
    QPointer<QWindow> m_dialog; // a prompt or message over the screen saver
    bool m_releasePending = false;
    QObject m_context;
    QMetaObject::Connection m_awake;
    QTimer m_backstop;
    WindowWatch m_watch{[this](QWindow* window, QEvent* event) { return handle(window, event); }};
};

// The screen saver's windows on a Wayland compositor without the layer shell
// (GNOME's mutter): ordinary toplevels, each full screen on its own output,
// frameless (no shadow where two monitors meet). The compositor decides
// where the keyboard goes: when it moves to another program's window, it is
// asked back (xdg_activation, by Qt's requestActivate); given back too late
// or not at all, the input counts as lost.
class WaylandToplevelBackend final : public SaverWindow::Backend
{
public:
    WaylandToplevelBackend()
    {
        m_back.setSingleShot(true);
        QObject::connect(&m_back, &QTimer::timeout, [this] {
            if (m_holder && !focusOurs() && lost)
                lost();
        });
        m_focus = QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged,
                                   [this](QWindow*) { focusMoved(); });
    }
    ~WaylandToplevelBackend() override { QObject::disconnect(m_focus); }

    void prepare(QWidget* widget) override
    {
        // A toplevel: with the hint, Qt would give it no shell role.
        widget->setWindowFlag(Qt::BypassWindowManagerHint, false);
        // On the output under its middle, as it was placed.
        const QRect geometry = widget->geometry();
        QScreen* screen = QGuiApplication::screenAt(geometry.center());
        if (!screen || !geometry.contains(screen->geometry())) {
            // A prompt about to show: the compositor would place a window of
            // its own anywhere (and show the pointer over it), so it is shown
            // inside the screen saver's window, centred, with its keys.
            QWidget* over = widget->parentWidget();
            if (over && !widget->isVisible()) {
                widget->setWindowFlags(Qt::Widget);
                widget->move((over->width() - widget->width()) / 2,
                             (over->height() - widget->height()) / 2);
            }
            return;
        }
        widget->setScreen(screen);
        widget->setWindowState(widget->windowState() | Qt::WindowFullScreen);
        widget->winId();
        if (QWindow* window = widget->windowHandle())
            window->installEventFilter(&m_watch);
    }

    bool grabKeyboard(QWindow* window) override
    {
        m_holder = window;
        if (!focusOurs()) {
            // Not given the focus when shown (the compositor keeps it on a
            // window the user touched just before): asked for, and waited
            // for as long as a grab is on X11.
            window->requestActivate();
            m_back.start(kFirstFocusWithinMs);
        }
        return true;
    }

    bool grabPointer(QWindow*, bool) override { return true; }

    void ungrab() override
    {
        m_holder = nullptr;
        m_back.stop();
    }

    void keepAbove(const QList<QWindow*>&) override {}

private:
    // Whether one of this program's windows has the keys (the focus window
    // is only ever one of ours: null when another program's has them).
    static bool focusOurs() { return QGuiApplication::focusWindow() != nullptr; }

    void focusMoved()
    {
        if (!m_holder)
            return;
        if (focusOurs()) {
            m_back.stop();
            return;
        }
        m_holder->requestActivate();
        if (!m_back.isActive())
            m_back.start(kKeyboardBackWithinMs);
    }

    QPointer<QWindow> m_holder;
    QTimer m_back;
    QMetaObject::Connection m_focus;
    XPopupWatch m_popups{[this] {
        if (m_holder && lost)
            lost();
    }};
    // The hidden cursor on entry; keys that reach a cover of another output
    // (the compositor gave it the focus) are the screen saver's window's.
    WindowWatch m_watch{[this](QWindow* window, QEvent* event) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            if (m_holder && window != m_holder) {
                QGuiApplication::sendEvent(m_holder, event);
                return true;
            }
            return false;
        default:
            return false;
        }
    }};
};

} // namespace

std::unique_ptr<SaverWindow::Backend> WaylandSaverBackend()
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display =
        native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"))
               : nullptr;
    if (!display)
        return nullptr;
    // Our objects live on a queue of their own: Qt's never sees their events.
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue);
    wl_registry* registry = wl_display_get_registry(wrapped);
    wl_proxy_wrapper_destroy(wrapped);
    Globals globals;
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    if (wl_display_roundtrip_queue(display, queue) < 0 || !globals.shell) {
        destroyGlobals(globals);
        wl_registry_destroy(registry);
        wl_event_queue_destroy(queue);
        return std::make_unique<WaylandToplevelBackend>();
    }
    return std::make_unique<WaylandLayerBackend>(display, queue, registry, globals);
}

#include "saverwindow_wayland.moc"
