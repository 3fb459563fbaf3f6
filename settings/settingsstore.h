#pragma once

#include <QString>

// The store's application name, shared by both programs.
inline constexpr char kApplicationName[] = "ScreenSaverLumiframe";

// The text stored under section/key, or defaultValue when it is missing.
QString ReadSetting(const QString& section, const QString& key,
                    const QString& defaultValue = QString());

// Stores the text, replacing an earlier value. False when the store could not
// be written (a read-only or full disk).
bool WriteSetting(const QString& section, const QString& key, const QString& text);
