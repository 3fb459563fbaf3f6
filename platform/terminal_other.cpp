/*
 * Reports no terminal and leaves echo alone; Saved is empty but must be complete for unique_ptr.
 */
#include "terminal.h"

struct HiddenTyping::Saved {};

bool StandardInputIsTerminal() { return false; }

HiddenTyping::HiddenTyping() = default;

HiddenTyping::~HiddenTyping() = default;
