/*
 * Decides by a file's name whether it is a picture, and loads such a file into a picture box.
 */
#include "picturefile.h"

#include "picturebox.h"

#include <QStringList>

bool HasPictureExtension(const QString& fileName)
{
    static const QStringList extensions = {"bmp", "ico", "wmf", "gif", "jpg", "cur"};
    return extensions.contains(fileName.right(3).toLower());
}

bool ShowFileInPictureBox(const QString& fileName, PictureBox* pictureControl,
                          const PictureRequest& request)
{
    if (fileName.isEmpty() || !pictureControl || !HasPictureExtension(fileName))
        return false;
    // A refused name has returned by now with the box untouched; from here on the box changes,
    // even when loading fails.
    const LoadedPicture picture = LoadPicture(fileName, request);
    if (picture.isNull())
        pictureControl->clearPicture();
    else
        pictureControl->setPicture(picture);
    return !picture.isNull();
}
