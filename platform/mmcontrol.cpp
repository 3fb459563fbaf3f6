#include "mmcontrol.h"

#include <QAudioOutput>
#include <QFile>
#include <QMediaPlayer>
#include <QUrl>

namespace {
const QString kWaveAudio = QStringLiteral("WaveAudio");
const QString kSequencer = QStringLiteral("Sequencer");
} // namespace

MMControl::MMControl(QObject* parent) : QObject(parent) {}

MMControl::~MMControl()
{
    // The player goes with this object; stop it first so that no sound is
    // left running while the pipeline is torn down.
    if (m_player)
        m_player->stop();
}

QString MMControl::DeviceForFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(12);
    if (head.startsWith("MThd"))
        return kSequencer;
    if (head.size() == 12 && head.startsWith("RIFF")) {
        const QByteArray form = head.mid(8, 4);
        if (form == "WAVE")
            return kWaveAudio;
        if (form == "RMID")
            return kSequencer;
    }
    return {};
}

void MMControl::setCommand(const QString& command)
{
    m_lastCommand = command;
    emit CommandIssued(command);
    if (command.compare(QLatin1String("Open"), Qt::CaseInsensitive) == 0)
        Open();
    else if (command.compare(QLatin1String("Play"), Qt::CaseInsensitive) == 0)
        Play();
    else if (command.compare(QLatin1String("Stop"), Qt::CaseInsensitive) == 0)
        Stop();
    else if (command.compare(QLatin1String("Close"), Qt::CaseInsensitive) == 0)
        Close();
}

void MMControl::ensurePlayer()
{
    if (m_player)
        return;
    m_player = new QMediaPlayer(this);
    m_output = new QAudioOutput(this);
    m_player->setAudioOutput(m_output);
    // Queued: the handlers below may change the player's source, which must
    // not happen inside the player's own notification.
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &MMControl::onStatusChanged,
            Qt::QueuedConnection);
    connect(m_player, &QMediaPlayer::errorOccurred, this, &MMControl::onError,
            Qt::QueuedConnection);
}

void MMControl::Open()
{
    if (m_mode != MediaMode::NotOpen)
        Close();
    const QString device = DeviceForFile(FileName);
    if (device.isEmpty())
        return; // missing, unreadable, or neither wave nor MIDI
    if (!DeviceType.isEmpty() && DeviceType.compare(device, Qt::CaseInsensitive) != 0)
        return; // the named device cannot play this file
    ensurePlayer();
    m_openFile = FileName;
    m_openDevice = device;
    m_failed = false;
    m_atEnd = false;
    m_player->setSource(QUrl::fromLocalFile(m_openFile));
    m_mode = MediaMode::Stopped;
}

void MMControl::Play()
{
    if (m_mode != MediaMode::Stopped || m_failed)
        return;
    ++m_generation;
    if (m_atEnd) {
        // Setting the source again plays the file whole; a rewind by seeking
        // does not always reach its start.
        m_player->setSource(QUrl());
        m_player->setSource(QUrl::fromLocalFile(m_openFile));
        m_atEnd = false;
    }
    m_player->play();
    m_mode = MediaMode::Playing;
}

void MMControl::Stop()
{
    if (m_mode != MediaMode::Playing)
        return;
    ++m_generation;
    m_player->pause();
    m_mode = MediaMode::Stopped;
}

void MMControl::Close()
{
    ++m_generation;
    if (m_player) {
        m_player->stop();
        m_player->setSource(QUrl());
    }
    m_mode = MediaMode::NotOpen;
    m_openDevice.clear();
    m_openFile.clear();
    m_failed = false;
    m_atEnd = false;
}

void MMControl::onStatusChanged()
{
    if (m_mode != MediaMode::Playing || !m_player)
        return;
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::InvalidMedia:
        onError();
        return;
    case QMediaPlayer::EndOfMedia:
        break;
    default:
        return;
    }
    m_mode = MediaMode::Stopped;
    m_atEnd = true;
    if (m_player->duration() <= 0 && m_player->position() <= 0) {
        m_failed = true; // ended without playing anything: no repeat of it
        return;
    }
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation == m_generation)
                emit Done(NotifySuccessful);
        },
        Qt::QueuedConnection);
}

void MMControl::onError()
{
    if (m_mode == MediaMode::NotOpen || !m_player || m_player->error() == QMediaPlayer::NoError)
        return;
    ++m_generation; // a Done already posted for this file is void now
    m_failed = true;
    m_player->stop();
    m_mode = MediaMode::Stopped;
}
