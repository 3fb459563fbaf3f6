#pragma once

#include "pictureloader.h"

// Decodes in the calling process, with no bound on time or memory beyond the
// readers' own and those of picture.h: the helper process calls these for
// the pictures it takes, and pictureloader.cpp for those it decodes itself
// (picture.h says which). `dpi` is the screen's, at which a metafile is
// drawn.
QSize DecodePictureSize(const QString& fileName, bool metafile, double dpi);
LoadedPicture DecodePicture(const QString& fileName, const PictureRequest& request, bool metafile,
                            double dpi);
