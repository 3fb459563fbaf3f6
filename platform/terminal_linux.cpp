/*
 * Switches the terminal's echo off through termios for the object's lifetime; an empty m_saved
 * means nothing was changed, so the destructor leaves the terminal alone.
 */
#include "terminal.h"

#include <termios.h>
#include <unistd.h>

struct HiddenTyping::Saved {
    termios before;
};

bool StandardInputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }

HiddenTyping::HiddenTyping()
{
    termios settings {};
    if (!StandardInputIsTerminal() || ::tcgetattr(STDIN_FILENO, &settings) != 0)
        return;
    // Copied before the flags below change, since the destructor writes this copy back.
    m_saved = std::make_unique<Saved>(Saved{settings});
    settings.c_lflag &= ~tcflag_t(ECHO);
    settings.c_lflag |= ECHONL; // the Enter that ends a line still moves to the next
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &settings);
}

HiddenTyping::~HiddenTyping()
{
    if (!m_saved)
        return;
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved->before);
}
