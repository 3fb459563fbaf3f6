#pragma once

#include "store/userstore.h"

#include <QString>

#include <optional>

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

// The store file's path, for messages.
QString StoreFilePath();

// The store read once, so that several keys are seen as they stood at one
// moment (an editor rewriting the file in between cannot mix two versions).
class StoreSnapshot {
public:
    // Nothing when the store could not be read.
    static std::optional<StoreSnapshot> Read();
    // The key's text, or nothing when the key is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;

private:
    explicit StoreSnapshot(QByteArray text) : m_text(std::move(text)) {}
    QByteArray m_text;
};

// A run of WriteSetting that lands all at once or not at all: nothing is
// written before Commit().
class SettingsBatch {
public:
    SettingsBatch();
    void WriteSetting(const QString& section, const QString& key, const QString& text);
    // Says why when the store could not be written; then it is as it was.
    userstore::WriteResult Commit();

private:
    userstore::Batch m_batch;
};
