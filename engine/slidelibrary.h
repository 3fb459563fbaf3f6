#pragma once

#include "files/picturefolders.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The pictures of a slide-show folder and, with subfolders, of every folder
// below it at any depth, listed as a job (job.h). The list grows while
// it is listed, one folder at a time, so that the first slide can show as
// soon as one picture is known, whatever the size of the library. Each
// folder's pictures come in name order (the folder listing's), then its
// subfolders in name order, each whole before the next. Hidden files and
// folders are left out, as the desktop hides them; a folder that cannot be
// read is passed over; a symbolic link to a folder is followed once, and
// never into a folder listed already, so a link loop ends.
//
// Names are held packed: a folder's path once, and per picture its name in
// UTF-8 and a 32-bit offset, about 40 bytes a picture for a camera's names.
// Positions run from 1 to count().
class SlideLibrary {
public:
    // At most this many pictures are listed (some 40 MB of names).
    static constexpr int kMostPictures = kMostLibraryPictures;

    SlideLibrary(const QString& folder, bool subfolders);
    // Stops the listing without waiting for it: a folder on a slow drive
    // never holds the window's thread.
    ~SlideLibrary();
    SlideLibrary(const SlideLibrary&) = delete;
    SlideLibrary& operator=(const SlideLibrary&) = delete;

    // No more news from the listing (what the destructor does, for a library
    // that decoding threads still hold).
    void stop();

    // Starts listing. `grew` is called on the listing's thread whenever the
    // list has grown or is complete; it must only hand the news on.
    void start(std::function<void()> grew);

    // Pictures known so far.
    int count() const;
    // No more will come.
    bool complete() const;
    // The picture at `position` (1..count()): its path within the folder
    // ("2019/june/a.jpg"), and its full path. Empty out of range.
    QString name(int position) const;
    QString path(int position) const;
    // Bytes held for the list.
    std::size_t bytesHeld() const;

    // What the listing's thread and the library share.
    struct State;

private:
    std::shared_ptr<State> m_state; // shared with the listing's thread
    bool m_subfolders = false;
};
