#pragma once

#include "pictures/pictureloader.h"

// HEIF and AVIF pictures (the photos of today's phones), through libheif.
// Linked into the picture helper alone: the programs never decode these
// themselves, and never load libheif.

// Whether the file is a HEIF or AVIF picture libheif can read, by content.
bool IsHeifFile(const QString& fileName);
// The picture's size as shown (rotations and mirrors of the file applied);
// invalid when it cannot be read or lies beyond the limits of picture.h.
QSize HeifPictureSize(const QString& fileName);
LoadedPicture DecodeHeif(const QString& fileName, const PictureRequest& request);
