/*
 * Sorts names by their endings alone and opens no file. The tests compare the last three
 * characters with the older endings and leave the newer ones to endsInOneOf(), which also wants a
 * dot. Those newer endings come from the same lists the choosers use.
 */
#include "mediakinds.h"

#include <QStringList>

namespace {

bool endsInOneOf(const QString& name, const QStringList& endings)
{
    // Something must stand before the dot: ".png" has 4 characters, not more than 3 + 1, and
    // fails, while "a.png" has 5 and its dot at 5 - 3 - 1 = 1.
    for (const QString& ending : endings)
        if (name.size() > ending.size() + 1 && name.endsWith(ending, Qt::CaseInsensitive) &&
            name.at(name.size() - ending.size() - 1) == QLatin1Char('.'))
            return true;
    return false;
}

} // namespace

QStringList ModernPictureEndings()
{
    return {"jpeg", "jpe", "png", "webp", "tif", "tiff", "heic", "heif", "avif"};
}

QStringList ModernMovieEndings() { return {"mp4", "m4v", "mkv", "webm"}; }

QStringList ModernSoundEndings() { return {"mp3", "ogg", "oga", "opus", "flac", "m4a"}; }

bool IsPictureFileName(const QString& name)
{
    static const QStringList endings = {"bmp", "ico", "wmf", "gif", "jpg", "cur"};
    static const QStringList modern = ModernPictureEndings();
    return endings.contains(name.right(3).toLower()) || endsInOneOf(name, modern);
}

bool IsMovieFileName(const QString& name)
{
    static const QStringList endings = {"avi", "mov", "mpg"};
    static const QStringList modern = ModernMovieEndings();
    // Letter case counts only for the older endings: "A.AVI" is no movie, "A.MP4" is.
    return endings.contains(name.right(3)) || endsInOneOf(name, modern);
}

SoundDevice SoundDeviceFor(const QString& name)
{
    static const QStringList modern = ModernSoundEndings();
    const QString ending = name.right(3);
    // Compared exactly, so "a.WAV" selects no device.
    if (ending == QLatin1String("wav"))
        return SoundDevice::WaveAudio;
    if (ending == QLatin1String("mid") || ending == QLatin1String("RMI"))
        return SoundDevice::Sequencer;
    if (endsInOneOf(name, modern))
        return SoundDevice::WaveAudio;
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
