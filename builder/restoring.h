#pragma once

#include "files/system.h"

#include <QHash>
#include <QString>

#include <functional>

// Setting the pages back to the last finished screen saver. Every step that
// can fail goes through Restored(): a failure runs the restore error handler
// (its message and its resets) and restoring goes on with the next step; a
// test of a file that could not be made goes on as if the file were there.
//
// The handler's resets are kept here and never written: a drive that is only
// missing today (a USB stick, a network share) must not cost the user the
// screen saver they made. The store changes only when the user finishes.
class Restoring {
public:
    // `errorHandler` shows the message and makes the resets (through Reset).
    explicit Restoring(std::function<void()> errorHandler);

    // Starts afresh: no resets.
    void Clear() { m_resets.clear(); }

    // A step's outcome; false runs the error handler.
    bool Restored(bool ok);
    // A test of a file or folder: Failed runs the error handler. The result
    // is whether restoring goes on as if the file were there.
    bool Restored(PathTest found);

    // A "Data" value as restoring sees it: a reset over the store's value.
    QString Data(const char* key, const QString& defaultValue = QString()) const;
    bool DataIs(const char* key, const char* value, const QString& defaultValue = QString()) const;
    void Reset(const char* key, const QString& text);

    // A stored choice's text as restoring sees it (storedchoices.h).
    template <class Choice>
    QString Text(const Choice& choice, const QString& defaultValue = QString()) const
    {
        return Data(choice.key, defaultValue);
    }

    // The tests of a remembered file or folder, off the window's thread and
    // bounded as the engine's are (sharelookup.h): one on a share that does
    // not answer in time counts as not there, and the wizard opens all the
    // same.
    static PathTest TestFile(const QString& path);
    static PathTest TestFolder(const QString& folder, bool orFolders);

private:
    std::function<void()> m_errorHandler;
    QHash<QString, QString> m_resets; // "Data" key to its reset text
};
