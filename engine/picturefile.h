#pragma once

#include <QString>

class PictureBox;

// Loads an image file into a picture box when its name ends in one of the
// picture extensions (the last three characters, lower-cased: bmp, ico, wmf,
// gif, jpg, cur); any other name, or an empty one, does nothing.
void ShowFileInPictureBox(const QString& fileName, PictureBox* pictureControl);

// True for a name whose last three characters, lower-cased, are a picture
// extension.
bool HasPictureExtension(const QString& fileName);
