/*
 * Picks the foreground object by the kind in the loaded choices; the caller then drives it through
 * the Foreground interface alone.
 */
#include "foreground.h"

#include "floatingimage.h"
#include "movieplayer.h"
#include "partcontext.h"
#include "screensaverconfig.h"
#include "slideshow.h"

namespace {

// "None", and any stored kind that names no foreground: the background alone.
class NoForeground final : public Foreground {
public:
    void Start() override {}
};

} // namespace

// Reads the choice once, so the settings must be loaded before the call.
std::unique_ptr<Foreground> MakeForeground(PartContext& context)
{
    switch (context.Choices().Foreground) {
    case ForegroundKind::Image: return std::make_unique<FloatingImage>(context);
    case ForegroundKind::Slideshow: return std::make_unique<SlideShow>(context);
    case ForegroundKind::Movie: return std::make_unique<MoviePlayer>(context);
    case ForegroundKind::None: break;
    }
    // Without a default case, a value outside the enumerators also lands here, so the caller never
    // gets null.
    return std::make_unique<NoForeground>();
}
