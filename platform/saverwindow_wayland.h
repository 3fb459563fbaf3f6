#pragma once

#include "saverwindow.h"

#include <memory>

// The screen saver's windows as layer surfaces of a Wayland compositor; null
// where the running platform is not wayland or the compositor offers no
// layer shell.
std::unique_ptr<SaverWindow::Backend> WaylandSaverBackend();

// Whether the session's compositor (WAYLAND_DISPLAY) offers the layer shell;
// asked before the application object exists, on a connection of its own.
bool WaylandSessionOffersLayerShell();
