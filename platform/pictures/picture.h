#pragma once

// A picture request, its result, and every bound on reading a picture, in
// one place for the loader (pictureloader.h), its helper process
// (decoder/) and their callers.
//
// Where a picture is decoded:
// - In the program, on the worker thread that asked (PictureJob): a picture
//   the toolkit reads (bmp, gif, jpg, ico, cur, png; webp and tif through its
//   image-format plugins)
//   whose header declares at most kInProcessPixels, and for a progressive
//   JPEG at most kInProcessProgressivePixels, so that the reader's own memory
//   stays well under kMaxDecodedMegabytes. Ordinary photographs go here:
//   starting a process for each slide tripled a slide's processor time.
// - In the helper process lumifram-picture, beside the program: every
//   metafile, every HEIF and AVIF photo (through libheif, which only the
//   helper links), and every picture beyond those sizes or whose header the
//   toolkit cannot read. The helper runs under kHelperDataLimitBytes of memory and
//   kHelperCpuSeconds of processor time; it is killed at kMetafileLimitMs
//   for a metafile and kRasterLimitMs for another picture, or as soon as the
//   picture is no longer wanted.
// Either way a picture beyond kMaxPictureSide, kMaxPicturePixels or
// kMaxDecodedMegabytes counts as no picture, and so does one that takes too
// long.

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstddef>
#include <cstdint>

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
inline constexpr int kMaxPictureSide = 32767;
// Nor is a picture whose header declares more pixels than this decoded (a
// 24-megapixel photo is well inside; a 50000x50000 header is not).
inline constexpr qint64 kMaxPicturePixels = 200LL * 1000 * 1000;
// Metafiles are drawn, not decoded: a larger one is scaled down to this many
// pixels instead of being refused. libwmf walks every pixel of a shape even
// where it is cut off, so this also bounds the time one takes to draw.
inline constexpr qint64 kMaxMetafilePixels = 16LL * 1024 * 1024;
// No single decoded image may take more than this many megabytes.
inline constexpr int kMaxDecodedMegabytes = 128;

// Decoded in the program up to these pixels: a baseline JPEG is read a few
// rows at a time; a progressive one holds about three bytes a pixel; the
// other readers hold the whole picture, four bytes a pixel (and so stop at
// kMaxDecodedMegabytes).
inline constexpr qint64 kInProcessPixels = 32LL * 1000 * 1000;
inline constexpr qint64 kInProcessProgressivePixels = 12LL * 1000 * 1000;

// The longest a picture may take in the helper, in milliseconds: a drawing
// is given up sooner than a photo, which can be a 100-megapixel one on a
// slow machine. A metafile's own drawing stops at the same limit.
inline constexpr int kMetafileLimitMs = 5000;
inline constexpr int kRasterLimitMs = 20000;

// The helper's memory, past what any picture the loader accepts needs (a
// 128 MB image and the reader's own buffers): a hostile file gets a failed
// allocation instead. Its processor time, in seconds: the loader kills it
// long before, unless the loader died.
inline constexpr std::uint64_t kHelperDataLimitBytes = std::uint64_t(448) * 1024 * 1024;
inline constexpr int kHelperCpuSeconds = 60;
// libwmf's own allocations while drawing one metafile.
inline constexpr std::size_t kMetafileMemoryBytes = std::size_t(256) * 1024 * 1024;
