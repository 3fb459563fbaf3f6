#pragma once

#include <QString>

class QMediaPlayer;

// Gives a media player its file as a device that this thread reads, rather
// than as a name the player's own threads open. Qt 6.4's GStreamer backend
// seeks as soon as it has started a new source; if its streaming thread finds
// the file's streams in that moment, the two threads deadlock and the program
// hangs. A device is read only once this thread is back in its event loop,
// so no stream can be found before that seek. False, and the player as it
// was, when the file cannot be opened.
bool SetPlayerFile(QMediaPlayer& player, const QString& fileName);
// Takes the player's source away (and closes its file).
void ClearPlayerFile(QMediaPlayer& player);

// Lets a player that is no longer wanted go: its file is cleared, then the
// player deleted, both from the event loop (never inside the player's own
// notification, where clearing could hang). Qt 6.4's player crashes when its
// decoder's pads go while the player itself is being destroyed, so the file
// must go first.
void DiscardPlayer(QMediaPlayer* player);
