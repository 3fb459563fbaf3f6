#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <memory>

class MediaStream;
class QTimer;

// The media control: plays a wave or MIDI file, driven by command names.
//
// Setting Command carries the command out at once:
//   "Open"  opens FileName on the device DeviceType ("WaveAudio" for wave
//           files, "Sequencer" for MIDI files; empty: the device is chosen from
//           the file's contents). A file the device cannot play is not opened.
//   "Play"  plays the open file from where it stands; after an end, from its
//           start again.
//   "Stop"  stops playing; a later "Play" goes on from there.
//   "Close" stops and releases the file.
// Unknown commands, and commands that do not fit the device's state (playing
// what is not open), do nothing.
//
// Done(NotifySuccessful) is raised once for each play that reaches the end of
// the file, posted to the event loop like any other window event, never from
// inside the player's own notification. A play shorter than MinimumPlayMs
// raises its Done only MinimumPlayMs after it began, so that a repeat of a
// sound that ends almost at once (a few milliseconds of audio) costs little.
// "Stop" and "Close" raise no Done and cancel one that has not been delivered
// yet, so a stopped sound never starts a repeat. A play that fails (the file
// turns out unplayable, or ends having played nothing) raises no Done either:
// a repeat driven by Done then simply ends instead of retrying in a tight loop.
//
// The player is kept across "Close": opening the same file again, as a repeat
// does, reuses it and only rewinds it; a closed file is let go of shortly
// after if it is not opened again. "Play" on a file still being read starts
// the sound as soon as it is ready.
// Commands never block the caller. The media library is loaded by the first
// "Open" of a file the control can play; without it nothing opens.
class MMControl : public QObject {
    Q_OBJECT
public:
    explicit MMControl(QObject* parent = nullptr);
    ~MMControl() override;

    static constexpr int NotifySuccessful = 1;
    // The shortest time from a play's start to its Done, in milliseconds.
    static constexpr int MinimumPlayMs = 250;

    enum class MediaMode { NotOpen, Stopped, Playing };

    QString DeviceType;
    QString FileName;

    QString Command() const { return m_lastCommand; }
    void setCommand(const QString& command);

    MediaMode Mode() const { return m_mode; }
    // The device the open file is played on: "WaveAudio" or "Sequencer";
    // empty while nothing is open.
    QString OpenDevice() const { return m_openDevice; }

    // The device that plays this file by its contents: "WaveAudio" for a RIFF
    // wave file, "Sequencer" for a standard MIDI file or a RIFF MIDI file,
    // empty for anything else or a file that cannot be read.
    static QString DeviceForFile(const QString& path);

    // True while the sound is really coming out (the player has started).
    bool IsSounding() const;

signals:
    // A play has finished.
    void Done(int notifyCode);
    // A command has been set, before it is carried out: for observers.
    void CommandIssued(const QString& command);

private:
    void Open();
    void Play();
    void Stop();
    void Close();
    void retirePlayer();
    void releaseClosedFile();
    void onEnded(bool playedSomething);
    void onFailed();

    QString m_lastCommand;
    MediaMode m_mode = MediaMode::NotOpen;
    QString m_openDevice;
    QString m_openFile;
    std::unique_ptr<MediaStream> m_player;
    // The file the player holds, also while closed, until it is let go of.
    QString m_loadedFile;
    QTimer* m_releaseTimer = nullptr;
    QElapsedTimer m_playClock; // since the current play began
    // Counts plays, stops and closes; a posted Done belongs to one play and
    // is dropped when the count has moved on.
    quint64 m_generation = 0;
    bool m_failed = false;      // the open file cannot play: Play does nothing
    bool m_playerFailed = false; // the loaded file cannot play: it is not reused
};
