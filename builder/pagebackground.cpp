// The Background page (step 2): a plain colour, or an image centred on the
// colour or tiled, with the colour's swatch and the image's preview.
#include "frmwizard.h"

#include "commandbutton.h"
#include "frame.h"
#include "optionbutton.h"
#include "picturebox.h"
#include "previewloader.h"
#include "storekeys.h"
#include "uiservice.h"

// Builds the page's controls, then ticks the design choices, then connects the handlers. It sets
// no visibility itself; the click handlers below decide which controls show for each choice.
void frmWizard::CreateBackgroundPage()
{
    // This step's frame must exist by now: each control made here has it, or a frame inside it, as
    // parent.
    Frame* page = fraStep(2);

    ImageBackground = new ImageBox(page);
    ImageBackground->setObjectName(QStringLiteral("ImageBackground"));
    ImageBackground->setStretch(true);
    // Places are in twips, 1440 to the inch, given as left, top, width and height: this box is
    // about 1.7 by 2.1 inches.
    MoveTwips(ImageBackground, 120, 120, 2415, 3015);
    ImageBackground->setToolTip(QStringLiteral("This is the image you have selected"));

    Frame1 = new Frame(QStringLiteral("Background"), page);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    MoveTwips(Frame1, 2880, 1680, 1935, 1455);
    optBkgColor = new OptionButton(QStringLiteral("Just a Color"), Frame1);
    optBkgColor->setObjectName(QStringLiteral("optBkgColor"));
    MoveTwips(optBkgColor, 360, 360, 1455, 255);
    optBkgColor->setToolTip(QStringLiteral("Click here for just a colored background"));
    optBkgImage = new OptionButton(QStringLiteral("Image"), Frame1);
    optBkgImage->setObjectName(QStringLiteral("optBkgImage"));
    MoveTwips(optBkgImage, 360, 840, 1455, 255);
    optBkgImage->setToolTip(QStringLiteral("Click here if you want an image in the background"));

    // The centred and tiled options sit in a frame of their own, apart from the colour and image
    // pair, so one of each pair can be selected together. Hiding this frame hides both options
    // with it.
    FrameBackgroundImage = new Frame(QStringLiteral("Image"), page);
    FrameBackgroundImage->setObjectName(QStringLiteral("FrameBackgroundImage"));
    MoveTwips(FrameBackgroundImage, 5040, 2160, 1455, 975);
    optBkgCenteredImage = new OptionButton(QStringLiteral("Centered"), FrameBackgroundImage);
    optBkgCenteredImage->setObjectName(QStringLiteral("optBkgCenteredImage"));
    MoveTwips(optBkgCenteredImage, 240, 240, 1095, 255);
    optBkgCenteredImage->setToolTip(
        QStringLiteral("Click here to put your selected image in the center of the background"));
    optBkgTiledImage = new OptionButton(QStringLiteral("Tiled"), FrameBackgroundImage);
    optBkgTiledImage->setObjectName(QStringLiteral("optBkgTiledImage"));
    MoveTwips(optBkgTiledImage, 240, 480, 735, 375);
    optBkgTiledImage->setToolTip(QStringLiteral("Click here to tile your image in the background"));

    PictureBoxColor = new PictureBox(page);
    PictureBoxColor->setObjectName(QStringLiteral("PictureBoxColor"));
    MoveTwips(PictureBoxColor, 840, 3360, 975, 615);
    PictureBoxColor->setToolTip(QStringLiteral("This is the color you have selected"));

    cmdColor = new CommandButton(QStringLiteral("Choose &Color..."), page);
    cmdColor->setObjectName(QStringLiteral("cmdColor"));
    MoveTwips(cmdColor, 2880, 3600, 1695, 495);
    cmdColor->setToolTip(QStringLiteral("Press to choose a background color"));
    cmdBkgImage = new CommandButton(QStringLiteral("Choose &Image . . ."), page);
    cmdBkgImage->setObjectName(QStringLiteral("cmdBkgImage"));
    MoveTwips(cmdBkgImage, 5040, 3600, 1695, 495);
    cmdBkgImage->setToolTip(QStringLiteral("Press to select a background image"));

    // Design selections, made before the handlers are connected: they are
    // the page's state as built, not a user's choice.
    optBkgColor->setValue(true);
    optBkgCenteredImage->setValue(true);

    connect(optBkgColor, &OptionButton::Click, this, &frmWizard::OptBkgColor_Click);
    connect(optBkgImage, &OptionButton::Click, this, &frmWizard::OptBkgImage_Click);
    connect(optBkgCenteredImage, &OptionButton::Click, this, &frmWizard::optBkgCenteredImage_Click);
    connect(optBkgTiledImage, &OptionButton::Click, this, &frmWizard::optBkgTiledImage_Click);
    connect(cmdColor, &CommandButton::Click, this, &frmWizard::cmdColor_Click);
    connect(cmdBkgImage, &CommandButton::Click, this, &frmWizard::cmdBkgImage_Click);
}

bool frmWizard::LoadPreview(ImageBox* preview, const QString& fileName)
{
    return m_previews->load(preview, fileName);
}

QString frmWizard::PreviewFile(const ImageBox* preview) const { return m_previews->fileOf(preview); }

// The colour and its button come back here even if a tiled image had hidden them. The image's
// controls are only hidden: its picture and BackgroundName stay, so a return to the image option
// need not ask for a file again.
void frmWizard::OptBkgColor_Click()
{
    PictureBoxColor->show();
    cmdColor->show();
    cmdColor->setEnabled(true);
    cmdBkgImage->hide();
    cmdBkgImage->setEnabled(false);
    ImageBackground->hide();
    FrameBackgroundImage->hide();
}

// There are two ways in: with a picture already in the preview its file is loaded again, otherwise
// the user is asked for one. In both, the colour button follows the centred or tiled choice made
// earlier.
void frmWizard::OptBkgImage_Click()
{
    PictureBoxColor->show();
    const bool tiled = optBkgTiledImage->Value();
    cmdColor->setVisible(!tiled);
    cmdColor->setEnabled(!tiled);

    if (m_previews->holdsPicture(ImageBackground)) {
        cmdBkgImage->show();
        cmdBkgImage->setEnabled(true);
        // Loaded again: the file may have changed (or gone) since. An
        // unchanged file keeps the picture it gave.
        if (!LoadPreview(ImageBackground, BackgroundName)) {
            // The choose button is already showing, so another file can be picked after this
            // message. The preview and the placement frame are left as they were.
            m_ui.MsgBox(QStringLiteral("Unknown Image File Type"), QStringLiteral("Error"), this);
            return;
        }
        ImageBackground->show();
        FrameBackgroundImage->show();
        return;
    }

    PickAndTakeSteps pick = PickStepsFor(Picked::BackgroundImage);
    // The step holds a reference to the local pick it belongs to, so it must not be called after
    // this handler returns. It loads from BackgroundName and ignores its argument.
    pick.take = [this, &pick](const QString&) {
        // Shown before the load is tried, so the button is there even when the file is refused.
        cmdBkgImage->show();
        cmdBkgImage->setEnabled(true);
        if (!LoadPreview(ImageBackground, BackgroundName))
            return false;
        ImageBackground->show();
        FrameBackgroundImage->show();
        // Reached only once the picture has loaded: a refused file never changes the stored
        // folder. A failed write makes the whole step report false, though the picture is already
        // showing.
        return WriteFolderSetting(pick);
    };
    // Without a file the image option has nothing to show, so the page goes back to the state
    // OptBkgColor_Click sets, and the colour option is selected again.
    pick.nothingPicked = [this] {
        PictureBoxColor->show();
        cmdColor->show();
        cmdColor->setEnabled(true);
        cmdBkgImage->hide();
        cmdBkgImage->setEnabled(false);
        ImageBackground->hide();
        FrameBackgroundImage->hide();
        optBkgColor->setValue(true);
    };
    PickAndTake(pick);
}

// A centred image leaves the colour visible around it, so this undoes what optBkgTiledImage_Click
// hid and disabled.
void frmWizard::optBkgCenteredImage_Click()
{
    PictureBoxColor->show();
    cmdColor->show();
    cmdColor->setEnabled(true);
}

void frmWizard::optBkgTiledImage_Click()
{
    // A tiled image covers the screen: it has no colour.
    PictureBoxColor->hide();
    cmdColor->hide();
    cmdColor->setEnabled(false);
}

// The swatch itself holds the chosen colour: this handler writes no setting and no other copy of
// it.
void frmWizard::cmdColor_Click()
{
    CommonDialog1.CancelError = true;
    // Cancel or a failed dialog keeps the swatch as it is.
    if (CommonDialog1.ShowColor())
        PictureBoxColor->setBackColor(CommonDialog1.Color);
}

// Changes the image while the image option is in use. Unlike the first pick in OptBkgImage_Click,
// giving up here keeps the selected option and the controls as they are.
void frmWizard::cmdBkgImage_Click()
{
    PickAndTakeSteps pick = PickStepsFor(Picked::BackgroundImage);
    // Copied before the picking starts and captured by value, so nothingPicked can put back the
    // earlier name whatever BackgroundName holds by then.
    const QString noted = BackgroundName;
    pick.take = [this, &pick](const QString&) {
        // The order matters: the && skips the folder write when the picture cannot be loaded.
        return LoadPreview(ImageBackground, BackgroundName) && WriteFolderSetting(pick);
    };
    pick.nothingPicked = [this, noted] { BackgroundName = noted; };
    PickAndTake(pick);
}
