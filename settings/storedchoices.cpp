/*
 * Turns stored foreground and trail texts into the engine's kinds, and a foreground kind back into
 * its text, by exact comparison: "image" names no foreground.
 */
#include "storedchoices.h"

namespace stored
{

std::optional<ForegroundKind> ForegroundChoice::restore(const QString& text) const
{
    using namespace storekeys;
    if (text == QLatin1String(kNone))
        return ForegroundKind::None;
    if (text == QLatin1String(kImage))
        return ForegroundKind::Image;
    if (text == QLatin1String(kSlideshow))
        return ForegroundKind::Slideshow;
    if (text == QLatin1String(kMovie))
        return ForegroundKind::Movie;
    // Nothing rather than None, so that an unknown text stays distinct from a stored "None";
    // read() makes None of both.
    return std::nullopt;
}

QString ForegroundChoice::text(ForegroundKind kind) const
{
    using namespace storekeys;
    switch (kind) {
    case ForegroundKind::Image:
        return QString::fromLatin1(kImage);
    case ForegroundKind::Slideshow:
        return QString::fromLatin1(kSlideshow);
    case ForegroundKind::Movie:
        return QString::fromLatin1(kMovie);
    case ForegroundKind::None:
        break;
    }
    return QString::fromLatin1(kNone);
}

VaporTrailMode TrailChoice::read(const QString& text) const
{
    if (text == QLatin1String(storekeys::kTrue))
        return VaporTrailMode::Trail;
    if (text == QLatin1String(storekeys::kFalse))
        return VaporTrailMode::NoTrail;
    // "true" ends here, and so does a missing key, which ReadScreenSaverConfig passes as an empty
    // text.
    return VaporTrailMode::Nothing;
}

} // namespace stored
