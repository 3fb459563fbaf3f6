#pragma once

// Whether the user lets the engine, as an X program, hold the keyboard on
// GNOME (org.gnome.mutter.wayland: xwayland-allow-grabs, with "Lumifram" in
// xwayland-grab-access-rules). Read, never changed.
bool GnomeLetsXProgramsHoldTheKeyboard();
