#include "soundplayer.h"

#include "files/mediakinds.h"
#include "media/mmcontrol.h"
#include "partcontext.h"
#include "screensaverconfig.h"

#include <QWidget>

namespace {

// The device by the file's name; a name that selects none leaves the media
// control to choose one from the file itself.
void SetSoundDevice(MMControl& control, const QString& soundFile)
{
    const SoundDevice device = SoundDeviceFor(soundFile);
    if (device != SoundDevice::None)
        control.DeviceType = SoundDeviceName(device);
}

void OpenAndPlay(MMControl& control, const QString& soundFile)
{
    SetSoundDevice(control, soundFile);
    control.FileName = soundFile;
    control.setCommand(QStringLiteral("Open"));
    control.setCommand(QStringLiteral("Play"));
}

} // namespace

SoundPlayer::SoundPlayer(PartContext& context) : QObject(&context.Host()), m_context(context)
{
    MMControl1 = new MMControl(this);
    MMControl1->setObjectName(QStringLiteral("MMControl1"));
    connect(MMControl1, &MMControl::Done, this, &SoundPlayer::MMControl1_Done);
}

void SoundPlayer::StartSound()
{
    SoundFile = m_context.Choices().SelectedSound;
    OpenAndPlay(*MMControl1, SoundFile);
}

void SoundPlayer::Stop()
{
    // Raises no Done that could start it again.
    MMControl1->setCommand(QStringLiteral("Close"));
}

void SoundPlayer::MMControl1_Done(int)
{
    if (m_context.Choices().RepeatSound) {
        // Closed and opened afresh rather than rewound.
        MMControl1->setCommand(QStringLiteral("Close"));
        OpenAndPlay(*MMControl1, SoundFile);
    } else {
        MMControl1->setCommand(QStringLiteral("Close"));
    }
}
