/*
 * Picks the foreground class for the window's configured kind and hands its ownership to the
 * caller.
 */
#include "foreground.h"

#include "floatingimage.h"
#include "frmscreensaver.h"
#include "movieplayer.h"
#include "slideshow.h"

namespace {

// "None", and any stored kind that names no foreground: the background alone.
class NoForeground final : public Foreground {
public:
    void Start() override {}
};

} // namespace

std::unique_ptr<Foreground> MakeForeground(frmScreenSaver& window)
{
    switch (window.Config.Foreground) {
    case ForegroundKind::Image: return std::make_unique<FloatingImage>(window);
    case ForegroundKind::Slideshow: return std::make_unique<SlideShow>(window);
    case ForegroundKind::Movie: return std::make_unique<MoviePlayer>(window);
    case ForegroundKind::None: break;
    }
    // Reached for None and for a value outside the enumerators, so the caller gets an object, not
    // null.
    return std::make_unique<NoForeground>();
}
