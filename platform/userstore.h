#pragma once

#include <QString>

// The per-user store of application / section / key to text. On this platform
// an INI file per application under the user's configuration folder
// ($XDG_CONFIG_HOME, by default ~/.config): <application>/<application>.ini.
// The file is created readable by its owner only and replaced atomically on
// every write, so a crash never leaves half a file behind.
namespace userstore {

QString filePath(const QString& application);

// The stored text, or defaultValue when the key (or its section) is missing.
QString read(const QString& application, const QString& section, const QString& key,
             const QString& defaultValue = QString());

// Stores the text; false when the file could not be written.
bool write(const QString& application, const QString& section, const QString& key,
           const QString& text);

} // namespace userstore
