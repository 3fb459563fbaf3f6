// Measures the builder's Preview on an X server: from the press of Alt+V on
// the Finished step to the engine's first frame (its centre pixel of the
// expected colour), and from the key that ends the preview to the wizard's
// being back on the screen (the centre no longer that colour).
//
//   preview_probe RUNS RRGGBB -- BUILDER ARGS...
//
// The builder opens on its Introduction over the store it is given, which
// holds the screen saver to preview; Alt+N walks it to the Finished step.
#include "probe.h"

#include <X11/extensions/XTest.h>

#include <cstdio>

using namespace probe;

namespace {

void press(Display* display, KeySym sym, bool alt)
{
    const KeyCode altKey = XKeysymToKeycode(display, XK_Alt_L);
    const KeyCode key = XKeysymToKeycode(display, sym);
    if (alt)
        XTestFakeKeyEvent(display, altKey, True, 0);
    XTestFakeKeyEvent(display, key, True, 0);
    XTestFakeKeyEvent(display, key, False, 0);
    if (alt)
        XTestFakeKeyEvent(display, altKey, False, 0);
    XFlush(display);
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 5 || std::string(argv[3]) != "--") {
        std::fprintf(stderr, "usage: %s RUNS RRGGBB -- BUILDER ARGS...\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const unsigned long colour = std::strtoul(argv[2], nullptr, 16);
    std::vector<char*> builder(argv + 4, argv + argc);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    std::vector<double> toFirstFrame, toWizard;
    for (int run = 0; run < runs; ++run) {
        const pid_t pid = launch(builder);
        const double opened = waitUntil(
            [&] { return viewableWindowTitled(display, root, "Screen Saver Lumiframe - "); }, Clock::now());
        sleepMs(700);
        for (int step = 0; step < 6; ++step) {
            press(display, XK_n, true);
            sleepMs(300);
        }
        const Clock::time_point asked = Clock::now();
        press(display, XK_v, true);
        const double shown = waitForColour(display, colour, asked);
        sleepMs(500);
        const Clock::time_point ended = Clock::now();
        press(display, XK_space, false);
        const double back = waitUntil([&] { return centrePixel(display) != colour; }, ended);
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        if (shown >= 0)
            toFirstFrame.push_back(shown);
        if (back >= 0)
            toWizard.push_back(back);
        std::printf("run %d: builder open %.1f ms, Preview to first frame %.1f ms, end to wizard %.1f ms\n",
                    run + 1, opened, shown, back);
        sleepMs(200);
    }
    std::printf("Preview to the engine's first frame: median %.1f ms (%zu runs)\n", median(toFirstFrame),
                toFirstFrame.size());
    std::printf("key to the wizard back: median %.1f ms (%zu runs)\n", median(toWizard), toWizard.size());
    XCloseDisplay(display);
    return toFirstFrame.size() == size_t(runs) ? 0 : 1;
}
