// Key press to exit of a running engine, at many moments of what it is
// doing (a slide switch, a decode): the engine is started, shown, left to run
// WAIT_MS plus a different fraction of PERIOD_MS in each run, then a key is
// pressed through XTest and the time until the process has exited is taken.
//
//   keyexit_probe RUNS WAIT_MS PERIOD_MS RRGGBB -- ENGINE ARGS...
//
// RRGGBB is the centre pixel's colour once the engine shows (its background).
#include "probe.h"

#include <X11/extensions/XTest.h>

#include <cstdio>

using namespace probe;

int main(int argc, char* argv[])
{
    if (argc < 7) {
        std::fprintf(stderr, "usage: %s RUNS WAIT_MS PERIOD_MS RRGGBB -- ENGINE ARGS...\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const int waitMs = std::atoi(argv[2]);
    const int periodMs = std::max(1, std::atoi(argv[3]));
    const unsigned long colour = std::strtoul(argv[4], nullptr, 16);
    std::vector<char*> engine;
    for (int i = 6; i < argc; ++i)
        engine.push_back(argv[i]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const KeyCode key = XKeysymToKeycode(display, XK_space);
    std::vector<double> keyToExit;
    int failed = 0;
    for (int run = 0; run < runs; ++run) {
        const Clock::time_point t0 = Clock::now();
        const pid_t pid = launch(engine);
        waitForColour(display, colour, t0);
        // Spread over the period: run k presses at k/RUNS of it.
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs + periodMs * run / runs));
        const Clock::time_point pressed = Clock::now();
        XTestFakeKeyEvent(display, key, True, 0);
        XTestFakeKeyEvent(display, key, False, 0);
        XFlush(display);
        const bool ended = waitExit(pid, std::chrono::seconds(10));
        const double exitMs = ms(Clock::now() - pressed);
        failed += !ended;
        keyToExit.push_back(exitMs);
        std::printf("  run %2d: %.1f ms%s\n", run + 1, exitMs, ended ? "" : " (did not end)");
        std::fflush(stdout);
    }
    std::printf("key to exit: median %.1f ms, worst %.1f ms over %d runs%s\n", median(keyToExit),
                *std::max_element(keyToExit.begin(), keyToExit.end()), runs,
                failed ? " (some did not end within 10 s)" : "");
    XCloseDisplay(display);
    return 0;
}
