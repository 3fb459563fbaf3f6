// Measures the engine on a windowing system from the outside: time from its
// start until every output shows the expected colour at its centre, and from
// a key press to the process's exit.
//
//   cover_probe x11 RUNS RRGGBB X,Y [X,Y...] -- ENGINE ARGS...
//       the points on the X screen (one per monitor); the key through XTest
//   cover_probe wayland RUNS RRGGBB -- ENGINE ARGS...
//       the centre of every output, read with the compositor's screencopy;
//       the key from a virtual keyboard of the probe's own
//
// One line per run ("run N: covered MS exit MS"), then the medians.
#include "probe.h"

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"

#include <X11/extensions/XTest.h>
#include <linux/input-event-codes.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace probe;

namespace
{

// What the probe needs of a windowing system's outputs.
class Outputs
{
public:
    // main() owns the chosen screen through a unique_ptr to this base, so the destructor has to be
    // virtual for the derived members to be released.
    virtual ~Outputs() = default;
    // Polled by waitUntil() in main(); true only when no checked pixel differs from rgb, given as
    // 0xRRGGBB.
    virtual bool covered(unsigned long rgb) = 0;
    // Sends a press and its release without waiting for an effect; main() times the process's end
    // separately.
    virtual void pressKey() = 0;
};

// Reads single pixels of the X root window with pixelAt(), so what counts is the picture on the
// screen, whichever window drew it. The points have to lie inside the root window: XGetImage
// raises an X error otherwise, and Xlib's default handler ends the program on one.
class X11Screen : public Outputs
{
public:
    X11Screen(Display* display, std::vector<std::pair<int, int>> points)
        : m_display(display), m_points(std::move(points))
    {
    }
    bool covered(unsigned long rgb) override
    {
        for (const auto& [x, y] : m_points) {
            // The first differing point settles the answer, which spares the remaining round trips
            // to the server while the screen is still uncovered.
            if (pixelAt(m_display, x, y) != rgb)
                return false;
        }
        return true;
    }
    void pressKey() override
    {
        // XTest takes keycodes, which depend on the server's keyboard mapping, so the code for
        // space is looked up instead of fixed.
        const KeyCode key = XKeysymToKeycode(m_display, XK_space);
        XTestFakeKeyEvent(m_display, key, True, 0);
        XTestFakeKeyEvent(m_display, key, False, 0);
        // The fake events sit in Xlib's output buffer until flushed. main() goes on to wait for
        // the process and makes no X call that would send them, so without this the key would
        // arrive late or not at all.
        XFlush(m_display);
    }

private:
    Display* m_display;
    std::vector<std::pair<int, int>> m_points;
};

// A client of the compositor that shows no window. connect() must succeed first: it binds the
// globals, learns the output sizes and gives the virtual keyboard its keymap. After that covered()
// captures one pixel per output through centres(), and pressKey() types on the virtual keyboard.
class WaylandScreen : public Outputs
{
public:
    // Returns false if the display, a needed protocol or the keymap is lacking. An empty output
    // list is refused too, since covered() would find no mismatch in it and report success at
    // once.
    bool connect()
    {
        m_display = wl_display_connect(nullptr);
        if (!m_display)
            return false;
        wl_registry* registry = wl_display_get_registry(m_display);
        // libwayland keeps the pointer to the listener and does not copy it, so it is static and
        // outlives this call.
        static const wl_registry_listener listener{
            [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
                static_cast<WaylandScreen*>(data)->global(registry, name, interface);
            },
            [](void*, wl_registry*, uint32_t) {}};
        wl_registry_add_listener(registry, &listener, this);
        // The first round trip delivers the globals, and global() binds them while it runs. The
        // events of the newly bound outputs can only follow those binds, hence the second round
        // trip.
        wl_display_roundtrip(m_display);
        wl_display_roundtrip(m_display); // the outputs' modes
        if (!m_shm || !m_copier || !m_seat || !m_keyboards || m_outputs.empty())
            return false;
        m_keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(m_keyboards, m_seat);
        // The keyboard protocol demands a keymap before any key. The closing round trip makes the
        // compositor process the requests and returns -1 if it answered with a protocol error.
        return sendKeymap() && wl_display_roundtrip(m_display) >= 0;
    }

    bool covered(unsigned long rgb) override
    {
        // Every output at once: a copy waits for the output's next frame.
        for (const unsigned long seen : centres()) {
            if (seen != rgb)
                return false;
        }
        return true;
    }

    void pressKey() override
    {
        // The code is the evdev one, matching the evdev rules of the keymap that sendKeymap()
        // uploaded. The 0 is the event's timestamp.
        zwp_virtual_keyboard_v1_key(m_keyboard, 0, KEY_SPACE, WL_KEYBOARD_KEY_STATE_PRESSED);
        zwp_virtual_keyboard_v1_key(m_keyboard, 0, KEY_SPACE, WL_KEYBOARD_KEY_STATE_RELEASED);
        // As with X, the requests are only queued until flushed, and main() does not touch the
        // connection again before the process has ended or been killed.
        wl_display_flush(m_display);
    }

private:
    struct Output {
        wl_output* output = nullptr;
        // The size of the current mode; 0 until the mode event arrives in connect()'s second round
        // trip.
        int width = 0;
        int height = 0;
    };
    // What the compositor has said about one capture: the buffer layout it wants, then how the
    // copy ended. buffered records that the layout has arrived; ready and failed are the two final
    // states that centres() waits for.
    struct Frame {
        uint32_t format = 0, width = 0, height = 0, stride = 0;
        bool ready = false, failed = false, buffered = false;
    };

    // Called once per announced global. Interfaces are bound at version 1, so events added in
    // later versions are not sent and their listener slots may stay null.
    void global(wl_registry* registry, uint32_t name, const char* interface)
    {
        if (std::strcmp(interface, wl_shm_interface.name) == 0) {
            m_shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !m_seat) {
            m_seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        } else if (std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0) {
            m_copier = static_cast<zwlr_screencopy_manager_v1*>(
                wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, 1));
        } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
            m_keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
                wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
        } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
            m_outputs.push_back({});
            auto* output =
                static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
            m_outputs.back().output = output;
            static const wl_output_listener listener{
                [](void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                   const char*, int32_t) {},
                [](void* data, wl_output* output, uint32_t flags, int32_t width, int32_t height,
                   int32_t) {
                    auto* self = static_cast<WaylandScreen*>(data);
                    for (Output& known : self->m_outputs) {
                        // The listener gets the whole object and searches by proxy because a
                        // pointer to an Output would dangle once push_back() moved the vector's
                        // elements. Modes that are not current are ignored.
                        if (known.output == output && (flags & WL_OUTPUT_MODE_CURRENT)) {
                            known.width = width;
                            known.height = height;
                        }
                    }
                },
                nullptr,
                nullptr,
                nullptr,
                nullptr};
            wl_output_add_listener(output, &listener, this);
        }
    }

    // Compiles a US layout to text and passes it to the compositor in a memory file. Needs
    // m_keyboard, so connect() creates that first.
    bool sendKeymap()
    {
        xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
        xkb_keymap* keymap =
            context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS)
                    : nullptr;
        char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
        if (!text)
            return false;
        // The terminating NUL is counted, as the text is handed over as a C string in the file.
        const size_t size = std::strlen(text) + 1;
        const int fd = memfd_create("keymap", MFD_CLOEXEC);
        // A short write counts as failure, so a truncated keymap is not sent.
        const bool written = fd >= 0 && write(fd, text, size) == ssize_t(size);
        if (written)
            zwp_virtual_keyboard_v1_keymap(m_keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                           uint32_t(size));
        if (fd >= 0)
            close(fd);
        std::free(text);
        xkb_keymap_unref(keymap);
        xkb_context_unref(context);
        return written;
    }

    // The pixel at each output's centre, as 0xRRGGBB; 0xffffffff if unread.
    std::vector<unsigned long> centres()
    {
        struct Copy {
            Frame frame;
            zwlr_screencopy_frame_v1* copy = nullptr;
            int fd = -1;
            // MAP_FAILED, not null, marks a missing mapping, because that is what mmap() returns
            // on error.
            void* pixels = MAP_FAILED;
            size_t size = 0;
            wl_shm_pool* pool = nullptr;
            wl_buffer* buffer = nullptr;
        };
        static const zwlr_screencopy_frame_v1_listener listener{
            [](void* data, zwlr_screencopy_frame_v1*, uint32_t format, uint32_t width,
               uint32_t height, uint32_t stride) {
                // The fields are set by position, so the order must match Frame: ready and failed
                // are cleared and buffered, the last, becomes true.
                auto* frame = static_cast<Frame*>(data);
                *frame = {format, width, height, stride, false, false, true};
            },
            [](void*, zwlr_screencopy_frame_v1*, uint32_t) {},
            [](void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {
                static_cast<Frame*>(data)->ready = true;
            },
            [](void* data, zwlr_screencopy_frame_v1*) { static_cast<Frame*>(data)->failed = true; },
            nullptr,
            nullptr,
            nullptr};
        // Sized once and not grown afterwards, since the listeners hold pointers to the frames
        // inside it.
        std::vector<Copy> copies(m_outputs.size());
        for (size_t i = 0; i < m_outputs.size(); ++i) {
            const Output& output = m_outputs[i];
            // Only a 1 x 1 region is captured: for a 1920 x 1080 mode, the pixel at 960,540. The
            // first 0 leaves the cursor out of the picture.
            copies[i].copy = zwlr_screencopy_manager_v1_capture_output_region(
                m_copier, 0, output.output, output.width / 2, output.height / 2, 1, 1);
            zwlr_screencopy_frame_v1_add_listener(copies[i].copy, &listener, &copies[i].frame);
        }
        // Brings in the buffer layouts, without which no fitting buffer can be made for the copies
        // below.
        wl_display_roundtrip(m_display);
        for (Copy& c : copies) {
            if (!c.frame.buffered || c.frame.failed)
                continue;
            // For one pixel of four bytes with a stride of 4 and a height of 1 this is 4 bytes.
            c.size = size_t(c.frame.stride) * c.frame.height;
            c.fd = memfd_create("frame", MFD_CLOEXEC);
            if (c.fd < 0 || ftruncate(c.fd, off_t(c.size)) != 0)
                continue;
            c.pixels = mmap(nullptr, c.size, PROT_READ | PROT_WRITE, MAP_SHARED, c.fd, 0);
            c.pool = wl_shm_create_pool(m_shm, c.fd, int32_t(c.size));
            c.buffer = wl_shm_pool_create_buffer(c.pool, 0, int32_t(c.frame.width),
                                                 int32_t(c.frame.height), int32_t(c.frame.stride),
                                                 c.frame.format);
            zwlr_screencopy_frame_v1_copy(c.copy, c.buffer);
        }
        const auto pending = [&] {
            for (const Copy& c : copies) {
                // Captures skipped above have no buffer and will get no answer, so waiting for
                // them would block for ever.
                if (c.buffer && !c.frame.ready && !c.frame.failed)
                    return true;
            }
            return false;
        };
        // Dispatching also sends the queued copy requests, then blocks until events arrive. A lost
        // connection returns -1 and ends the loop, leaving unfinished frames unread.
        while (pending() && wl_display_dispatch(m_display) >= 0) {
        }
        std::vector<unsigned long> seen;
        for (Copy& c : copies) {
            unsigned long rgb = 0xffffffff;
            if (c.frame.ready && c.pixels != MAP_FAILED) {
                uint32_t pixel = 0;
                std::memcpy(&pixel, c.pixels, sizeof pixel); // XRGB8888 or ARGB8888
                // Drops the alpha or unused byte: 0xffff0000 becomes 0xff0000, comparable with the
                // colour from the command line.
                rgb = pixel & 0xffffff;
            }
            seen.push_back(rgb);
            // An early continue above can leave a capture at any stage, so each resource is tested
            // before it is released.
            if (c.buffer)
                wl_buffer_destroy(c.buffer);
            if (c.pool)
                wl_shm_pool_destroy(c.pool);
            if (c.pixels != MAP_FAILED)
                munmap(c.pixels, c.size);
            if (c.fd >= 0)
                close(c.fd);
            zwlr_screencopy_frame_v1_destroy(c.copy);
        }
        return seen;
    }

    wl_display* m_display = nullptr;
    wl_shm* m_shm = nullptr;
    wl_seat* m_seat = nullptr;
    zwlr_screencopy_manager_v1* m_copier = nullptr;
    zwp_virtual_keyboard_manager_v1* m_keyboards = nullptr;
    zwp_virtual_keyboard_v1* m_keyboard = nullptr;
    std::vector<Output> m_outputs;
};

} // namespace

int main(int argc, char* argv[])
{
    // Six is the shortest Wayland call: program, system, runs, colour, "--" and the engine.
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s x11|wayland RUNS RRGGBB [X,Y...] -- ENGINE ARGS...\n",
                     argv[0]);
        return 2;
    }
    const std::string system = argv[1];
    const int runs = std::atoi(argv[2]);
    const unsigned long colour = std::strtoul(argv[3], nullptr, 16);
    std::vector<std::pair<int, int>> points;
    std::vector<char*> engine;
    int i = 4;
    for (; i < argc && std::string(argv[i]) != "--"; ++i) {
        int x = 0, y = 0;
        // "960,540" becomes the point (960, 540); an argument without two numbers is passed over.
        if (std::sscanf(argv[i], "%d,%d", &x, &y) == 2)
            points.emplace_back(x, y);
    }
    // The increment steps over the "--" itself, so the engine's path becomes the first element,
    // which launch() executes.
    for (++i; i < argc; ++i)
        engine.push_back(argv[i]);

    std::unique_ptr<Outputs> screen;
    if (system == "x11") {
        Display* display = XOpenDisplay(nullptr);
        if (!display) {
            std::fprintf(stderr, "no X display\n");
            return 1;
        }
        screen = std::make_unique<X11Screen>(display, points);
    } else {
        auto wayland = std::make_unique<WaylandScreen>();
        if (!wayland->connect()) {
            std::fprintf(stderr, "no Wayland compositor with screencopy and a virtual keyboard\n");
            return 1;
        }
        screen = std::move(wayland);
    }

    std::vector<double> covered, keyToExit;
    for (int run = 0; run < runs; ++run) {
        // Taken before launch(), so the fork and exec are part of the measured time.
        const Clock::time_point started = Clock::now();
        const pid_t pid = launch(engine);
        // Gives up after waitUntil()'s default 10 seconds with -1. The key is pressed even then,
        // so the run still gets its chance to end.
        const double shown = waitUntil([&] { return screen->covered(colour); }, started);
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // let it settle
        const Clock::time_point pressed = Clock::now();
        screen->pressKey();
        // A process still there after 5 seconds is killed and reaped, so the next run does not
        // start on top of it.
        const bool ended = waitExit(pid, std::chrono::seconds(5));
        const double exitMs = ms(Clock::now() - pressed);
        std::printf("run %2d: covered %.1f exit %.1f\n", run + 1, shown, ended ? exitMs : -1.0);
        std::fflush(stdout);
        // Timed-out figures are printed as -1.0 but kept out of the medians, so the two lists can
        // differ in length.
        if (shown >= 0)
            covered.push_back(shown);
        if (ended)
            keyToExit.push_back(exitMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the screen given back
    }
    double worst = 0;
    for (double value : keyToExit)
        worst = std::max(worst, value);
    std::printf("%s: exec to every output covered: median %.1f ms (%zu of %d runs); key to exit: "
                "median %.1f ms, worst %.1f ms\n",
                system.c_str(), median(covered), covered.size(), runs, median(keyToExit), worst);
    return 0;
}
