#pragma once

#include <functional>

#include <QString>

#include <cstdint>
#include <vector>

// The choices as the engine acts on them. The rule by which a stored text
// becomes one of these is its choice's in storedchoices.h: the store's flags
// are exactly "True" (anything else, "true" too, is not true), and a text
// that names no choice gives the choice the engine makes of it.
enum class BackgroundKind {
    Color, // any value but "Image"
    Image,
};
enum class BackgroundLayout {
    Centered,
    Tiled, // any value but "Centered" (the builder writes "Tiled")
};
enum class ForegroundKind {
    None, // "None", and any value that names no foreground
    Image,
    Slideshow,
    Movie,
};
enum class VaporTrailMode {
    Trail,   // "True": every position leaves a copy behind
    NoTrail, // "False": the picture moves
    Nothing, // any other value: the timer runs, but nothing is drawn or read
};

// The engine's record of the "Data" keys, one field per key, in the order
// the loader reads them. Numbers start 0; texts empty.
struct ScreenSaverConfig {
    BackgroundKind Background = BackgroundKind::Color;
    BackgroundLayout BackgroundImage = BackgroundLayout::Tiled;
    QString BackgroundImageFileName;
    int32_t BackgroundColor = 0; // red + 256 * green + 65536 * blue
    ForegroundKind Foreground = ForegroundKind::None;
    QString ForegroundImageFileName; // the floating picture, the slide folder or the movie
    bool ForegroundMovieCentered = false;
    int16_t SlideShowSeconds = 0;
    bool SlideShowFit = false;
    // Fitted slides shown whole, as large as they fit, rather than filling
    // the screen by the landscape/portrait rule. Only with SlideShowFit.
    bool SlideShowWhole = false;
    int16_t ImageSpeed = 0;
    int16_t ImageStep = 0;
    VaporTrailMode ForegroundVaporTrail = VaporTrailMode::Nothing;
    bool Password = false;
    QString PasswordValue;
    bool Sound = false;
    QString SelectedSound;
    bool RepeatSound = false;
    // The slide show over a photo library; each is false unless its key holds
    // exactly the text named.
    bool SlideShowShuffle = false;     // "SlideShowOrder" "Shuffle"
    bool SlideShowSubfolders = false;  // "SlideShowSubfolders" "True"
    bool SlideShowFade = false;        // "SlideShowTransition" "Fade"
    bool SlideShowAllMonitors = false; // "SlideShowMonitors" "All"
    // The slide show's effects.
    bool SlideShowCaption = false;     // the date and place a photo was taken
    bool SlideShowCaptionFile = false; // with SlideShowCaption: its file's name too
    bool SlideShowClock = false;
    bool SlideShowClockDate = false;   // with SlideShowClock: the date too
    bool SlideShowPairs = false;       // two portraits side by side (landscapes on a portrait monitor)
    bool SlideShowPanZoom = false;     // each fitted slide drifts and zooms slowly
    bool SlideShowBlurFill = false;    // "SlideShowFill" "Blur": beside a whole slide, itself blurred
    int SlideShowMinRating = 0;        // stars a photo needs; 0 shows every photo
};

// ReadSetting("Data", key) with no default.
QString MyApp_GetParm(const QString& key);

// The stored "BackgroundColor" alone, as ReadScreenSaverConfig reads it (0
// when it is missing or no number): for the engine's first frame, before
// the whole record is loaded.
int32_t ReadBackgroundColor();

// Fills the record from the store's "Data" keys with their conversions, and
// nothing else: no file is checked and nothing is shown. The builder reads
// stored choices with this.
void ReadScreenSaverConfig(ScreenSaverConfig& config);

// What the engine tells the user of a chosen file it cannot find: a
// message box's text and title.
struct ConfigNotice {
    QString text;
    QString title;
};

// The engine's loader: ReadScreenSaverConfig, then hands the password digest
// to the engine's password hold when a password is required, and replaces
// choices whose files are missing. It decides what the user is told, once
// for each (title "Screen Saver Error"), in the order background,
// foreground, sound; the engine shows it. A file on a share that does not
// answer within a couple of seconds counts as missing; the caller's events
// run while it is waited for (the user may end the screen saver meanwhile),
// and once `ended` says the program is ending, nothing more is checked.
std::vector<ConfigNotice> LoadScreenSaverConfig(ScreenSaverConfig& config, QString& passwordHold,
                                                const std::function<bool()>& ended = {});
