#include "screensaverconfig.h"

#include "conversions.h"
#include "settingsstore.h"
#include "system.h"
#include "uiservice.h"

QString MyApp_GetParm(const QString& key) { return ReadSetting(QStringLiteral("Data"), key); }

void LoadScreenSaverConfig(ScreenSaverConfig& config, QString& passwordHold, UiService& ui)
{
    // A number that does not fit its field leaves the field as it was (0).
    auto int16Field = [](const char* key, int16_t& field) {
        if (const auto value = ToInt16(MyApp_GetParm(QLatin1String(key))))
            field = *value;
    };

    config.Background = MyApp_GetParm(QStringLiteral("Background"));
    config.BackgroundImage = MyApp_GetParm(QStringLiteral("BackgroundImage"));
    config.BackgroundImageFileName = MyApp_GetParm(QStringLiteral("BackgroundImageFileName"));
    if (const auto color = ToInt32(MyApp_GetParm(QStringLiteral("BackgroundColor"))))
        config.BackgroundColor = *color;
    config.Foreground = MyApp_GetParm(QStringLiteral("Foreground"));
    config.ForegroundImageFileName = MyApp_GetParm(QStringLiteral("ForegroundImageFileName"));
    config.ForegroundMovieCentered = MyApp_GetParm(QStringLiteral("ForegroundMovieCentered"));
    int16Field("SlideShowSeconds", config.SlideShowSeconds);
    config.SlideShowFit = MyApp_GetParm(QStringLiteral("SlideShowFit"));
    int16Field("ImageSpeed", config.ImageSpeed);
    int16Field("ImageStep", config.ImageStep);
    config.ForegroundVaporTrail = MyApp_GetParm(QStringLiteral("ForegroundVaporTrail"));
    config.Password = MyApp_GetParm(QStringLiteral("Password"));
    config.PasswordValue = MyApp_GetParm(QStringLiteral("PasswordValue"));
    config.Sound = MyApp_GetParm(QStringLiteral("Sound"));
    config.SelectedSound = MyApp_GetParm(QStringLiteral("SelectedSound"));
    config.RepeatSound = MyApp_GetParm(QStringLiteral("RepeatSound"));

    if (config.Password == QLatin1String("True"))
        passwordHold = config.PasswordValue;

    const QString title = QStringLiteral("Screen Saver Error");
    if (config.Background == QLatin1String("Image") && !FileExists(config.BackgroundImageFileName)) {
        config.Background = QStringLiteral("Color");
        ui.MsgBox(QStringLiteral("Background Image Not in the expected location"), title);
    }
    if (config.Foreground == QLatin1String("Image")) {
        if (!FileExists(config.ForegroundImageFileName)) {
            config.Foreground = QStringLiteral("None");
            ui.MsgBox(QStringLiteral("Foreground Image Not in the expected location"), title);
        }
    } else if (config.Foreground == QLatin1String("Slideshow")) {
        if (!FolderHasFiles(config.ForegroundImageFileName)) {
            config.Foreground = QStringLiteral("None");
            ui.MsgBox(QStringLiteral("Slideshow Images Not in the expected location"), title);
        }
    }
    if (config.Sound == QLatin1String("True") && !FileExists(config.SelectedSound)) {
        config.SelectedSound.clear();
        ui.MsgBox(QStringLiteral("Sound File Not in the expected location"), title);
    }
}
