#pragma once

// The store's vocabulary, shared by the engine and the builder: section and
// key names, and the flag and choice texts. Every reader compares these texts
// exactly, letter case included ("true" is not "True").
namespace storekeys {

// Sections.
inline constexpr char kCopyright[] = "Copyright"; // also its only key
inline constexpr char kVersion[] = "Version";     // also its only key
inline constexpr char kInstallation[] = "Installation";
inline constexpr char kSettings[] = "Settings";
inline constexpr char kData[] = "Data";

// "Installation"
inline constexpr char kLocation[] = "Location";

// "Settings": the builder's own preferences.
inline constexpr char kIntroductionScreen[] = "IntroductionScreen";
inline constexpr char kConfirmScreen[] = "ConfirmScreen";
inline constexpr char kMainLeft[] = "MainLeft";
inline constexpr char kMainTop[] = "MainTop";
inline constexpr char kMainWidth[] = "MainWidth";
inline constexpr char kMainHeight[] = "MainHeight";
inline constexpr char kBackgroundDir[] = "BackgroundDir";
inline constexpr char kForegroundDir[] = "ForegroundDir";
inline constexpr char kMovieDir[] = "MovieDir";
inline constexpr char kSlideShowDir[] = "SlideShowDir";
inline constexpr char kSoundDir[] = "SoundDir";

// "Data": the screen saver itself, in the order the engine's record holds them.
inline constexpr char kBackground[] = "Background";
inline constexpr char kBackgroundImage[] = "BackgroundImage";
inline constexpr char kBackgroundImageFileName[] = "BackgroundImageFileName";
inline constexpr char kBackgroundColor[] = "BackgroundColor";
inline constexpr char kForeground[] = "Foreground";
inline constexpr char kForegroundImageFileName[] = "ForegroundImageFileName";
inline constexpr char kForegroundMovieCentered[] = "ForegroundMovieCentered";
inline constexpr char kSlideShowSeconds[] = "SlideShowSeconds";
inline constexpr char kSlideShowFit[] = "SlideShowFit";
// kTrue: a fitted slide is shown whole, as large as it fits (with SlideShowFit
// kTrue). Missing in stores written before it: the design's fill rule.
inline constexpr char kSlideShowWhole[] = "SlideShowWhole";
inline constexpr char kImageSpeed[] = "ImageSpeed";
inline constexpr char kImageStep[] = "ImageStep";
inline constexpr char kForegroundVaporTrail[] = "ForegroundVaporTrail";
inline constexpr char kPassword[] = "Password";
inline constexpr char kPasswordValue[] = "PasswordValue";
inline constexpr char kSound[] = "Sound";
inline constexpr char kSelectedSound[] = "SelectedSound";
inline constexpr char kRepeatSound[] = "RepeatSound";
// "Data", the slide show for a photo library; each missing key means the
// slide show of one folder in name order, switching at once, on one monitor.
inline constexpr char kSlideShowOrder[] = "SlideShowOrder";           // kName or kShuffle
inline constexpr char kSlideShowSubfolders[] = "SlideShowSubfolders"; // kTrue or kFalse
inline constexpr char kSlideShowTransition[] = "SlideShowTransition"; // kNone or kFade
inline constexpr char kSlideShowMonitors[] = "SlideShowMonitors";     // kPrimary or kAll
// "Data", the slide show's effects; each missing key means none of it.
inline constexpr char kSlideShowCaption[] = "SlideShowCaption";         // kTrue: when and where
inline constexpr char kSlideShowCaptionFile[] = "SlideShowCaptionFile"; // kTrue: and the file's name
inline constexpr char kSlideShowClock[] = "SlideShowClock";             // kTrue: the time
inline constexpr char kSlideShowClockDate[] = "SlideShowClockDate";     // kTrue: and the date
inline constexpr char kSlideShowPairs[] = "SlideShowPairs";             // kTrue: portraits in pairs
inline constexpr char kSlideShowPanZoom[] = "SlideShowPanZoom";         // kTrue: slides drift and zoom
inline constexpr char kSlideShowFill[] = "SlideShowFill";               // kColor or kBlur
inline constexpr char kSlideShowMinRating[] = "SlideShowMinRating";     // 0 to 5 stars

// Values.
inline constexpr char kTrue[] = "True";
inline constexpr char kFalse[] = "False";
inline constexpr char kNoPasswordValue[] = " "; // "PasswordValue" beside "Password" "False"
inline constexpr char kColor[] = "Color";
inline constexpr char kImage[] = "Image";
inline constexpr char kCentered[] = "Centered";
inline constexpr char kTiled[] = "Tiled";
inline constexpr char kNone[] = "None";
inline constexpr char kSlideshow[] = "Slideshow";
inline constexpr char kMovie[] = "Movie";
inline constexpr char kName[] = "Name";
inline constexpr char kShuffle[] = "Shuffle";
inline constexpr char kFade[] = "Fade";
inline constexpr char kPrimary[] = "Primary";
inline constexpr char kAll[] = "All";
inline constexpr char kBlur[] = "Blur";
inline constexpr char kDontShowIntro[] = "DontShowIntro";
inline constexpr char kShowIntro[] = "ShowIntro";
inline constexpr char kDontShow[] = "DontShow";

} // namespace storekeys
