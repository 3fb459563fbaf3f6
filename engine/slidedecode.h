#pragma once

// The slides of a monitor's show as its decoding thread works them out: the
// next slide decoded for the monitor, passing over files that are no
// picture, with its caption, its fill or its partner. Nothing here touches
// a widget; the stage on the window's thread shows what it gives.
#include "pictures/picture.h"
#include "pictures/picturejob.h"
#include "slideorder.h"

#include <QDateTime>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <utility>

class SlideLibrary;

// The slide that the next tick shows, worked out off the window's thread.
struct SlideAhead {
    int index = 0;           // its position in the list
    bool found = false;      // a picture to show (else nothing changes)
    bool shareHangs = false; // its share stopped answering: nothing was tried
    bool waiting = false;    // every picture known had its turn: the list must grow
    int passedOver = 0;      // files before it that were no picture
    QString path;
    QDateTime modified; // of the file decoded, to know it again
    qint64 bytes = -1;
    LoadedPicture picture;
    QRect place; // a stretched slide's place
    QStringList caption; // when and where, when asked for
    QImage fill;         // beside a whole slide, itself blurred, when asked for
    bool paired = false; // two photos side by side in `picture`
};

// What a slide is decoded for: the monitor and the client area, pixels.
struct SlideView {
    bool stretched = false;
    bool whole = false; // stretched, and shown whole

    int screenWidth = 0, screenHeight = 0;
    int clientWidth = 0, clientHeight = 0;
    double twipsPerPixel = 15;
    double mostScale = 2; // a whole slide's growth at most
    bool caption = false;
    bool captionFile = false;
    bool blurFill = false; // whole slides only
    bool pairs = false;    // fitted slides only
    int minRating = 0; // stars a photo needs
    double zoom = 1;   // a drifting slide is decoded this much larger than its place
};

// A monitor's order, shared with its decoding thread, which passes over
// files that are no picture without a round trip through the window's.
struct SharedOrder {
    SharedOrder(bool shuffle, int startAfter) : order(shuffle, startAfter) {}
    int next(const SlideLibrary& library);
    // A position looked at and not taken (a photo that pairs with none
    // before it) comes next.
    void giveBack(int position)
    {
        const std::lock_guard lock(mutex);
        givenBack = position;
    }
    std::mutex mutex;
    SlideOrder order;
    int givenBack = 0;
};

// The slide at `position`; the same file as the one shown (unchanged since)
// is not decoded again.
SlideAhead slideAt(int position, const QString& path, const SlideView& view, const SlideAhead& shown,
                   const PictureJob::Cancelled& cancelled);

// The first slide from `position` on that is a picture, passing over at most
// a round of the list; see SlideAhead for what else it can tell.
SlideAhead firstSlideFrom(int position, const std::shared_ptr<SlideLibrary>& library,
                          const std::shared_ptr<SharedOrder>& order, const SlideView& view,
                          const SlideAhead& shown, const PictureJob::Cancelled& cancelled);
