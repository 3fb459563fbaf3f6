#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <atomic>

class QPainter;

// A picture read from a file. `size` is the picture's own size in pixels as it
// is shown, a photo's orientation tag already applied. Only what can be seen
// need be decoded: `image` holds the pixels of `part`, a rectangle in the
// picture's own pixels, at that rectangle's size or, for a picture decoded to
// be stretched, at the size it is shown.
struct LoadedPicture {
    QSize size;
    QRect part;
    QImage image;

    bool isNull() const { return image.isNull(); }
    // A picture held whole in `image`.
    static LoadedPicture fromImage(const QImage& image);
    // Draws the picture into `target`, the rectangle the whole picture covers
    // (its own size, or the size it is stretched to).
    void draw(QPainter& painter, const QRect& target) const;
    // Where `image` lands when the whole picture covers `target`.
    QRect partIn(const QRect& target) const;
};

// How a picture is to be shown, so that no more of it is decoded than is seen.
struct PictureRequest {
    // Stretched to this size: the whole picture is decoded at this size.
    QSize scaledSize;
    // At its own size, at most this much of it is seen at once (about the
    // screen's size); a larger picture is decoded only that far. Empty: all.
    QSize visibleSize;
    // Which part of a larger picture is seen: its middle (a centred picture)
    // or its top-left corner (a picture placed from there).
    bool centred = false;
};

// Pictures wider or taller than this are refused: positions are 16-bit.
constexpr int kMaxPictureSide = 32767;
// Nor is a picture whose header declares more pixels than this decoded (a
// 24-megapixel photo is well inside; a 50000x50000 header is not).
constexpr qint64 kMaxPicturePixels = 200LL * 1000 * 1000;
// Metafiles are drawn, not decoded: a larger one is scaled down to this many
// pixels instead of being refused. libwmf walks every pixel of a shape even
// where it is cut off, so this also bounds the time one takes to draw.
constexpr qint64 kMaxMetafilePixels = 16LL * 1024 * 1024;
// No single decoded image may take more than this many megabytes.
constexpr int kMaxDecodedMegabytes = 128;

// Every picture is decoded in a helper process (lumifram-picture, beside the
// program), so that no file can take this process's memory or hold it: the
// helper is killed past a time limit (5 s for a metafile, 20 s for other
// pictures), or as soon as `cancelled` is set, and the picture then counts as
// no picture. These calls wait for the helper: call them off the window's
// thread (see PictureJob), or where a wait is harmless.

// The picture's own size as shown, from its header alone; invalid when the
// file is no picture that can be read (bmp, gif, jpg, ico, cur by content,
// Windows metafiles through libwmf).
QSize PictureSize(const QString& fileName, const std::atomic_bool* cancelled = nullptr);

// Loads a picture: bmp, gif (its first frame), jpg, ico and cur through the
// toolkit's readers, wmf through libwmf; the kind is told by the content, not
// the name. A JPEG's orientation tag is applied. Null when the file cannot be
// read as a picture, is too large by the limits above, or takes too long;
// never throws.
LoadedPicture LoadPicture(const QString& fileName, const PictureRequest& request = {},
                          const std::atomic_bool* cancelled = nullptr);
