/*
 * Loads the photo facts library from the program's own folder on the first call and gives every
 * caller the one reader its entry point returns.
 */
#include "pictures/photoinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <mutex>

PhotoInfo* PhotoInfoReader()
{
    // Never unloaded: the readers' statics live on.
    static PhotoInfo* reader = nullptr;
    static QLibrary* library = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        library = new QLibrary(
            QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral(LUMIFRAME_PHOTOINFO_LIBRARY)));
        const auto entry = reinterpret_cast<PhotoInfoEntry>(library->resolve(LUMIFRAME_PHOTOINFO_ENTRY));
        // A failed load is not tried again: later calls return null without another warning.
        if (!entry) {
            qWarning("No photo's date or place can be read: %s", qPrintable(library->errorString()));
            return;
        }
        reader = entry();
    });
    return reader;
}
