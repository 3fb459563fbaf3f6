#include "screensaverconfig.h"

#include "conversions.h"
#include "settingsstore.h"
#include "storekeys.h"
#include "system.h"
#include "systemname.h"
#include "uiservice.h"

QString MyApp_GetParm(const QString& key) { return ReadSetting(QLatin1String(storekeys::kData), key); }

namespace {
QString parm(const char* key) { return MyApp_GetParm(QLatin1String(key)); }

// A number that does not fit its field leaves the field as it was (0).
void int16Field(const char* key, int16_t& field)
{
    if (const auto value = ToInt16(parm(key)))
        field = *value;
}
} // namespace

void ReadScreenSaverConfig(ScreenSaverConfig& config)
{
    using namespace storekeys;
    config.Background = parm(kBackground);
    config.BackgroundImage = parm(kBackgroundImage);
    config.BackgroundImageFileName = parm(kBackgroundImageFileName);
    if (const auto color = ToInt32(parm(kBackgroundColor)))
        config.BackgroundColor = *color;
    config.Foreground = parm(kForeground);
    config.ForegroundImageFileName = parm(kForegroundImageFileName);
    config.ForegroundMovieCentered = parm(kForegroundMovieCentered);
    int16Field(kSlideShowSeconds, config.SlideShowSeconds);
    config.SlideShowFit = parm(kSlideShowFit);
    int16Field(kImageSpeed, config.ImageSpeed);
    int16Field(kImageStep, config.ImageStep);
    config.ForegroundVaporTrail = parm(kForegroundVaporTrail);
    config.Password = parm(kPassword);
    config.PasswordValue = parm(kPasswordValue);
    config.Sound = parm(kSound);
    config.SelectedSound = parm(kSelectedSound);
    config.RepeatSound = parm(kRepeatSound);
}

void LoadScreenSaverConfig(ScreenSaverConfig& config, QString& passwordHold, UiService& ui)
{
    using namespace storekeys;
    ReadScreenSaverConfig(config);
    // A name whose bytes are no UTF-8 is opened through a name the toolkit
    // can open; the engine never writes these back.
    for (QString* name : {&config.BackgroundImageFileName, &config.ForegroundImageFileName,
                          &config.SelectedSound})
        *name = OpenableFileName(*name);

    if (config.Password == QLatin1String(kTrue))
        passwordHold = config.PasswordValue;

    const QString title = QStringLiteral("Screen Saver Error");
    if (config.Background == QLatin1String(kImage) && !FileExists(config.BackgroundImageFileName)) {
        config.Background = QLatin1String(kColor);
        ui.MsgBox(QStringLiteral("Background Image Not in the expected location"), title);
    }
    if (config.Foreground == QLatin1String(kImage)) {
        if (!FileExists(config.ForegroundImageFileName)) {
            config.Foreground = QLatin1String(kNone);
            ui.MsgBox(QStringLiteral("Foreground Image Not in the expected location"), title);
        }
    } else if (config.Foreground == QLatin1String(kSlideshow)) {
        if (!FolderHasFiles(config.ForegroundImageFileName)) {
            config.Foreground = QLatin1String(kNone);
            ui.MsgBox(QStringLiteral("Slideshow Images Not in the expected location"), title);
        }
    }
    if (config.Sound == QLatin1String(kTrue) && !FileExists(config.SelectedSound)) {
        config.SelectedSound.clear();
        ui.MsgBox(QStringLiteral("Sound File Not in the expected location"), title);
    }
}
