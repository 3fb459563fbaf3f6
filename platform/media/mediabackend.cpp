#include "media/mediabackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QtGlobal>

namespace {

struct Loaded {
    bool tried = false;
    MediaPlayers* players = nullptr;
    MediaPlayers* standIn = nullptr;
    // Never unloaded: its players and the framework's threads live on.
    QLibrary* library = nullptr;
};

Loaded& loaded()
{
    static Loaded state;
    return state;
}

// The library lies at a fixed place relative to the programs, in the build
// tree as where they are installed.
QString libraryPath()
{
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QStringLiteral(LUMIFRAME_MEDIA_LIBRARY));
}

} // namespace

MediaPlayers* MediaBackend()
{
    Loaded& state = loaded();
    if (state.standIn)
        return state.standIn;
    if (state.tried)
        return state.players;
    state.tried = true;
    state.library = new QLibrary(libraryPath());
    const auto entry =
        reinterpret_cast<MediaBackendEntry>(state.library->resolve(LUMIFRAME_MEDIA_ENTRY));
    if (!entry) {
        qWarning("No movie or sound can play: %s", qPrintable(state.library->errorString()));
        return nullptr;
    }
    state.players = entry();
    return state.players;
}

void UseMediaPlayers(MediaPlayers* players) { loaded().standIn = players; }
