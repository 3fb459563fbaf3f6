#pragma once

#include "pictures/pictureloader.h"

// A metafile drawn at the screen's `dpi`: its size, and the picture for a
// request. Only the picture helper links these (and libwmf).
QSize MetafilePictureSize(const QString& fileName, double dpi);
LoadedPicture DecodeMetafile(const QString& fileName, const PictureRequest& request, double dpi);
