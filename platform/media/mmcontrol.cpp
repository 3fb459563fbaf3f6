#include "media/mmcontrol.h"

#include "media/mediabackend.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace {
const QString kWaveAudio = QStringLiteral("WaveAudio");
const QString kSequencer = QStringLiteral("Sequencer");

// How long a closed file stays with the player in case it is opened again,
// in milliseconds. A repeat closes and opens the same file at once.
constexpr int kReleaseDelayMs = 2000;
} // namespace

MMControl::MMControl(QObject* parent) : QObject(parent)
{
    m_releaseTimer = new QTimer(this);
    m_releaseTimer->setSingleShot(true);
    m_releaseTimer->setInterval(kReleaseDelayMs);
    connect(m_releaseTimer, &QTimer::timeout, this, &MMControl::releaseClosedFile);
}

// Stopped here and now, so that no sound outlives the control.
MMControl::~MMControl() = default;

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

bool MMControl::IsSounding() const
{
    return m_mode == MediaMode::Playing && m_player && m_player->IsPlaying();
}

void MMControl::retirePlayer()
{
    m_player.reset();
    m_loadedFile.clear();
    m_playerFailed = false;
}

void MMControl::releaseClosedFile()
{
    if (m_mode == MediaMode::NotOpen)
        retirePlayer();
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
    m_releaseTimer->stop();
    if (m_player && m_loadedFile == FileName && !m_playerFailed) {
        m_player->Rewind();
    } else {
        retirePlayer();
        MediaPlayers* players = MediaBackend();
        if (!players)
            return; // nothing can play sound here
        // Each player is new, so its events can never reach a later one.
        MediaStream::Events events;
        events.ended = [this](bool playedSomething) { onEnded(playedSomething); };
        events.failed = [this] { onFailed(); };
        m_player = players->OpenSound(FileName, std::move(events));
        m_loadedFile = FileName;
    }
    m_openFile = FileName;
    m_openDevice = device;
    m_failed = false;
    m_mode = MediaMode::Stopped;
}

void MMControl::Play()
{
    if (m_mode != MediaMode::Stopped || m_failed)
        return;
    ++m_generation;
    m_mode = MediaMode::Playing;
    m_playClock.start();
    // After an end the player goes back to the start by itself.
    m_player->Play();
}

void MMControl::Stop()
{
    if (m_mode != MediaMode::Playing)
        return;
    ++m_generation;
    m_player->Pause();
    m_mode = MediaMode::Stopped;
}

void MMControl::Close()
{
    ++m_generation;
    if (m_player && m_mode != MediaMode::NotOpen) {
        m_player->Pause();
        m_releaseTimer->start();
    }
    m_mode = MediaMode::NotOpen;
    m_openDevice.clear();
    m_openFile.clear();
    m_failed = false;
}

void MMControl::onEnded(bool playedSomething)
{
    if (m_mode != MediaMode::Playing)
        return;
    m_mode = MediaMode::Stopped;
    if (!playedSomething) {
        m_failed = true; // ended without playing anything: no repeat of it
        m_playerFailed = true;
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

void MMControl::onFailed()
{
    m_playerFailed = true;
    if (m_mode == MediaMode::NotOpen)
        return;
    ++m_generation; // a Done already posted for this file is void now
    m_failed = true;
    m_mode = MediaMode::Stopped;
}
