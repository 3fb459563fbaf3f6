#pragma once

#include <memory>

class PartContext;

// One foreground of the running screen saver: nothing, the floating picture
// with its trail, the slide show or the movie. Each is a class of its own
// that makes its controls on the saver window and ticks on its own timer.
// The window starts it once the background is in place, pauses it while the
// password prompt is open, and stops it when the window unloads.
class Foreground {
public:
    virtual ~Foreground() = default;

    virtual void Start() = 0;
    // The password prompt opens over the screen saver, and closes without
    // ending it.
    virtual void Pause() {}
    virtual void Resume() {}
    // The window unloads: nothing more moves, plays or is decoded.
    virtual void Stop() {}
    // A picture is being decoded off the window's thread and not yet shown.
    virtual bool PicturesPending() const { return false; }
};

// The foreground the window's choices name, with its controls made.
std::unique_ptr<Foreground> MakeForeground(PartContext& context);
