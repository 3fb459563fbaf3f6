// Tiled background: one tile per tick of TimerTile.
#include "frmscreensaver.h"

#include "picturebox.h"
#include "picturejob.h"
#include "picturelayout.h"
#include "pictureloader.h"
#include "rules.h"
#include "system.h"
#include "timer.h"

void frmScreenSaver::TimerTile_Timer()
{
    if (TileX == 0) {
        // The first tick asks for the picture, decoded off the window's
        // thread; the ticks until it is ready lay nothing.
        if (!m_tileAsked) {
            m_tileAsked = true;
            bmpBackground->setEnabled(true);
            // Straight from the file, with no test of its name. A tile starts
            // at (1, 1), so of a picture larger than the window only its
            // top-left corner can show: nothing more is decoded.
            PictureRequest request;
            request.visibleSize = QSize(ClientWidth, ClientHeight);
            const QString file = Config.BackgroundImageFileName;
            m_backgroundJob->start<LoadedPicture>(
                [file, request](const PictureJob::Cancelled& cancelled) {
                    return LoadPicture(file, request, &cancelled);
                },
                [this](LoadedPicture picture) {
                    m_tilePicture = std::make_shared<LoadedPicture>(std::move(picture));
                });
        }
        if (!m_tilePicture) {
            DoEvents();
            return;
        }
        TileX = 1;
        TileY = 1;
        if (m_tilePicture->isNull()) {
            // No picture to lay: the colour background instead, then the
            // foreground as after the last tile.
            TimerTile->setInterval(0);
            TimerTile->setEnabled(false);
            ApplyBackgroundColor();
            PrepareForeground();
            DoEvents();
            return;
        }
        bmpBackground->setPicture(*m_tilePicture);
        // The tiles lie on the window's design colour, which shows between them.
        SetBackColor(DesignBackColor());
    }

    // At the picture's own size; only its decoded part is painted.
    const LoadedPicture& picture = bmpBackground->Picture();
    PaintPicture(picture.image, TileX + picture.part.x(), TileY + picture.part.y(),
                 picture.part.size());

    // The step is the box's outer size, border included, so a strip of the
    // window's colour lies between the tiles.
    const TileStep next = NextTile(TileX, TileY, bmpBackground->width(), bmpBackground->height(),
                                   ClientWidth, ClientHeight);
    TileX = next.x;
    TileY = next.y;
    if (next.done) {
        TimerTile->setInterval(0);
        TimerTile->setEnabled(false);
        PrepareForeground();
    }
    DoEvents();
}
