// Where the build knows no windowing system of its own, the screen saver's
// windows are what Qt's window flags and grabs make of them.
#include "saverwindow/saverwindow.h"

std::unique_ptr<SaverWindow::Backend> NativeSaverBackend() { return nullptr; }

void SelectSaverWindowSystem() {}
