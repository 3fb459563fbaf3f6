#pragma once

#include "userstore.h"

#include <QString>

// The store's application name, shared by both programs.
inline constexpr char kApplicationName[] = "ScreenSaverLumiframe";

// The text stored under section/key, or defaultValue when it is missing.
QString ReadSetting(const QString& section, const QString& key,
                    const QString& defaultValue = QString());

// The text stored under section/key (empty when the key is missing); false
// when the store itself could not be read, and then text is left alone.
bool ReadSettingFromStore(const QString& section, const QString& key, QString& text);

// Stores the text, replacing an earlier value. False when the store could not
// be written (a read-only or full disk).
bool WriteSetting(const QString& section, const QString& key, const QString& text);

// A run of WriteSetting that lands all at once or not at all: nothing is
// written before Commit().
class SettingsBatch {
public:
    SettingsBatch();
    void WriteSetting(const QString& section, const QString& key, const QString& text);
    // False when the store could not be written; then it is as it was.
    bool Commit();

private:
    userstore::Batch m_batch;
};
