#include "mediakinds.h"

#include <QStringList>

bool IsPictureFileName(const QString& name)
{
    static const QStringList endings = {"bmp", "ico", "wmf", "gif", "jpg", "cur"};
    return endings.contains(name.right(3).toLower());
}

bool IsMovieFileName(const QString& name)
{
    static const QStringList endings = {"avi", "mov", "mpg"};
    return endings.contains(name.right(3));
}

SoundDevice SoundDeviceFor(const QString& name)
{
    const QString ending = name.right(3);
    if (ending == QLatin1String("wav"))
        return SoundDevice::WaveAudio;
    if (ending == QLatin1String("mid") || ending == QLatin1String("RMI"))
        return SoundDevice::Sequencer;
    return SoundDevice::None;
}

QString SoundDeviceName(SoundDevice device)
{
    switch (device) {
    case SoundDevice::WaveAudio: return QStringLiteral("WaveAudio");
    case SoundDevice::Sequencer: return QStringLiteral("Sequencer");
    case SoundDevice::None: break;
    }
    return QString();
}
