// What the whole-process probes share: starting a program, watching the X
// server for what it shows, waiting for its end, reading its memory, and the
// median of a run of figures.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace probe {

using Clock = std::chrono::steady_clock;

inline double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Starts argv[0] with its arguments (no shell); `setup` runs in the child
// before the program replaces it.
template <typename Setup = void (*)()>
pid_t launch(std::vector<char*> argv, Setup setup = [] {})
{
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        setup();
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

inline unsigned long pixelAt(Display* display, int x, int y)
{
    const Window root = DefaultRootWindow(display);
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

inline unsigned long centrePixel(Display* display)
{
    return pixelAt(display, DisplayWidth(display, DefaultScreen(display)) / 2,
                   DisplayHeight(display, DefaultScreen(display)) / 2);
}

// The screen saver's colour at a corner of the screen, where no foreground is.
inline unsigned long cornerPixel(Display* display) { return pixelAt(display, 2, 2); }

// Milliseconds from `start` until `shown` holds; negative after `limit`.
template <typename Shown>
double waitUntil(Shown shown, Clock::time_point start, Clock::duration limit = std::chrono::seconds(10))
{
    while (Clock::now() - start < limit) {
        if (shown())
            return ms(Clock::now() - start);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return -1;
}

// Milliseconds until the centre pixel turns `colour`; negative on a time-out.
inline double waitForColour(Display* display, unsigned long colour, Clock::time_point start)
{
    return waitUntil([&] { return centrePixel(display) == colour; }, start);
}

// A window below `window` whose name starts with `prefix` is mapped.
inline bool viewableWindowTitled(Display* display, Window window, const char* prefix)
{
    char* name = nullptr;
    bool found = false;
    if (XFetchName(display, window, &name) && name) {
        XWindowAttributes attributes;
        found = std::strncmp(name, prefix, std::strlen(prefix)) == 0 &&
                XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
        XFree(name);
    }
    if (found)
        return true;
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return false;
    for (unsigned i = 0; i < count && !found; ++i)
        found = viewableWindowTitled(display, children[i], prefix);
    if (children)
        XFree(children);
    return found;
}

// The process has ended by `deadline` (and is reaped).
inline bool exited(pid_t pid, Clock::time_point deadline)
{
    while (Clock::now() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// As exited(), and a process still running after `limit` is killed.
inline bool waitExit(pid_t pid, Clock::duration limit)
{
    if (exited(pid, Clock::now() + limit))
        return true;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
}

// A field of /proc/PID/status in KiB ("VmRSS", "VmHWM"); -1 when unknown.
inline long statusKiB(pid_t pid, const char* field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const std::string prefix = std::string(field) + ":";
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::atol(line.c_str() + prefix.size());
    return -1;
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace probe
