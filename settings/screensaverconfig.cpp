#include "screensaverconfig.h"

#include "conversions.h"
#include "settingsstore.h"
#include "sharelookup.h"
#include "storekeys.h"
#include "system.h"
#include "systemname.h"
#include "uiservice.h"

QString MyApp_GetParm(const QString& key) { return ReadSetting(QLatin1String(storekeys::kData), key); }

namespace {
QString parm(const char* key) { return MyApp_GetParm(QLatin1String(key)); }

// The chosen file or folder may be on a share that has stopped answering:
// looked at off the window's thread, whose input is answered meanwhile, and
// counted as not there after a couple of seconds.
bool thereInTime(const QString& path, std::function<bool()> lookup, const std::function<bool()>& ended)
{
    return LookUpOnShare<bool>(path, std::move(lookup), kShareBoundMs, WhileWaiting::RunEvents, ended)
        .value_or(false);
}
} // namespace

int32_t ReadBackgroundColor()
{
    return ToInt32(parm(storekeys::kBackgroundColor)).value_or(0);
}

void ReadScreenSaverConfig(ScreenSaverConfig& config)
{
    using namespace storekeys;
    // The store read once for all the keys; one that cannot be read
    // gives every key as missing.
    const std::optional<StoreSnapshot> store = StoreSnapshot::Read();
    auto parm = [&store](const char* key) {
        return store ? store->value(QLatin1String(kData), QLatin1String(key)).value_or(QString())
                     : QString();
    };
    auto int16Field = [&parm](const char* key, int16_t& field) {
        // A number that does not fit its field leaves the field as it was (0).
        if (const auto value = ToInt16(parm(key)))
            field = *value;
    };
    auto is = [&parm](const char* key, const char* value) { return parm(key) == QLatin1String(value); };

    config.Background = is(kBackground, kImage) ? BackgroundKind::Image : BackgroundKind::Color;
    config.BackgroundImage =
        is(kBackgroundImage, kCentered) ? BackgroundLayout::Centered : BackgroundLayout::Tiled;
    config.BackgroundImageFileName = parm(kBackgroundImageFileName);
    if (const auto color = ToInt32(parm(kBackgroundColor)))
        config.BackgroundColor = *color;
    const QString foreground = parm(kForeground);
    if (foreground == QLatin1String(kImage))
        config.Foreground = ForegroundKind::Image;
    else if (foreground == QLatin1String(kSlideshow))
        config.Foreground = ForegroundKind::Slideshow;
    else if (foreground == QLatin1String(kMovie))
        config.Foreground = ForegroundKind::Movie;
    else
        config.Foreground = ForegroundKind::None;
    config.ForegroundImageFileName = parm(kForegroundImageFileName);
    config.ForegroundMovieCentered = is(kForegroundMovieCentered, kTrue);
    int16Field(kSlideShowSeconds, config.SlideShowSeconds);
    config.SlideShowFit = is(kSlideShowFit, kTrue);
    config.SlideShowWhole = config.SlideShowFit && is(kSlideShowWhole, kTrue);
    int16Field(kImageSpeed, config.ImageSpeed);
    int16Field(kImageStep, config.ImageStep);
    const QString trail = parm(kForegroundVaporTrail);
    config.ForegroundVaporTrail = trail == QLatin1String(kTrue)    ? VaporTrailMode::Trail
                                  : trail == QLatin1String(kFalse) ? VaporTrailMode::NoTrail
                                                                   : VaporTrailMode::Nothing;
    config.Password = is(kPassword, kTrue);
    config.PasswordValue = parm(kPasswordValue);
    config.Sound = is(kSound, kTrue);
    config.SelectedSound = parm(kSelectedSound);
    config.RepeatSound = is(kRepeatSound, kTrue);
    config.SlideShowShuffle = is(kSlideShowOrder, kShuffle);
    config.SlideShowSubfolders = is(kSlideShowSubfolders, kTrue);
    config.SlideShowFade = is(kSlideShowTransition, kFade);
    config.SlideShowAllMonitors = is(kSlideShowMonitors, kAll);
}

void LoadScreenSaverConfig(ScreenSaverConfig& config, QString& passwordHold, UiService& ui,
                           const std::function<bool()>& ended)
{
    ReadScreenSaverConfig(config);
    // A name whose bytes are no UTF-8 is opened through a name the toolkit
    // can open; the engine never writes these back.
    for (QString* name : {&config.BackgroundImageFileName, &config.ForegroundImageFileName,
                          &config.SelectedSound})
        *name = OpenableFileName(*name);

    if (config.Password)
        passwordHold = config.PasswordValue;

    // A missing file falls back: the colour, no foreground, no sound.
    const QString title = QStringLiteral("Screen Saver Error");
    const auto over = [&ended] { return ended && ended(); };
    const auto fileThere = [&ended](const QString& file) {
        return thereInTime(file, [file] { return FileExists(file); }, ended);
    };
    if (config.Background == BackgroundKind::Image && !fileThere(config.BackgroundImageFileName)) {
        if (over())
            return;
        config.Background = BackgroundKind::Color;
        ui.MsgBox(QStringLiteral("Background Image Not in the expected location"), title);
    }
    if (config.Foreground == ForegroundKind::Image) {
        if (!fileThere(config.ForegroundImageFileName)) {
            if (over())
                return;
            config.Foreground = ForegroundKind::None;
            ui.MsgBox(QStringLiteral("Foreground Image Not in the expected location"), title);
        }
    } else if (config.Foreground == ForegroundKind::Slideshow) {
        const QString folder = config.ForegroundImageFileName;
        const bool orFolders = config.SlideShowSubfolders;
        if (!thereInTime(folder, [folder, orFolders] { return FolderHasFiles(folder, orFolders); }, ended)) {
            if (over())
                return;
            config.Foreground = ForegroundKind::None;
            ui.MsgBox(QStringLiteral("Slideshow Images Not in the expected location"), title);
        }
    }
    if (over())
        return;
    if (config.Sound && !fileThere(config.SelectedSound)) {
        if (over())
            return;
        config.SelectedSound.clear();
        ui.MsgBox(QStringLiteral("Sound File Not in the expected location"), title);
    }
}
