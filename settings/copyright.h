#pragma once

// The copyright marker: the builder writes it under "Copyright"/"Copyright" on
// every Finish, and the engine refuses to run unless the store holds exactly
// this text. Both programs link this one constant; changing it invalidates
// every screen saver already built.
inline constexpr char kCopyrightMarker[] =
    "Screen Saver Lumiframe - Copyright (C) 2026 The Lumiframe developers";
