#pragma once

// The screen's cursor.

// A display counter starting at 0: the cursor is hidden while it is below 0.
// Returns the new count.
int ShowCursor(bool show);

