// Measures whole programs on an X server: time from start to the first frame
// whose centre pixel has the expected colour, and, for the engine, from a key
// press (sent through XTest) to the process's exit.
//
//   startup_probe RUNS RRGGBB -- ENGINE ARGS... -- FLOOR ARGS...
//
// The two programs are started alternately, so both see the same machine.
#include "probe.h"

#include <X11/extensions/XTest.h>

#include <cstdio>

using namespace probe;

int main(int argc, char* argv[])
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s RUNS RRGGBB -- ENGINE ARGS... -- FLOOR ARGS...\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const unsigned long colour = std::strtoul(argv[2], nullptr, 16);
    std::vector<char*> engine, floor;
    std::vector<char*>* current = nullptr;
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]) == "--") {
            current = current == nullptr ? &engine : &floor;
            continue;
        }
        if (current)
            current->push_back(argv[i]);
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const KeyCode key = XKeysymToKeycode(display, XK_space);

    std::vector<double> engineStart, floorStart, keyToExit;
    for (int run = 0; run < runs; ++run) {
        // The engine: start, first frame, then a key press ends it.
        Clock::time_point t0 = Clock::now();
        pid_t pid = launch(engine);
        const double shown = waitForColour(display, colour, t0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // let it settle
        const Clock::time_point pressed = Clock::now();
        XTestFakeKeyEvent(display, key, True, 0);
        XTestFakeKeyEvent(display, key, False, 0);
        XFlush(display);
        const bool ended = waitExit(pid, std::chrono::seconds(5));
        const double exitMs = ms(Clock::now() - pressed);
        if (shown >= 0)
            engineStart.push_back(shown);
        if (ended)
            keyToExit.push_back(exitMs);

        // The floor: start, first frame, then it is killed.
        t0 = Clock::now();
        pid = launch(floor);
        const double floorShown = waitForColour(display, colour, t0);
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        if (floorShown >= 0)
            floorStart.push_back(floorShown);
        // Let the screen go back to black between runs.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::printf("run %d: engine %.1f ms, floor %.1f ms, key to exit %.1f ms%s\n", run + 1, shown,
                    floorShown, exitMs, ended ? "" : " (did not exit)");
    }
    const double e = median(engineStart), f = median(floorStart), k = median(keyToExit);
    std::printf("start to first frame: engine median %.1f ms (%zu runs), floor median %.1f ms "
                "(%zu runs), ratio %.2f\n",
                e, engineStart.size(), f, floorStart.size(), f > 0 ? e / f : 0.0);
    std::printf("key press to exit: median %.1f ms (%zu runs)\n", k, keyToExit.size());
    XCloseDisplay(display);
    return engineStart.size() == size_t(runs) && keyToExit.size() == size_t(runs) ? 0 : 1;
}
