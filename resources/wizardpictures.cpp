#include "wizardpictures.h"

#include <QImageReader>
#include <QString>

// The pictures live in a static library: register them before the first use.
// (Outside any namespace: the macro declares the registering function.)
static void registerPictures()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    Q_UNUSED(registered);
}

// Read as the PNG files they are. Left to guess, the toolkit first asks every
// image plug-in whether it reads the file, which loads all of them and their
// libraries (TIFF, WebP, MNG, ...) into a builder that has only just started.
static QImage readPicture(const char* name)
{
    QImageReader reader(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(name)), "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QImage WizardPicture(WizardPictureId id)
{
    registerPictures();
    const char* name = "";
    switch (id) {
    case WizardPictureId::Introduction: name = "introduction"; break;
    case WizardPictureId::Password: name = "password"; break;
    case WizardPictureId::Effects: name = "effects"; break;
    case WizardPictureId::Sound: name = "sound"; break;
    case WizardPictureId::Finished: name = "finished"; break;
    case WizardPictureId::WindowIcon: name = "lumiframe"; break;
    case WizardPictureId::AboutIcon: name = "about"; break;
    case WizardPictureId::Confirmation: name = "confirmation"; break;
    }
    QImage picture = readPicture(name);
    // The About box holds a picture of 32 x 31 pixels: the program's 32-pixel
    // icon, a row shorter.
    if (id == WizardPictureId::AboutIcon && !picture.isNull())
        picture = picture.scaled(32, 31, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}
