#pragma once

#include <QString>
#include <QStringList>

// What kind of media file a name stands for, by the name alone, as both
// programs tell them apart. The contents are the loaders' and players' to
// judge; these say only which of them a file is handed to.

// A picture: the last three characters, in any letter case, are bmp, ico,
// wmf, gif, jpg or cur (so "mygif" counts, with no dot); or the name ends,
// in any letter case, in .jpeg, .jpe, .png, .webp, .tif, .tiff, .heic,
// .heif or .avif.
bool IsPictureFileName(const QString& name);

// A movie: the last three characters are avi, mov or mpg, exactly; or the
// name ends, in any letter case, in .mp4, .m4v, .mkv or .webm.
bool IsMovieFileName(const QString& name);

// The sound device a name selects: the last three characters, exactly, "wav"
// for wave audio, "mid" or "RMI" for the MIDI sequencer; today's compressed
// sounds (.mp3, .ogg, .oga, .opus, .flac, .m4a, in any letter case) play as
// wave audio. Any other name selects none (the media control then keeps the
// device it had).
enum class SoundDevice { None, WaveAudio, Sequencer };
SoundDevice SoundDeviceFor(const QString& name);
// The device's name as the media control takes it ("WaveAudio",
// "Sequencer"); empty for None.
QString SoundDeviceName(SoundDevice device);

// The endings of today's formats above, without the dot.
QStringList ModernPictureEndings();
QStringList ModernMovieEndings();
QStringList ModernSoundEndings();

// A file chooser's filter for a kind: "All Files", an entry for each of the
// design's formats, all of the kind's endings together ("All Pictures",
// "All Movies", "All Sounds"), then an entry for each family of today's;
// entries and their patterns separated by "|". `allIndex` is the 1-based
// entry of all of them together, which the chooser starts on.
enum class MediaKind { Picture, Movie, Sound };
struct ChooserFilter {
    QString filter;
    int allIndex = 0;
};
ChooserFilter MediaChooserFilter(MediaKind kind);
