// Presses keys on an X server as a user would, through XTest:
//   xtest_keys [pointer:X,Y] [KEY]... [sleep:MS]...
// KEY is a key name with optional modifiers joined by "+": alt+n, F1,
// Escape, shift+Tab. "pointer:X,Y" moves the pointer (with no window manager
// the window under the pointer takes the keys); "sleep:MS" waits.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

KeyCode code(Display* display, const std::string& name)
{
    const KeySym sym = XStringToKeysym(name.c_str());
    return sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
}

bool press(Display* display, const std::string& spec)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at = spec.find('+'); at != std::string::npos; at = spec.find('+', from)) {
        parts.push_back(spec.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(spec.substr(from));
    std::vector<KeyCode> codes;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string name = parts[i];
        if (i + 1 < parts.size()) {
            if (name == "alt") name = "Alt_L";
            else if (name == "shift") name = "Shift_L";
            else if (name == "ctrl") name = "Control_L";
        }
        const KeyCode c = code(display, name);
        if (!c) {
            std::fprintf(stderr, "unknown key %s\n", name.c_str());
            return false;
        }
        codes.push_back(c);
    }
    for (KeyCode c : codes)
        XTestFakeKeyEvent(display, c, True, CurrentTime);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        XTestFakeKeyEvent(display, *it, False, CurrentTime);
    XSync(display, False);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("pointer:", 0) == 0) {
            int x = 0, y = 0;
            std::sscanf(arg.c_str() + 8, "%d,%d", &x, &y);
            XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
            XSync(display, False);
        } else if (arg.rfind("sleep:", 0) == 0) {
            usleep(useconds_t(std::atoi(arg.c_str() + 6)) * 1000);
        } else if (!press(display, arg)) {
            XCloseDisplay(display);
            return 2;
        }
    }
    XCloseDisplay(display);
    return 0;
}
