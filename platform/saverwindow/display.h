#pragma once

class QWidget;

// The screen's cursor and the stacking of windows.

// A display counter starting at 0: the cursor is hidden while it is below 0.
// Returns the new count.
int ShowCursor(bool show);

// Keeps the window above all others and moves its top-left corner to the
// screen's origin (its size is left alone).
void SetWindowPosTopmost(QWidget* window);
