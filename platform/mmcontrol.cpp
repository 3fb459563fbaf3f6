#include "mmcontrol.h"

#include "playersource.h"

#include <QAudioOutput>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {
const QString kWaveAudio = QStringLiteral("WaveAudio");
const QString kSequencer = QStringLiteral("Sequencer");

// How long a closed file stays with the player in case it is opened again,
// in milliseconds. A repeat closes and opens the same file at once.
constexpr int kReleaseDelayMs = 2000;

// While the player reads a new file its backend adds its streams from a
// thread of its own; changing the player's source, seeking, or tearing it
// down at that moment can hang both threads. Those wait until it is done.
bool isLoading(const QMediaPlayer* player)
{
    const QMediaPlayer::MediaStatus status = player->mediaStatus();
    return status == QMediaPlayer::LoadingMedia || status == QMediaPlayer::NoMedia;
}
} // namespace

MMControl::MMControl(QObject* parent) : QObject(parent)
{
    m_releaseTimer = new QTimer(this);
    m_releaseTimer->setSingleShot(true);
    m_releaseTimer->setInterval(kReleaseDelayMs);
    connect(m_releaseTimer, &QTimer::timeout, this, &MMControl::releaseClosedFile);
}

MMControl::~MMControl()
{
    // Stopped here and now, so that no sound outlives the control.
    retirePlayer();
}

QString MMControl::DeviceForFile(const QString& path)
{
    // Only a regular file: opening a FIFO or a device could block for good.
    if (!QFileInfo(path).isFile())
        return {};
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
    // Today's compressed sounds play as wave audio: MP3 (an ID3 tag or a
    // frame's sync bits), Ogg (Vorbis, Opus), FLAC, and MPEG-4 audio.
    const auto byte = [&head](int at) { return at < head.size() ? quint8(head[at]) : 0; };
    if (head.startsWith("ID3") || (byte(0) == 0xFF && (byte(1) & 0xE0) == 0xE0 && (byte(1) & 0x06) != 0))
        return kWaveAudio;
    if (head.startsWith("OggS") || head.startsWith("fLaC"))
        return kWaveAudio;
    if (head.size() == 12 && head.mid(4, 4) == "ftyp")
        return kWaveAudio;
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
    m_output = new QAudioOutput(m_player);
    m_player->setAudioOutput(m_output);
    // Queued: the handlers below may start or rewind the player, which must
    // not happen inside the player's own notification.
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &MMControl::onStatusChanged,
            Qt::QueuedConnection);
    connect(m_player, &QMediaPlayer::errorOccurred, this, &MMControl::onError,
            Qt::QueuedConnection);
}

void MMControl::retirePlayer()
{
    if (!m_player)
        return;
    QMediaPlayer* player = m_player;
    m_player = nullptr;
    m_output = nullptr;
    m_loadedFile.clear();
    disconnect(player, nullptr, this, nullptr);
    player->setParent(nullptr);
    if (isLoading(player) && !player->source().isEmpty()) {
        // Nothing plays yet (a play waits for the file); the player goes
        // once it has read the file.
        connect(player, &QMediaPlayer::mediaStatusChanged, player,
                [player](QMediaPlayer::MediaStatus status) {
                    if (status != QMediaPlayer::LoadingMedia)
                        DiscardPlayer(player);
                });
        return;
    }
    player->stop();
    // Its file first: Qt 6.4's player crashes when its decoder's pads go
    // while the player itself is being destroyed.
    ClearPlayerFile(*player);
    delete player;
}

void MMControl::releaseClosedFile()
{
    if (m_mode != MediaMode::NotOpen || !m_player || m_loadedFile.isEmpty())
        return;
    if (isLoading(m_player)) {
        m_releaseTimer->start();
        return;
    }
    ClearPlayerFile(*m_player);
    m_loadedFile.clear();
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
    m_releaseTimer->stop();
    const bool reuse = m_loadedFile == FileName && m_player->error() == QMediaPlayer::NoError &&
                       m_player->mediaStatus() != QMediaPlayer::InvalidMedia;
    if (!reuse) {
        if (!m_loadedFile.isEmpty() && isLoading(m_player)) {
            retirePlayer();
            ensurePlayer();
        }
        if (!SetPlayerFile(*m_player, FileName))
            return; // unreadable since its first bytes were read
        m_loadedFile = FileName;
    }
    m_openFile = FileName;
    m_openDevice = device;
    m_failed = false;
    m_playPending = false;
    m_mode = MediaMode::Stopped;
}

void MMControl::startPlayer()
{
    if (isLoading(m_player)) {
        m_playPending = true; // started by onStatusChanged once the file is read
        return;
    }
    m_playPending = false;
    // After an end the player rewinds to the start by itself.
    m_player->play();
}

void MMControl::Play()
{
    if (m_mode != MediaMode::Stopped || m_failed)
        return;
    ++m_generation;
    m_mode = MediaMode::Playing;
    m_playClock.start();
    startPlayer();
}

void MMControl::Stop()
{
    if (m_mode != MediaMode::Playing)
        return;
    ++m_generation;
    if (m_playPending)
        m_playPending = false;
    else
        m_player->pause();
    m_mode = MediaMode::Stopped;
}

void MMControl::Close()
{
    ++m_generation;
    if (m_player && m_mode != MediaMode::NotOpen) {
        m_player->stop(); // back to the start; nothing to do while still loading
        m_releaseTimer->start();
    }
    m_mode = MediaMode::NotOpen;
    m_openDevice.clear();
    m_openFile.clear();
    m_failed = false;
    m_playPending = false;
}

void MMControl::onStatusChanged()
{
    if (!m_player)
        return;
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    if (status == QMediaPlayer::InvalidMedia) {
        onError();
        return;
    }
    if (m_mode != MediaMode::Playing)
        return;
    if (m_playPending) {
        startPlayer();
        return;
    }
    if (status != QMediaPlayer::EndOfMedia)
        return;
    m_mode = MediaMode::Stopped;
    if (m_player->duration() <= 0 && m_player->position() <= 0) {
        m_failed = true; // ended without playing anything: no repeat of it
        return;
    }
    // Raised from the event loop, and for a very short play not before
    // MinimumPlayMs from its start: a repeat then never spins.
    const quint64 generation = m_generation;
    const qint64 wait = std::max<qint64>(0, MinimumPlayMs - m_playClock.elapsed());
    QTimer::singleShot(int(wait), this, [this, generation] {
        if (generation == m_generation)
            emit Done(NotifySuccessful);
    });
}

void MMControl::onError()
{
    if (m_mode == MediaMode::NotOpen || !m_player || m_player->error() == QMediaPlayer::NoError)
        return;
    ++m_generation; // a Done already posted for this file is void now
    m_failed = true;
    m_playPending = false;
    m_player->stop();
    m_mode = MediaMode::Stopped;
}
