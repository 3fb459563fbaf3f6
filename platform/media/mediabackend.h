#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

// Movies and sounds are played by a library of their own, loaded the first
// time a program needs one (MediaBackend()), so that a program with no movie
// or sound chosen never loads the media framework and its plug-ins.
//
// Everything here is called on the window's thread, and every event is
// delivered there from the event loop, never from inside a call.

// One open file, prerolled (paused at its start) as soon as it is opened.
class MediaStream {
public:
    struct Events {
        // The file is open and its first frame decoded (a sound: ready to
        // play). `natural` is a movie's own size in square pixels; empty
        // without pictures. Raised once.
        std::function<void(bool hasVideo, QSize natural)> ready;
        // A play reached the file's end; `playedSomething` is false when
        // the file turned out to hold nothing to play.
        std::function<void(bool playedSomething)> ended;
        // The file cannot be played. Nothing more is raised after it.
        std::function<void()> failed;
        // A movie's frame, for a host that paints it itself (no overlay).
        std::function<void(const QImage& frame)> frame;
    };

    virtual ~MediaStream() = default;

    // Plays from where it stands; after an end, from the start again (the
    // file is sought back, never opened again).
    virtual void Play() = 0;
    virtual void Pause() = 0;
    // Back to the start, paused.
    virtual void Rewind() = 0;
    // True while it is really playing (the pipeline has started).
    virtual bool IsPlaying() const = 0;
    // A movie is shown at this size in pixels (a host painting frames
    // itself gets them at their own size and scales them).
    virtual void SetVideoSize(QSize size) = 0;
};

class MediaPlayers {
public:
    virtual ~MediaPlayers() = default;
    // Opens a file for its sound only. Never null; a file that cannot play
    // raises `failed`.
    virtual std::unique_ptr<MediaStream> OpenSound(const QString& file,
                                                   MediaStream::Events events) = 0;
    // Opens a movie shown in `host`: drawn into a native child window that
    // fills the host where the windowing system allows it, else raised
    // frame by frame. Never null.
    virtual std::unique_ptr<MediaStream> OpenMovie(const QString& file, QWidget* host,
                                                   MediaStream::Events events) = 0;
};

// The media library, loaded on the first call; null, once and for all,
// when it or the media framework cannot be loaded (no sound and no movie
// then plays, and everything else works).
MediaPlayers* MediaBackend();

// Every later MediaBackend() call gets `players` instead of the library's
// (a test's recording stand-in; the library is then never loaded); null
// goes back to the library.
void UseMediaPlayers(MediaPlayers* players);

// The one entry point of the media library.
using MediaBackendEntry = MediaPlayers* (*)();
#define LUMIFRAME_MEDIA_ENTRY "LumiframeMediaPlayers"
