// Measures the builder as a whole program on an X server.
//
//   builder_probe start RUNS CONFIG_A CONFIG_B -- PROGRAM
//     Starts the program alternately with the store folder CONFIG_A and
//     CONFIG_B (XDG_CONFIG_HOME) and times exec to the wizard window mapped;
//     then reads the process's peak memory (VmHWM) and closes it with Esc.
//   builder_probe finish RUNS CONFIG -- PROGRAM
//     Starts the program on the store in CONFIG (as it was before the first
//     run, each time), waits for its window, types a password, walks to the
//     last step with Alt+N and times Alt+F (Finish) to the process's end.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

pid_t launch(const std::string& program, const std::string& config)
{
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

bool viewableWindowTitled(Display* display, Window window, const char* prefix)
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

double waitForWindow(Display* display, Clock::time_point start)
{
    while (Clock::now() - start < std::chrono::seconds(20)) {
        if (viewableWindowTitled(display, DefaultRootWindow(display), "Screen Saver Lumiframe"))
            return ms(Clock::now() - start);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return -1;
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

long peakKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

bool waitExit(pid_t pid, Clock::duration limit)
{
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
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
                const long kib = peakKiB(pid);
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
            for (const char* letter : {"s", "e", "c", "r", "e", "t"})
                key(display, XStringToKeysym(letter), false);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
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
