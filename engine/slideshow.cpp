// The slide show of a folder's pictures.
#include "frmscreensaver.h"

#include "picturebox.h"
#include "picturefile.h"
#include "picturelayout.h"
#include "pictureloader.h"
#include "system.h"
#include "timer.h"
#include "twips.h"

#include <QDir>

#include <limits>

namespace {

// At its own size, centred in the client area, in bmpFloat. False when the
// file is no picture; then nothing on the screen changes.
bool showAtOwnSize(frmScreenSaver& form, const QString& path)
{
    // Of a picture larger than the window only the middle shows.
    PictureRequest request;
    request.visibleSize = QSize(form.ClientWidth + 4, form.ClientHeight + 4);
    request.centred = true;
    const LoadedPicture picture = LoadPicture(path, request);
    if (picture.isNull())
        return false;
    form.ImageStretchSlide->hide();
    form.bmpFloat->show();
    form.bmpFloat->setPicture(picture); // the box takes the picture's size
    form.bmpFloat->move(CentredPosition(form.bmpFloat->size(), form.ClientWidth, form.ClientHeight));
    form.bmpFloat->setEnabled(false);
    return true;
}

// Stretched to the screen by the landscape/portrait rule, in ImageStretchSlide.
bool showStretched(frmScreenSaver& form, const QString& path)
{
    form.bmpFloat->hide();
    // The header alone gives the proportions; the picture is then decoded once,
    // straight at the size it is shown.
    const QSize size = PictureSize(path);
    if (size.isEmpty())
        return false;
    const QRect place = StretchedSlideRect(size, form.ScreenWidthPx, form.ScreenHeightPx,
                                           twips::perPixel(&form));
    LoadedPicture picture;
    if (!place.isEmpty()) {
        PictureRequest request;
        request.scaledSize = place.size();
        picture = LoadPicture(path, request);
        if (picture.isNull())
            return false;
    }
    // A picture so thin that its stretched side rounds to no pixel at all
    // shows as nothing.
    form.ImageStretchSlide->hide();
    form.ImageStretchSlide->setGeometry(place);
    form.ImageStretchSlide->show();
    if (picture.isNull())
        form.ImageStretchSlide->clearPicture();
    else
        form.ImageStretchSlide->setPicture(picture);
    form.bmpBackground->hide();
    return true;
}

} // namespace

void frmScreenSaver::PrepareSlideshow()
{
    // Built once per run: names only, at positions 1..SlideCount (0 unused),
    // in the listing's (name) order. The positions are 16-bit.
    SlideFiles = QStringList{QString()};
    for (const QString& name : ListFiles(Config.ForegroundImageFileName)) {
        if (SlideFiles.size() > std::numeric_limits<int16_t>::max())
            break;
        if (HasPictureExtension(name))
            SlideFiles.append(name);
    }
    SlideCount = int16_t(SlideFiles.size() - 1);
    TimerSlides->setInterval(SlideIntervalMs(Config.SlideShowSeconds));
}

void frmScreenSaver::TimerSlides_Timer()
{
    const bool stretched = Config.SlideShowFit == QLatin1String("True");
    // A file that cannot be read as a picture is passed over for the next one,
    // once round the list at most; with no picture at all in the folder there
    // is nothing to show.
    for (int tries = 0; tries < SlideCount; ++tries) {
        SlideIndex = SlideIndex >= SlideCount ? int16_t(1) : int16_t(SlideIndex + 1);
        const QString path = QDir(Config.ForegroundImageFileName).filePath(SlideFiles.value(SlideIndex));
        if (stretched ? showStretched(*this, path) : showAtOwnSize(*this, path))
            break;
    }
    DoEvents();
}
