// Key press to exit of a running engine, at many moments of what it is
// doing (a slide switch, a decode): the engine is started, shown, left to run
// WAIT_MS plus a different fraction of PERIOD_MS in each run, then a key is
// pressed through XTest and the time until the process has exited is taken.
//
//   keyexit_probe RUNS WAIT_MS PERIOD_MS RRGGBB -- ENGINE ARGS...
//
// RRGGBB is the centre pixel's colour once the engine shows (its background).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

pid_t launch(std::vector<char*> argv)
{
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

unsigned long centrePixel(Display* display)
{
    const Window root = DefaultRootWindow(display);
    const int x = DisplayWidth(display, DefaultScreen(display)) / 2;
    const int y = DisplayHeight(display, DefaultScreen(display)) / 2;
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

// Milliseconds until the centre pixel turns `colour`; negative on a time-out.
double waitForColour(Display* display, unsigned long colour, Clock::time_point start)
{
    while (Clock::now() - start < std::chrono::seconds(10)) {
        if (centrePixel(display) == colour)
            return ms(Clock::now() - start);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return -1;
}

bool exited(pid_t pid, Clock::time_point deadline)
{
    while (Clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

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
        const bool ended = exited(pid, pressed + std::chrono::seconds(10));
        const double exitMs = ms(Clock::now() - pressed);
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            ++failed;
        }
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
