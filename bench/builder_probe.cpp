// Measures the builder as a whole program on an X server.
//
//   builder_probe start RUNS CONFIG_A CONFIG_B -- PROGRAM
//     Starts the program alternately with the store folder CONFIG_A and
//     CONFIG_B (XDG_CONFIG_HOME) and times exec to the wizard window mapped;
//     then reads the process's peak memory (VmHWM) and closes it with Esc.
//   builder_probe finish RUNS CONFIG -- PROGRAM
//     Starts the program on the store in CONFIG (as it was before the first
//     run, each time), waits for its window, types a password (twice), walks to the
//     last step with Alt+N and times Alt+F (Finish) to the process's end.
#include "probe.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <iterator>

using namespace probe;

namespace {

// Starts the builder on the store in CONFIG (XDG_CONFIG_HOME).
pid_t launch(const std::string& program, const std::string& config)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    return probe::launch(argv, [&config] { setenv("XDG_CONFIG_HOME", config.c_str(), 1); });
}

double waitForWindow(Display* display, Clock::time_point start)
{
    return waitUntil([&] { return viewableWindowTitled(display, DefaultRootWindow(display), "Screen Saver Lumiframe"); },
                     start, std::chrono::seconds(20));
}

void key(Display* display, KeySym sym, bool alt)
{
    const KeyCode altCode = XKeysymToKeycode(display, XK_Alt_L);
    if (alt)
        XTestFakeKeyEvent(display, altCode, True, 0);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), True, 0);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), False, 0);
    if (alt)
        XTestFakeKeyEvent(display, altCode, False, 0);
    XFlush(display);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s start RUNS CONFIG_A CONFIG_B -- PROGRAM\n"
                             "       %s finish RUNS CONFIG -- PROGRAM\n",
                     argv[0], argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const int runs = std::atoi(argv[2]);
    const std::string program = argv[argc - 1];
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }

    if (mode == "start") {
        const std::string configs[] = {argv[3], argv[4]};
        std::vector<double> shown[2];
        std::vector<double> peak[2];
        for (int run = 0; run < runs; ++run) {
            for (int which = 0; which < 2; ++which) {
                const auto t0 = Clock::now();
                const pid_t pid = launch(program, configs[which]);
                const double t = waitForWindow(display, t0);
                // Let the first paint and any deferred decoding finish.
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                const long kib = statusKiB(pid, "VmHWM");
                key(display, XK_Escape, false);
                waitExit(pid, std::chrono::seconds(5));
                if (t >= 0)
                    shown[which].push_back(t);
                peak[which].push_back(kib / 1024.0);
                std::printf("run %d %s: window %.1f ms, peak %.1f MB\n", run + 1, which ? "B" : "A", t,
                            kib / 1024.0);
            }
        }
        const double a = median(shown[0]), b = median(shown[1]);
        std::printf("exec to window: A median %.1f ms, B median %.1f ms, ratio A/B %.2f\n", a, b,
                    b > 0 ? a / b : 0.0);
        std::printf("peak memory: A median %.1f MB (max %.1f), B median %.1f MB\n", median(peak[0]),
                    *std::max_element(peak[0].begin(), peak[0].end()), median(peak[1]));
        return 0;
    }

    if (mode == "finish") {
        const std::string config = argv[3];
        // Every run starts from the same store: Finish rewrites it.
        const std::string store = config + "/ScreenSaverLumiframe/ScreenSaverLumiframe.ini";
        std::string stored;
        {
            std::ifstream in(store, std::ios::binary);
            stored.assign(std::istreambuf_iterator<char>(in), {});
        }
        std::vector<double> ends;
        for (int run = 0; run < runs; ++run) {
            std::ofstream(store, std::ios::binary | std::ios::trunc) << stored;
            const pid_t pid = launch(program, config);
            if (waitForWindow(display, Clock::now()) < 0) {
                waitExit(pid, std::chrono::seconds(0));
                continue;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            // The first step is the password's: Space ticks its box, which
            // moves the focus into the password, so that Finish digests one.
            key(display, XK_space, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            // Typed twice: Tab moves to the second box.
            for (int box = 0; box < 2; ++box) {
                if (box == 1)
                    key(display, XK_Tab, false);
                for (const char* letter : {"s", "e", "c", "r", "e", "t"})
                    key(display, XStringToKeysym(letter), false);
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
            for (int step = 0; step < 7; ++step) {
                key(display, XK_n, true);
                // Faster presses are lost while a step change moves the focus.
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const auto pressed = Clock::now();
            key(display, XK_f, true);
            const bool ended = waitExit(pid, std::chrono::seconds(10));
            const double t = ms(Clock::now() - pressed);
            std::ifstream written(store);
            const std::string text((std::istreambuf_iterator<char>(written)), {});
            if (text.find("$argon2id$") == std::string::npos) {
                std::fprintf(stderr, "run %d: no password digest was written\n", run + 1);
                continue;
            }
            if (ended)
                ends.push_back(t);
            std::printf("run %d: Finish to exit %.1f ms%s\n", run + 1, t, ended ? "" : " (did not end)");
        }
        std::printf("Finish to process end: median %.1f ms (%zu runs)\n", median(ends), ends.size());
        return 0;
    }
    return 2;
}
