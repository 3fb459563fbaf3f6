#pragma once

#include "saverwindow/saverwindow.h"

#include <memory>

// The screen saver's windows on a Wayland compositor: layer surfaces where it
// offers the layer shell, full-screen toplevels where it does not (GNOME);
// null where the running platform is not wayland.
std::unique_ptr<SaverWindow::Backend> WaylandSaverBackend();
