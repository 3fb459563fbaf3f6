#include "picturefile.h"

#include "picturebox.h"

#include <QImage>

bool HasPictureExtension(const QString& fileName)
{
    static const QStringList extensions = {"bmp", "ico", "wmf", "gif", "jpg", "cur"};
    return extensions.contains(fileName.right(3).toLower());
}

void ShowFileInPictureBox(const QString& fileName, PictureBox* pictureControl)
{
    if (fileName.isEmpty() || !pictureControl || !HasPictureExtension(fileName))
        return;
    pictureControl->setPicture(QImage(fileName));
}
