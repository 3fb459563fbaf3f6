#pragma once

#include "pictureloader.h"

#include <QString>

class PictureBox;

// Loads an image file into a picture box when its name ends in one of the
// picture extensions (the last three characters, lower-cased: bmp, ico, wmf,
// gif, jpg, cur); any other name, or an empty one, does nothing. `request`
// tells how much of a large picture can be seen. True when a picture was
// loaded; a file with a picture's name that cannot be read leaves the box
// without a picture.
bool ShowFileInPictureBox(const QString& fileName, PictureBox* pictureControl,
                          const PictureRequest& request = {});

// True for a name whose last three characters, lower-cased, are a picture
// extension.
bool HasPictureExtension(const QString& fileName);
