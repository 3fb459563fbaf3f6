#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// File names whose bytes are no UTF-8 (a folder named in Latin-1 long ago).
// Such a name is held as text with each byte that starts no valid UTF-8
// sequence as U+DC80 + byte, so that the name keeps its bytes through the
// store; the toolkit itself cannot open such a name.

// Bytes as such text: UTF-8, and U+DC80 + byte for every stray byte.
QString SystemNameFromBytes(QByteArrayView bytes);

// The name's bytes as the file system holds them.
QByteArray SystemNameBytes(const QString& name);

// A name the toolkit, the picture helper and the media player can open for
// this one: the name itself when it is all UTF-8; otherwise a link to it in
// a private folder of this process, removed when the process ends. The name
// itself when no link can be made.
QString OpenableFileName(const QString& name);
