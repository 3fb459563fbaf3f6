// Tiled background: one tile per tick of TimerTile.
#include "frmscreensaver.h"

#include "picturebox.h"
#include "picturelayout.h"
#include "pictureloader.h"
#include "system.h"
#include "timer.h"

void frmScreenSaver::TimerTile_Timer()
{
    if (TileX == 0) {
        TileX = 1;
        TileY = 1;
        bmpBackground->setEnabled(true);
        // Straight from the file, with no test of its name. A tile starts at
        // (1, 1), so of a picture larger than the window only its top-left
        // corner can show: nothing more is decoded.
        PictureRequest request;
        request.visibleSize = QSize(ClientWidth, ClientHeight);
        const LoadedPicture picture = LoadPicture(Config.BackgroundImageFileName, request);
        if (picture.isNull()) {
            // No picture to lay: the colour background instead, then the
            // foreground as after the last tile.
            TimerTile->setInterval(0);
            TimerTile->setEnabled(false);
            ApplyBackgroundColor();
            PrepareForeground();
            DoEvents();
            return;
        }
        bmpBackground->setPicture(picture);
    }

    // At the picture's own size; only its decoded part is painted.
    const LoadedPicture& picture = bmpBackground->Picture();
    PaintPicture(picture.image, TileX + picture.part.x(), TileY + picture.part.y(),
                 picture.part.size());

    // The step is the box's outer size, border included, so a strip of the
    // window's colour lies between the tiles. In 32 bits, then held to 16: a
    // box as wide as the 16-bit range ends the row like any other.
    TileX = saturate16(TileX + bmpBackground->width());
    if (TileX > ClientWidth) {
        TileX = 1;
        TileY = saturate16(TileY + bmpBackground->height());
    }
    if (TileY > ClientHeight) {
        TimerTile->setInterval(0);
        TimerTile->setEnabled(false);
        PrepareForeground();
    }
    DoEvents();
}
