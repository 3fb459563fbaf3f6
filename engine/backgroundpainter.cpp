#include "backgroundpainter.h"

#include "files/mediakinds.h"
#include "files/system.h"
#include "partcontext.h"
#include "picturelayout.h"
#include "pictures/picturebox.h"
#include "pictures/picturejob.h"
#include "pictures/pictureloader.h"
#include "rules.h"
#include "screensaverconfig.h"
#include "storecolor.h"
#include "timer.h"
#include "twips.h"


BackgroundPainter::BackgroundPainter(PartContext& context)
    : QObject(&context.Host()), m_context(context)
{
    bmpBackground = new PictureBox(&context.Host());
    bmpBackground->setObjectName(QStringLiteral("bmpBackground"));
    // Its design place and size, in twips, until a picture sizes it.
    MoveTwips(bmpBackground, 2400, 1560, 6375, 3015);
    bmpBackground->setAutoSize(true);
    bmpBackground->setBorderStyle(1);
    // A floating picture's trail is painted on the window's surface, and
    // must show over a centred background picture too.
    context.ShowSurfaceOver(bmpBackground);
    bmpBackground->hide();
    context.WatchControl(bmpBackground, PartContext::ControlInput::Clicks);

    TimerTile = new Timer(this, 0, false);
    TimerTile->setObjectName(QStringLiteral("TimerTile"));
    connect(TimerTile, &Timer::fired, this, &BackgroundPainter::TimerTile_Timer);
    m_job = new PictureJob(this);
}

void BackgroundPainter::Start(std::function<void()> ready)
{
    m_ready = std::move(ready);
    bmpBackground->setAutoSize(true);
    const ScreenSaverConfig& config = m_context.Choices();
    if (config.Background != BackgroundKind::Image) {
        ApplyBackgroundColor();
        m_ready();
    } else if (config.BackgroundImage != BackgroundLayout::Centered) {
        // The foreground starts after the last tile.
        TimerTile->setEnabled(true);
        TimerTile->setInterval(10);
    } else {
        StartCentred();
        m_ready();
    }
}

void BackgroundPainter::StartCentred()
{
    ApplyBackgroundColor();
    // Centred on the whole screen, not the client area; a picture larger
    // than the screen is cut equally on both sides.
    const QSize screen = m_context.ScreenSize();
    auto centre = [this, screen] {
        bmpBackground->move(CentredPosition(bmpBackground->size(), screen.width(), screen.height()));
    };
    const QString& file = m_context.Choices().BackgroundImageFileName;
    if (file.isEmpty() || !IsPictureFileName(file)) {
        // Nothing to load: the empty box shows at its design size.
        bmpBackground->show();
        centre();
        return;
    }
    // Decoded off the window's thread; the box shows with its picture. Of a
    // picture larger than the screen only the middle shows (and is decoded);
    // the margin covers the halves the centring rounds.
    PictureRequest request;
    request.visibleSize = screen + QSize(4, 4);
    request.centred = true;
    m_job->start<LoadedPicture>(
        [file, request](const PictureJob::Cancelled& cancelled) {
            return LoadPicture(file, request, &cancelled);
        },
        [this, centre](LoadedPicture picture) {
            // A picture's name but no picture: the colour alone.
            if (picture.isNull())
                return;
            bmpBackground->setPicture(picture);
            centre();
            bmpBackground->show();
        });
}

void BackgroundPainter::Stop()
{
    TimerTile->setEnabled(false);
    m_job->cancel();
}

void BackgroundPainter::HidePicture() { bmpBackground->hide(); }

bool BackgroundPainter::PicturesPending() const { return m_job->isBusy(); }

void BackgroundPainter::AskForTile()
{
    m_tileAsked = true;
    bmpBackground->setEnabled(true);
    // Straight from the file, with no test of its name. A tile starts at
    // (1, 1), so of a picture larger than the window only its top-left corner
    // can show: nothing more is decoded.
    PictureRequest request;
    request.visibleSize = m_context.ClientSize();
    const QString file = m_context.Choices().BackgroundImageFileName;
    m_job->start<LoadedPicture>(
        [file, request](const PictureJob::Cancelled& cancelled) {
            return LoadPicture(file, request, &cancelled);
        },
        [this](LoadedPicture picture) {
            m_tilePicture = std::make_shared<LoadedPicture>(std::move(picture));
        });
}

void BackgroundPainter::ApplyBackgroundColor()
{
    m_context.SetBackColor(ColorFromStoreValue(m_context.Choices().BackgroundColor));
}

void BackgroundPainter::TimerTile_Timer()
{
    if (TileX == 0) {
        // The first tick asks for the picture, decoded off the window's
        // thread; the ticks until it is ready lay nothing.
        if (!m_tileAsked)
            AskForTile();
        if (!m_tilePicture) {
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
            m_ready();
            return;
        }
        bmpBackground->setPicture(*m_tilePicture);
        // The tiles lie on the window's design colour, which shows between them.
        m_context.SetBackColor(m_context.DesignBackColor());
    }

    // At the picture's own size; only its decoded part is painted.
    const LoadedPicture& picture = bmpBackground->Picture();
    m_context.PaintPicture(picture.image, TileX + picture.part.x(), TileY + picture.part.y(),
                           picture.part.size());

    // The step is the box's outer size, border included, so a strip of the
    // window's colour lies between the tiles.
    const QSize client = m_context.ClientSize();
    const TileStep next = NextTile(TileX, TileY, bmpBackground->width(), bmpBackground->height(),
                                   client.width(), client.height());
    TileX = next.x;
    TileY = next.y;
    if (next.done) {
        TimerTile->setInterval(0);
        TimerTile->setEnabled(false);
        m_ready();
    }
}
