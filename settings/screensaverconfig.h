#pragma once

#include <QString>

#include <cstdint>

class UiService;

// The engine's record of the seventeen "Data" keys, one field per key, in the
// order the loader reads them. Texts start empty and numbers 0.
struct ScreenSaverConfig {
    QString Background;
    QString BackgroundImage;
    QString BackgroundImageFileName;
    int32_t BackgroundColor = 0; // red + 256 * green + 65536 * blue
    QString Foreground;
    QString ForegroundImageFileName;
    QString ForegroundMovieCentered;
    int16_t SlideShowSeconds = 0;
    QString SlideShowFit;
    int16_t ImageSpeed = 0;
    int16_t ImageStep = 0;
    QString ForegroundVaporTrail;
    QString Password;
    QString PasswordValue;
    QString Sound;
    QString SelectedSound;
    QString RepeatSound;
};

// ReadSetting("Data", key) with no default.
QString MyApp_GetParm(const QString& key);

// Fills the record from the store's "Data" keys with their conversions, and
// nothing else: no file is checked and nothing is shown. The builder reads
// stored choices with this.
void ReadScreenSaverConfig(ScreenSaverConfig& config);

// The engine's loader: ReadScreenSaverConfig, then hands the password digest to the engine's
// password hold when a password is required, and replaces choices whose
// files are missing, telling the user once for each (title "Screen Saver
// Error"), in the order background, foreground, sound.
void LoadScreenSaverConfig(ScreenSaverConfig& config, QString& passwordHold, UiService& ui);
