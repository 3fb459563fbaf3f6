#pragma once

#include "pictures/pictureloader.h"

// Decodes a raster picture in the calling process, with no bound on time or
// memory beyond the readers' own and those of picture.h: the helper process
// calls these for the pictures it takes, and pictureloader.cpp for those it
// decodes itself (picture.h says which).
QSize DecodePictureSize(const QString& fileName);
LoadedPicture DecodePicture(const QString& fileName, const PictureRequest& request);

// What every decoder shares. The part of a picture of `shown` size that
// `request` can see at own size.
QRect visiblePart(const QSize& shown, const PictureRequest& request);
// A header's size within the limits of picture.h.
bool declaredSizeAcceptable(const QSize& size);
// The pixels painting is fastest from: opaque pictures without an alpha
// channel, the others premultiplied. Indexed pictures (GIF, most icons) would
// otherwise be converted again at every paint.
QImage paintable(QImage image);
