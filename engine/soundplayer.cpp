#include "soundplayer.h"

#include "frmscreensaver.h"
#include "mmcontrol.h"

namespace {

// The device by the last three characters of the file's name, compared
// exactly: "TUNE.MID" and "song.rmi" name no device, and the media control
// then chooses one from the file itself.
void SetSoundDevice(MMControl& control, const QString& soundFile)
{
    const QString ending = soundFile.right(3);
    if (ending == QLatin1String("wav"))
        control.DeviceType = QStringLiteral("WaveAudio");
    else if (ending == QLatin1String("mid") || ending == QLatin1String("RMI"))
        control.DeviceType = QStringLiteral("Sequencer");
}

void OpenAndPlay(MMControl& control, const QString& soundFile)
{
    control.Notify = false;
    control.Wait = true;
    control.Shareable = false;
    SetSoundDevice(control, soundFile);
    control.FileName = soundFile;
    control.setCommand(QStringLiteral("Open"));
    control.setCommand(QStringLiteral("Play"));
}

} // namespace

SoundPlayer::SoundPlayer(frmScreenSaver& window) : QObject(&window), m_window(window)
{
    MMControl1 = new MMControl(this);
    connect(MMControl1, &MMControl::Done, this, &SoundPlayer::MMControl1_Done);
}

void SoundPlayer::StartSound()
{
    SoundFile = m_window.Config.SelectedSound;
    OpenAndPlay(*MMControl1, SoundFile);
}

void SoundPlayer::Stop()
{
    // Raises no Done that could start it again.
    MMControl1->setCommand(QStringLiteral("Close"));
}

void SoundPlayer::MMControl1_Done(int)
{
    if (m_window.Config.RepeatSound) {
        // Closed and opened afresh rather than rewound.
        MMControl1->setCommand(QStringLiteral("Close"));
        OpenAndPlay(*MMControl1, SoundFile);
    } else {
        MMControl1->setCommand(QStringLiteral("Close"));
    }
}
