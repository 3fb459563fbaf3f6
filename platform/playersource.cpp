#include "playersource.h"

#include <QFile>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace {

// The file the player was given before, once it has let it go.
void dropOld(QMediaPlayer& player, const QIODevice* old)
{
    if (old && old != player.sourceDevice() && old->parent() == &player)
        delete const_cast<QIODevice*>(old);
}

} // namespace

bool SetPlayerFile(QMediaPlayer& player, const QString& fileName)
{
    auto* file = new QFile(fileName, &player);
    if (!file->open(QIODevice::ReadOnly)) {
        delete file;
        return false;
    }
    const QIODevice* old = player.sourceDevice();
    player.setSourceDevice(file, QUrl::fromLocalFile(fileName));
    dropOld(player, old);
    return true;
}

void ClearPlayerFile(QMediaPlayer& player)
{
    const QIODevice* old = player.sourceDevice();
    player.setSource(QUrl());
    dropOld(player, old);
}

void DiscardPlayer(QMediaPlayer* player)
{
    // Once: later changes of its state change nothing.
    QObject::disconnect(player, &QMediaPlayer::mediaStatusChanged, nullptr, nullptr);
    QTimer::singleShot(0, player, [player] {
        player->stop();
        ClearPlayerFile(*player);
        player->deleteLater();
    });
}
