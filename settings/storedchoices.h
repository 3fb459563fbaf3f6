#pragma once

#include "conversions.h"
#include "screensaverconfig.h"
#include "storekeys.h"
#include "valueforms.h"

#include <QString>

#include <cstdint>
#include <optional>

// Every choice of the "Data" section, each with its key, the reading of a
// stored text and the text written for it: the engine's record, the
// builder's pages as they restore and as they write all go through these.
//
// Where the design reads a text two ways, the two readings stand side by
// side with their own names: `read` is the engine's, `restore` the
// builder's, which puts back what it shows.
namespace stored
{

// Yes or no: yes only for exactly `yes` (letter case included), written as
// `yes` or `no`.
struct Flag {
    const char* key;
    const char* yes = storekeys::kTrue;
    const char* no = storekeys::kFalse;
    bool read(const QString& text) const { return text == QLatin1String(yes); }
    QString text(bool on) const { return QString::fromLatin1(on ? yes : no); }
};

// A file or folder name, or the password's digest: stored as it stands.
struct Name {
    const char* key;
    QString read(const QString& text) const { return text; }
    QString text(const QString& name) const { return name; }
};

// A whole number the user types into a box (seconds between slides, the
// step). The engine takes the number the text begins with, ties to even,
// nothing when it does not fit 16 bits; the builder puts the stored text back
// into its box as it stands, and writes what was typed in the form "##0".
struct TypedNumber {
    const char* key;
    std::optional<int16_t> read(const QString& text) const { return ToInt16(text); }
    QString restore(const QString& text) const { return text; }
    QString text(const QString& typed) const { return FormatHashHashZero(typed); }
};

// A number the builder sets from a control (the speed's scroll bar, the
// colour's swatch): the engine reads the leading number, the builder only a
// text that is a number as a whole, so that a damaged value is reported.
template <class Int> struct SetNumber {
    const char* key;
    std::optional<Int> read(const QString& text) const
    {
        if constexpr (sizeof(Int) == 2)
            return ToInt16(text);
        else
            return ToInt32(text);
    }
    std::optional<Int> restore(const QString& text) const
    {
        if constexpr (sizeof(Int) == 2)
            return TextToInteger(text);
        else
            return TextToLong(text);
    }
    QString text(Int value) const { return FormatZero(value); }
};

// The background: "Color" or "Image". The engine shows the picture only for
// exactly "Image"; the builder restores the colour alone only for exactly
// "Color", and otherwise tries the picture too.
struct BackgroundChoice {
    const char* key = storekeys::kBackground;
    BackgroundKind read(const QString& text) const
    {
        return text == QLatin1String(storekeys::kImage) ? BackgroundKind::Image
                                                        : BackgroundKind::Color;
    }
    bool restoresColorOnly(const QString& text) const
    {
        return text == QLatin1String(storekeys::kColor);
    }
    QString text(BackgroundKind kind) const
    {
        return QString::fromLatin1(kind == BackgroundKind::Image ? storekeys::kImage
                                                                 : storekeys::kColor);
    }
};

// The centred or tiled background picture: centred only for exactly
// "Centered".
struct LayoutChoice {
    const char* key = storekeys::kBackgroundImage;
    BackgroundLayout read(const QString& text) const
    {
        return text == QLatin1String(storekeys::kCentered) ? BackgroundLayout::Centered
                                                           : BackgroundLayout::Tiled;
    }
    QString text(BackgroundLayout layout) const
    {
        return QString::fromLatin1(layout == BackgroundLayout::Centered ? storekeys::kCentered
                                                                        : storekeys::kTiled);
    }
};

// The foreground: "None", "Image", "Slideshow" or "Movie". The engine shows
// nothing for a text that names none; the builder leaves its page as built.
struct ForegroundChoice {
    const char* key = storekeys::kForeground;
    std::optional<ForegroundKind> restore(const QString& text) const;
    ForegroundKind read(const QString& text) const
    {
        return restore(text).value_or(ForegroundKind::None);
    }
    QString text(ForegroundKind kind) const;
};

// The floating picture's trail: the engine tells "True", "False" and any
// other text (the timer runs, nothing is drawn) apart; the builder shows the
// trail chosen for exactly "True" only.
struct TrailChoice {
    const char* key = storekeys::kForegroundVaporTrail;
    VaporTrailMode read(const QString& text) const;
    bool restore(const QString& text) const { return text == QLatin1String(storekeys::kTrue); }
    QString text(bool trail) const
    {
        return QString::fromLatin1(trail ? storekeys::kTrue : storekeys::kFalse);
    }
};

inline constexpr BackgroundChoice Background;
inline constexpr LayoutChoice BackgroundImage;
inline constexpr Name BackgroundImageFileName{storekeys::kBackgroundImageFileName};
inline constexpr SetNumber<int32_t> BackgroundColor{storekeys::kBackgroundColor};
inline constexpr ForegroundChoice Foreground;
inline constexpr Name ForegroundImageFileName{storekeys::kForegroundImageFileName};
inline constexpr Flag ForegroundMovieCentered{storekeys::kForegroundMovieCentered};
inline constexpr TypedNumber SlideShowSeconds{storekeys::kSlideShowSeconds};
inline constexpr Flag SlideShowFit{storekeys::kSlideShowFit};
// A store written before this choice fills the screen, as it did.
inline constexpr Flag SlideShowWhole{storekeys::kSlideShowWhole};
inline constexpr SetNumber<int16_t> ImageSpeed{storekeys::kImageSpeed};
inline constexpr TypedNumber ImageStep{storekeys::kImageStep};
inline constexpr TrailChoice ForegroundVaporTrail;
inline constexpr Flag Password{storekeys::kPassword};
// " " beside "Password" "False".
inline constexpr Name PasswordValue{storekeys::kPasswordValue};
inline constexpr Flag Sound{storekeys::kSound};
inline constexpr Name SelectedSound{storekeys::kSelectedSound};
inline constexpr Flag RepeatSound{storekeys::kRepeatSound};
// The photo library's choices: a text that names neither counts as the first.
inline constexpr Flag SlideShowOrder{storekeys::kSlideShowOrder, storekeys::kShuffle,
                                     storekeys::kName};
inline constexpr Flag SlideShowSubfolders{storekeys::kSlideShowSubfolders};
inline constexpr Flag SlideShowTransition{storekeys::kSlideShowTransition, storekeys::kFade,
                                          storekeys::kNone};
inline constexpr Flag SlideShowMonitors{storekeys::kSlideShowMonitors, storekeys::kAll,
                                        storekeys::kPrimary};
// The slide show's effects: a text that names none is none.
inline constexpr Flag SlideShowCaption{storekeys::kSlideShowCaption};
inline constexpr Flag SlideShowCaptionFile{storekeys::kSlideShowCaptionFile};
inline constexpr Flag SlideShowClock{storekeys::kSlideShowClock};
inline constexpr Flag SlideShowClockDate{storekeys::kSlideShowClockDate};
inline constexpr Flag SlideShowPairs{storekeys::kSlideShowPairs};
inline constexpr Flag SlideShowPanZoom{storekeys::kSlideShowPanZoom};
inline constexpr Flag SlideShowFill{storekeys::kSlideShowFill, storekeys::kBlur, storekeys::kColor};
// Stars, 0 (every photo) to 5: the engine takes 0 for a text outside them,
// the builder reports it.
struct RatingChoice {
    const char* key = storekeys::kSlideShowMinRating;
    static constexpr int kMost = 5;
    std::optional<int> restore(const QString& text) const
    {
        const std::optional<int32_t> stars = TextToLong(text);
        if (!stars || *stars < 0 || *stars > kMost)
            return std::nullopt;
        return int(*stars);
    }
    int read(const QString& text) const { return restore(text).value_or(0); }
    QString text(int stars) const { return FormatZero(stars); }
};
inline constexpr RatingChoice SlideShowMinRating;

} // namespace stored
