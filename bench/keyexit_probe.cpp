// Key press to exit of a running engine, at many moments of what it is
// doing (a slide switch, a decode): the engine is started, shown, left to run
// WAIT_MS plus a different fraction of PERIOD_MS in each run, then a key is
// pressed through XTest and the time until the process has exited is taken;
// also, when the screen's corner showed RRGGBB before the key, the time until
// it no longer does (the screen given back to the user).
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
    std::vector<double> keyToBack;
    int failed = 0;
    for (int run = 0; run < runs; ++run) {
        const Clock::time_point t0 = Clock::now();
        const pid_t pid = launch(engine);
        waitForColour(display, colour, t0);
        // Spread over the period: run k presses at k/RUNS of it.
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs + periodMs * run / runs));
        const bool cornerCovered = cornerPixel(display) == colour;
        const Clock::time_point pressed = Clock::now();
        XTestFakeKeyEvent(display, key, True, 0);
        XTestFakeKeyEvent(display, key, False, 0);
        XFlush(display);
        double backMs = -1;
        bool ended = false;
        const Clock::time_point deadline = pressed + std::chrono::seconds(10);
        while (!ended && Clock::now() < deadline) {
            if (cornerCovered && backMs < 0 && cornerPixel(display) != colour)
                backMs = ms(Clock::now() - pressed);
            ended = exited(pid, Clock::now() + std::chrono::milliseconds(1));
        }
        if (!ended)
            ended = waitExit(pid, std::chrono::seconds(0));
        const double exitMs = ms(Clock::now() - pressed);
        if (cornerCovered && backMs < 0)
            backMs = exitMs; // given back with the process's end
        failed += !ended;
        keyToExit.push_back(exitMs);
        if (cornerCovered)
            keyToBack.push_back(backMs);
        std::printf("  run %2d: exit %.1f ms", run + 1, exitMs);
        if (cornerCovered)
            std::printf(", screen back %.1f ms", backMs);
        std::printf("%s\n", ended ? "" : " (did not end)");
        std::fflush(stdout);
    }
    if (!keyToBack.empty())
        std::printf("key to screen back: median %.1f ms, worst %.1f ms over %zu runs\n",
                    median(keyToBack), *std::max_element(keyToBack.begin(), keyToBack.end()),
                    keyToBack.size());
    std::printf("key to exit: median %.1f ms, worst %.1f ms over %d runs%s\n", median(keyToExit),
                *std::max_element(keyToExit.begin(), keyToExit.end()), runs,
                failed ? " (some did not end within 10 s)" : "");
    XCloseDisplay(display);
    return 0;
}
