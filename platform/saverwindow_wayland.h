#pragma once

#include "saverwindow.h"

#include <memory>

// The screen saver's windows on a Wayland compositor: layer surfaces where it
// offers the layer shell, full-screen toplevels where it does not (GNOME);
// null where the running platform is not wayland.
std::unique_ptr<SaverWindow::Backend> WaylandSaverBackend();

// Whether the session's compositor (WAYLAND_DISPLAY) offers the layer shell;
// asked before the application object exists, on a connection of its own.
bool WaylandSessionOffersLayerShell();

