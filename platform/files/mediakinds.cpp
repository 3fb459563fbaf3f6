/*
 * Sorts media files by name alone, and builds the file choosers' filters from the same tables of
 * families. The `today` mark splits each table in two: the design's endings are compared with a
 * name's last three characters, today's with a whole ending after a dot. Sounds are the exception,
 * as SoundDeviceFor spells out the design's endings itself. The tables and the lists drawn from
 * them are built on first use and then kept.
 */
#include "files/mediakinds.h"

#include <QList>
#include <QStringList>

namespace {

// One family of files in a file chooser: its entry's label, with no entry
// for a label left empty, and its endings without the dot. Each kind's
// families come in the order of its "All ..." entry; the design's come first
// in the chooser, before that entry, today's after it.
struct Family {
    const char* label;
    QStringList endings;
    bool today;
};

// IsPictureFileName compares the endings marked false with three lower-cased characters, so such
// an ending matches only if it is three lower-case letters. The family of "cur" has no label: it
// gets no entry of its own, yet counts in "All Pictures" and as a picture's name.
const QList<Family>& pictureFamilies()
{
    static const QList<Family> families = {
        {"Bitmaps(*.bmp)", {"bmp"}, false},
        {"Windows Metafiles (*.wmf)", {"wmf"}, false},
        {"JPEG Files (*.jpg)", {"jpg"}, false},
        {"JPEG Photos (*.jpeg;*.jpe)", {"jpeg", "jpe"}, true},
        {"GIF Files (*.gif)", {"gif"}, false},
        {"Icons (*.ico)", {"ico"}, false},
        {"", {"cur"}, false},
        {"PNG Pictures (*.png)", {"png"}, true},
        {"WebP Pictures (*.webp)", {"webp"}, true},
        {"TIFF Pictures (*.tif;*.tiff)", {"tif", "tiff"}, true},
        {"HEIF Photos (*.heic;*.heif)", {"heic", "heif"}, true},
        {"AVIF Pictures (*.avif)", {"avif"}, true},
    };
    return families;
}

// The endings marked false are compared letter for letter, so their case here decides what
// matches.
const QList<Family>& movieFamilies()
{
    static const QList<Family> families = {
        {"QuickTime(*.mov)", {"mov"}, false},
        {"Video For Windows (*.avi)", {"avi"}, false},
        {"MPEG (*.mpg)", {"mpg"}, false},
        {"MPEG-4 (*.mp4;*.m4v)", {"mp4", "m4v"}, true},
        {"Matroska (*.mkv)", {"mkv"}, true},
        {"WebM (*.webm)", {"webm"}, true},
    };
    return families;
}

// A family marked false reaches only the chooser from here; for its files to select a device,
// SoundDeviceFor needs a test for it too.
const QList<Family>& soundFamilies()
{
    static const QList<Family> families = {
        {"Wave Files(*.wav)", {"wav"}, false},
        {"Midi (*.mid)", {"mid"}, false},
        {"RMI (*.RMI)", {"RMI"}, false},
        {"MP3 (*.mp3)", {"mp3"}, true},
        {"Ogg (*.ogg;*.oga;*.opus)", {"ogg", "oga", "opus"}, true},
        {"FLAC (*.flac)", {"flac"}, true},
        {"MPEG-4 Audio (*.m4a)", {"m4a"}, true},
    };
    return families;
}

const QList<Family>& familiesOf(MediaKind kind)
{
    switch (kind) {
    case MediaKind::Picture: return pictureFamilies();
    case MediaKind::Movie: return movieFamilies();
    // Sound leaves the switch for the return below, so every path returns a table.
    case MediaKind::Sound: break;
    }
    return soundFamilies();
}

QStringList endingsOf(MediaKind kind, bool today)
{
    QStringList endings;
    for (const Family& family : familiesOf(kind))
        if (family.today == today)
            endings += family.endings;
    return endings;
}

// {"jpeg", "jpe"} becomes "*.jpeg;*.jpe".
QString patterns(const QStringList& endings)
{
    QStringList list;
    for (const QString& ending : endings)
        list << QStringLiteral("*.") + ending;
    return list.join(QLatin1Char(';'));
}

// The name must have something before the dot: "a.png" (5 characters, more than 3 + 1) passes,
// ".png" (4) does not. The dot is checked by itself, so "mypng" fails as well.
bool endsInOneOf(const QString& name, const QStringList& endings)
{
    for (const QString& ending : endings)
        if (name.size() > ending.size() + 1 && name.endsWith(ending, Qt::CaseInsensitive) &&
            name.at(name.size() - ending.size() - 1) == QLatin1Char('.'))
            return true;
    return false;
}

} // namespace

QStringList ModernPictureEndings() { return endingsOf(MediaKind::Picture, true); }

QStringList ModernMovieEndings() { return endingsOf(MediaKind::Movie, true); }

QStringList ModernSoundEndings() { return endingsOf(MediaKind::Sound, true); }

ChooserFilter MediaChooserFilter(MediaKind kind)
{
    // Indexed by the kind's value, so the order must stay that of MediaKind.
    static const char* const all[] = {"All Pictures", "All Movies", "All Sounds"};
    QStringList entries{QStringLiteral("All Files (*.*)|*.*")};
    QStringList allEndings;
    QStringList todays;
    for (const Family& family : familiesOf(kind)) {
        allEndings += family.endings;
        // Skipped only after its endings have joined the full list above.
        if (!*family.label)
            continue;
        const QString entry = QLatin1String(family.label) + QLatin1Char('|') + patterns(family.endings);
        if (family.today)
            todays << entry;
        else
            entries << entry;
    }
    entries << QLatin1String(all[int(kind)]) + QLatin1Char('|') + patterns(allEndings);
    // Taken before today's entries are added, while the "All ..." entry is still last. For
    // pictures: "All Files", five labelled families of the design's, then "All Pictures", which
    // gives 7.
    const int allIndex = int(entries.size()); // 1-based
    entries += todays;
    return {entries.join(QLatin1Char('|')), allIndex};
}

bool IsPictureFileName(const QString& name)
{
    static const QStringList endings = endingsOf(MediaKind::Picture, false);
    static const QStringList modern = ModernPictureEndings();
    return endings.contains(name.right(3).toLower()) || endsInOneOf(name, modern);
}

bool IsMovieFileName(const QString& name)
{
    static const QStringList endings = endingsOf(MediaKind::Movie, false);
    static const QStringList modern = ModernMovieEndings();
    // "clip.avi" is a movie and "clip.AVI" is not, while "clip.MP4" is, since only the second test
    // ignores case.
    return endings.contains(name.right(3)) || endsInOneOf(name, modern);
}

SoundDevice SoundDeviceFor(const QString& name)
{
    static const QStringList modern = ModernSoundEndings();
    // Fewer than three characters give the whole name, which then matches none of these endings.
    const QString ending = name.right(3);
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
