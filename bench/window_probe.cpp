// Measures whole programs on an X server (run it with a black root window,
// Xvfb -br): time from start until a screen rectangle shows text on a light
// ground (at least 40 dark pixels, and light pixels covering at least half of
// it), then the program's resident
// memory once it has idled for a second. Two programs are started
// alternately, so both see the same machine.
//
//   window_probe RUNS X Y W H -- PROGRAM ARGS... -- FLOOR ARGS...
#include "probe.h"

#include <cstdio>

using namespace probe;

namespace {

// Text on a light ground fills the rectangle.
bool showsText(Display* display, int x, int y, int w, int h)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, unsigned(w), unsigned(h), AllPlanes,
                              ZPixmap);
    if (!image)
        return false;
    int dark = 0, light = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const unsigned long p = XGetPixel(image, i, j);
            const int sum = int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
            dark += sum < 200;
            light += sum > 600;
        }
    XDestroyImage(image);
    return dark >= 40 && light * 2 >= w * h;
}

struct Run {
    double ms = -1;
    long rss = -1;
};

Run measure(Display* display, const std::vector<char*>& argv, int x, int y, int w, int h)
{
    Run run;
    const auto start = Clock::now();
    const pid_t pid = launch(argv);
    run.ms = waitUntil([&] { return showsText(display, x, y, w, h); }, start);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    run.rss = statusKiB(pid, "VmRSS");
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    // Until the window has gone from the screen.
    const auto gone = Clock::now();
    while (showsText(display, x, y, w, h) && Clock::now() - gone < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return run;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 9) {
        std::fprintf(stderr, "usage: %s RUNS X Y W H -- PROGRAM ARGS... -- FLOOR ARGS...\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]), w = std::atoi(argv[4]), h = std::atoi(argv[5]);
    std::vector<char*> program, floor;
    std::vector<char*>* current = nullptr;
    for (int i = 6; i < argc; ++i) {
        if (std::string(argv[i]) == "--") {
            current = current == nullptr ? &program : &floor;
            continue;
        }
        if (current)
            current->push_back(argv[i]);
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display || program.empty() || floor.empty()) {
        std::fprintf(stderr, "no display, or a program missing\n");
        return 1;
    }
    std::vector<double> programMs, floorMs, programRss, floorRss;
    for (int i = 0; i < runs; ++i) {
        const Run p = measure(display, program, x, y, w, h);
        const Run f = measure(display, floor, x, y, w, h);
        std::printf("run %2d  program %7.1f ms %7ld KiB   floor %7.1f ms %7ld KiB\n", i + 1, p.ms, p.rss, f.ms,
                    f.rss);
        if (p.ms >= 0) programMs.push_back(p.ms);
        if (f.ms >= 0) floorMs.push_back(f.ms);
        programRss.push_back(double(p.rss));
        floorRss.push_back(double(f.rss));
    }
    const double pm = median(programMs), fm = median(floorMs);
    std::printf("median  program %.1f ms, floor %.1f ms, ratio %.2f\n", pm, fm, fm > 0 ? pm / fm : -1);
    std::printf("median idle RSS  program %.0f KiB, floor %.0f KiB, ratio %.2f\n", median(programRss),
                median(floorRss), median(floorRss) > 0 ? median(programRss) / median(floorRss) : -1);
    XCloseDisplay(display);
    return 0;
}
