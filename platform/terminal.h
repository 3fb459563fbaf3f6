#pragma once

#include <memory>

// Standard input as a terminal: whether it is one, and typing on it without
// the characters showing (a password).
bool StandardInputIsTerminal();

// While alive, what is typed on the terminal of standard input is not echoed;
// the terminal is set back as it was when it goes. Does nothing when
// standard input is no terminal.
class HiddenTyping {
public:
    HiddenTyping();
    ~HiddenTyping();
    HiddenTyping(const HiddenTyping&) = delete;
    HiddenTyping& operator=(const HiddenTyping&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};
