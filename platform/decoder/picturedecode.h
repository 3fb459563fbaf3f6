#pragma once

#include "pictureloader.h"

// Decodes in this process, with no bound on time or memory beyond the
// readers' own: only the picture helper calls these (pictureloader.cpp runs
// the helper). `dpi` is the screen's, at which a metafile is drawn.
QSize DecodePictureSize(const QString& fileName, bool metafile, double dpi);
LoadedPicture DecodePicture(const QString& fileName, const PictureRequest& request, bool metafile,
                            double dpi);
