#pragma once

#include "pictures/picture.h"

#include <QString>

#include <atomic>

// Reading pictures within the bounds of picture.h, in the program or in the
// helper process as it says. Setting `cancelled` stops a helper at once, and
// the picture then counts as no picture. These calls wait for the decode:
// call them off the window's thread (see PictureJob), or where a wait is
// harmless.

// The picture's own size as shown, from its header alone; invalid when the
// file is no picture that can be read (bmp, gif, jpg, ico, cur by content,
// Windows metafiles through libwmf).
QSize PictureSize(const QString& fileName, const std::atomic_bool* cancelled = nullptr);

// Loads a picture: bmp, gif (its first frame), jpg, ico and cur through the
// toolkit's readers, wmf through libwmf; the kind is told by the content, not
// the name. A JPEG's orientation tag is applied. Null when the file cannot be
// read as a picture, is beyond the bounds of picture.h, or takes too long;
// never throws.
LoadedPicture LoadPicture(const QString& fileName, const PictureRequest& request = {},
                          const std::atomic_bool* cancelled = nullptr);
