#include "screensaverconfig.h"

#include "conversions.h"
#include "files/sharelookup.h"
#include "files/system.h"
#include "files/systemname.h"
#include "settingsstore.h"
#include "storedchoices.h"
#include "storekeys.h"

QString MyApp_GetParm(const QString& key) { return ReadSetting(QLatin1String(storekeys::kData), key); }

namespace {
QString parm(const char* key) { return MyApp_GetParm(QLatin1String(key)); }

// The chosen file or folder may be on a share that has stopped answering:
// looked at off the window's thread and counted as not there after a couple
// of seconds. A wait that stays, as the engine cannot start before it knows
// what to show; its input is answered meanwhile, so a key still ends it.
bool thereInTime(const QString& path, std::function<bool()> lookup, const std::function<bool()>& ended)
{
    return LookUpOnShare<bool>(path, std::move(lookup), kShareBoundMs, WhileWaiting::RunEvents, ended)
        .value_or(false);
}
} // namespace

int32_t ReadBackgroundColor()
{
    return stored::BackgroundColor.read(parm(stored::BackgroundColor.key)).value_or(0);
}

void ReadScreenSaverConfig(ScreenSaverConfig& config)
{
    // The store read once for all the keys; one that cannot be read
    // gives every key as missing.
    const std::optional<StoreSnapshot> store = StoreSnapshot::Read();
    auto parm = [&store](const auto& choice) {
        return store ? store->value(QLatin1String(storekeys::kData), QLatin1String(choice.key))
                           .value_or(QString())
                     : QString();
    };
    auto read = [&parm](const auto& choice) { return choice.read(parm(choice)); };
    // A number that does not fit its field leaves the field as it was (0).
    auto number = [&read](const auto& choice, auto& field) {
        if (const auto value = read(choice))
            field = *value;
    };

    config.Background = read(stored::Background);
    config.BackgroundImage = read(stored::BackgroundImage);
    config.BackgroundImageFileName = read(stored::BackgroundImageFileName);
    number(stored::BackgroundColor, config.BackgroundColor);
    config.Foreground = read(stored::Foreground);
    config.ForegroundImageFileName = read(stored::ForegroundImageFileName);
    config.ForegroundMovieCentered = read(stored::ForegroundMovieCentered);
    number(stored::SlideShowSeconds, config.SlideShowSeconds);
    config.SlideShowFit = read(stored::SlideShowFit);
    config.SlideShowWhole = config.SlideShowFit && read(stored::SlideShowWhole);
    number(stored::ImageSpeed, config.ImageSpeed);
    number(stored::ImageStep, config.ImageStep);
    config.ForegroundVaporTrail = read(stored::ForegroundVaporTrail);
    config.Password = read(stored::Password);
    config.PasswordValue = read(stored::PasswordValue);
    config.Sound = read(stored::Sound);
    config.SelectedSound = read(stored::SelectedSound);
    config.RepeatSound = read(stored::RepeatSound);
    config.SlideShowShuffle = read(stored::SlideShowOrder);
    config.SlideShowSubfolders = read(stored::SlideShowSubfolders);
    config.SlideShowFade = read(stored::SlideShowTransition);
    config.SlideShowAllMonitors = read(stored::SlideShowMonitors);
    config.SlideShowCaption = read(stored::SlideShowCaption);
    config.SlideShowCaptionFile = config.SlideShowCaption && read(stored::SlideShowCaptionFile);
    config.SlideShowClock = read(stored::SlideShowClock);
    config.SlideShowClockDate = config.SlideShowClock && read(stored::SlideShowClockDate);
    config.SlideShowPairs = read(stored::SlideShowPairs);
    config.SlideShowPanZoom = read(stored::SlideShowPanZoom);
    config.SlideShowBlurFill = read(stored::SlideShowFill);
    config.SlideShowMinRating = read(stored::SlideShowMinRating);
}

std::vector<ConfigNotice> LoadScreenSaverConfig(ScreenSaverConfig& config, QString& passwordHold,
                                                const std::function<bool()>& ended)
{
    std::vector<ConfigNotice> told;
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
            return told;
        config.Background = BackgroundKind::Color;
        told.push_back({QStringLiteral("Background Image Not in the expected location"), title});
    }
    if (config.Foreground == ForegroundKind::Image) {
        if (!fileThere(config.ForegroundImageFileName)) {
            if (over())
                return told;
            config.Foreground = ForegroundKind::None;
            told.push_back({QStringLiteral("Foreground Image Not in the expected location"), title});
        }
    } else if (config.Foreground == ForegroundKind::Slideshow) {
        const QString folder = config.ForegroundImageFileName;
        const bool orFolders = config.SlideShowSubfolders;
        if (!thereInTime(folder, [folder, orFolders] { return TestFolderHoldsFiles(folder, orFolders) == PathTest::Found; }, ended)) {
            if (over())
                return told;
            config.Foreground = ForegroundKind::None;
            told.push_back({QStringLiteral("Slideshow Images Not in the expected location"), title});
        }
    }
    if (over())
        return told;
    if (config.Sound && !fileThere(config.SelectedSound)) {
        if (over())
            return told;
        config.SelectedSound.clear();
        told.push_back({QStringLiteral("Sound File Not in the expected location"), title});
    }
    return told;
}
