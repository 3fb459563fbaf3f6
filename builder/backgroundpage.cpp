/*
 * Builds the controls for choosing a background, keeps what is visible in step with the choice,
 * and carries that choice to and from the stored settings. Restore fills the controls from stored
 * text and AddWrites turns them back into writes; between the two, the click handlers show, hide
 * and load. The chosen colour lives in the swatch itself, while the image's file name lives in
 * m_backgroundName, which is handed to the file picker and read again by LoadPreview. Hiding the
 * preview does not clear it, so a picture can still be there when the user comes back from the
 * plain colour.
 */
#include "backgroundpage.h"

#include "controls/commandbutton.h"
#include "controls/controls.h"
#include "controls/optionbutton.h"
#include "filepicker.h"
#include "pictures/picturebox.h"
#include "previewloader.h"
#include "restoring.h"
#include "storecolor.h"
#include "storedchoices.h"
#include "twips.h"
#include "uiservice.h"

// Gives no colour for text that does not restore to a number, or for a number that needs more than
// 24 bits. So 255 passes and is pure red, while -1 and 16777216 are refused.
std::optional<QColor> BackgroundPage::StoredColor(const QString& text)
{
    const auto value = stored::BackgroundColor.restore(text);
    if (!value || *value < 0 || *value > 0xFFFFFF)
        return std::nullopt;
    return ColorFromStoreValue(int32_t(*value));
}

// The Qt parents own the controls, so nothing here is deleted by hand. The two option pairs sit in
// separate frames and each holds its own selection; AddWrites reads the layout pair only when the
// image option is selected.
BackgroundPage::BackgroundPage(UiService& ui, FilePicker& picker, PreviewLoader& previews, QWidget* parent)
    : Frame(parent), m_ui(ui), m_picker(picker), m_previews(previews)
{
    ImageBackground = new ImageBox(this);
    ImageBackground->setObjectName(QStringLiteral("ImageBackground"));
    ImageBackground->setStretch(true);
    ImageBackground->setKeepAspect(true);
    MoveTwips(ImageBackground, 120, 120, 2415, 3015);
    ImageBackground->setToolTip(QStringLiteral("This is the image you have selected"));

    Frame1 = new Frame(QStringLiteral("Background"), this);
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

    FrameBackgroundImage = new Frame(QStringLiteral("Image"), this);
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

    PictureBoxColor = new PictureBox(this);
    PictureBoxColor->setObjectName(QStringLiteral("PictureBoxColor"));
    MoveTwips(PictureBoxColor, 840, 3360, 975, 615);
    PictureBoxColor->setToolTip(QStringLiteral("This is the color you have selected"));

    cmdColor = new CommandButton(QStringLiteral("Choose &Color..."), this);
    cmdColor->setObjectName(QStringLiteral("cmdColor"));
    MoveTwips(cmdColor, 2880, 3600, 1695, 495);
    cmdColor->setToolTip(QStringLiteral("Press to choose a background color"));
    cmdBkgImage = new CommandButton(QStringLiteral("Choose &Image . . ."), this);
    cmdBkgImage->setObjectName(QStringLiteral("cmdBkgImage"));
    MoveTwips(cmdBkgImage, 5040, 3600, 1695, 495);
    cmdBkgImage->setToolTip(QStringLiteral("Press to select a background image"));

    // Design selections, made before the handlers are connected: they are
    // the page's state as built, not a user's choice.
    optBkgColor->setValue(true);
    optBkgCenteredImage->setValue(true);

    connect(optBkgColor, &OptionButton::Click, this, &BackgroundPage::OptBkgColor_Click);
    connect(optBkgImage, &OptionButton::Click, this, &BackgroundPage::OptBkgImage_Click);
    connect(optBkgCenteredImage, &OptionButton::Click, this, &BackgroundPage::optBkgCenteredImage_Click);
    connect(optBkgTiledImage, &OptionButton::Click, this, &BackgroundPage::optBkgTiledImage_Click);
    connect(cmdColor, &CommandButton::Click, this, &BackgroundPage::cmdColor_Click);
    connect(cmdBkgImage, &CommandButton::Click, this, &BackgroundPage::cmdBkgImage_Click);
}

// Touches neither the colour option nor the colour button, so it relies on the constructor having
// selected the plain colour.
void BackgroundPage::SetFirstRunDefaults()
{
    PictureBoxColor->setBackColor(Qt::black);
    ImageBackground->hide();
    cmdBkgImage->hide();
    cmdBkgImage->setEnabled(false);
    FrameBackgroundImage->hide();
    optBkgCenteredImage->setValue(true);
}

void BackgroundPage::Restore(Restoring& restoring)
{
    // Text that gives no colour leaves the swatch as it was; the result tells the caller whether
    // the swatch was set.
    auto restoreColor = [this](const QString& text) {
        const auto color = StoredColor(text);
        if (color)
            PictureBoxColor->setBackColor(*color);
        return color.has_value();
    };
    if (stored::Background.restoresColorOnly(restoring.Text(stored::Background))) {
        FrameBackgroundImage->hide();
        restoring.Restored(restoreColor(restoring.Text(stored::BackgroundColor)));
        Reselect(optBkgColor);
        return;
    }
    // AddWrites records no colour for a tiled image, so the colour may be absent here. The "0"
    // passed along is black when read as a colour.
    restoring.Restored(restoreColor(restoring.Text(stored::BackgroundColor, QStringLiteral("0"))));
    // Recorded before the file is tested, so BackgroundName() still gives the stored name when the
    // file has gone and the page falls back to the colour.
    m_backgroundName = stored::BackgroundImageFileName.read(restoring.Text(stored::BackgroundImageFileName));
    if (!restoring.Restored(Restoring::TestFile(m_backgroundName))) {
        // Gone since: quietly the colour alone.
        Reselect(optBkgColor);
        return;
    }
    // The picture's header is read now and its pixels once the window is
    // open: a large photo would hold the window back.
    restoring.Restored(m_previews.loadLater(ImageBackground, m_backgroundName));
    Reselect(optBkgImage);
    // Whatever does not read as Centered selects Tiled.
    if (stored::BackgroundImage.read(restoring.Text(stored::BackgroundImage)) == BackgroundLayout::Centered)
        optBkgCenteredImage->setValue(true);
    else
        optBkgTiledImage->setValue(true);
}

void BackgroundPage::ShowColor(const QColor& color) { PictureBoxColor->setBackColor(color); }

// Adds writes just for the values the current choice uses. A plain colour leaves the image's name
// and layout out, and a tiled image leaves the colour out.
void BackgroundPage::AddWrites(StoreWrites& writes) const
{
    const int32_t color = StoreValueFromColor(PictureBoxColor->BackColor());
    if (optBkgColor->Value()) {
        AddChoice(writes, stored::Background, BackgroundKind::Color);
        AddChoice(writes, stored::BackgroundColor, color);
    } else if (optBkgImage->Value()) {
        AddChoice(writes, stored::Background, BackgroundKind::Image);
        AddChoice(writes, stored::BackgroundImageFileName, m_backgroundName);
        if (optBkgCenteredImage->Value()) {
            AddChoice(writes, stored::BackgroundImage, BackgroundLayout::Centered);
            // It fills the screen around the centred picture.
            AddChoice(writes, stored::BackgroundColor, color);
        } else {
            AddChoice(writes, stored::BackgroundImage, BackgroundLayout::Tiled);
        }
    }
}

// Loads at once and reports whether it worked, unlike Restore, which defers the pixels.
bool BackgroundPage::LoadPreview(const QString& fileName) { return m_previews.load(ImageBackground, fileName); }

// Hides the image's controls but keeps both the preview's picture and m_backgroundName, so a later
// click on the image option can load the same file without opening the chooser.
void BackgroundPage::ShowColorOnly()
{
    PictureBoxColor->show();
    cmdColor->show();
    cmdColor->setEnabled(true);
    cmdBkgImage->hide();
    cmdBkgImage->setEnabled(false);
    ImageBackground->hide();
    FrameBackgroundImage->hide();
}

void BackgroundPage::OptBkgColor_Click() { ShowColorOnly(); }

// With a picture already in the preview, this reloads it from the recorded name. With none, it
// opens the chooser straight away, and leaving that without a file goes back to the plain colour.
void BackgroundPage::OptBkgImage_Click()
{
    PictureBoxColor->show();
    const bool tiled = optBkgTiledImage->Value();
    // A colour can be chosen only around a centred image, so the button follows the layout.
    cmdColor->setVisible(!tiled);
    cmdColor->setEnabled(!tiled);

    if (m_previews.holdsPicture(ImageBackground)) {
        // Shown before the load, so that a file that fails to load still leaves the user a way to
        // pick another.
        cmdBkgImage->show();
        cmdBkgImage->setEnabled(true);
        // Loaded again: the file may have changed (or gone) since. An
        // unchanged file keeps the picture it gave.
        if (!LoadPreview(m_backgroundName)) {
            m_ui.MsgBox(QStringLiteral("Unknown Image File Type"), QStringLiteral("Error"), window());
            return;
        }
        ImageBackground->show();
        FrameBackgroundImage->show();
        return;
    }

    // The take step below captures this local by reference, so it may run only while this function
    // is still active; PickAndTake must not keep it for later.
    FilePicker::Steps pick =
        FilePicker::StepsFor(FilePicker::Picked::BackgroundImage, m_backgroundName, m_backgroundDir);
    // The argument is ignored and m_backgroundName is loaded instead, so the picked name must be
    // recorded there before this step runs.
    pick.take = [this, &pick](const QString&) {
        cmdBkgImage->show();
        cmdBkgImage->setEnabled(true);
        if (!LoadPreview(m_backgroundName))
            return false;
        ImageBackground->show();
        FrameBackgroundImage->show();
        // The result of writing the folder becomes the result of the whole step. A false here
        // counts like a refused image, although the preview is already showing.
        return FilePicker::WriteFolderSetting(pick);
    };
    // Selecting the colour option as well as hiding the image controls keeps AddWrites from
    // recording an image that was never picked.
    pick.nothingPicked = [this] {
        ShowColorOnly();
        optBkgColor->setValue(true);
    };
    m_picker.PickAndTake(pick);
}

// Undoes what the tiled handler hides; the colour itself was kept in the swatch meanwhile.
void BackgroundPage::optBkgCenteredImage_Click()
{
    PictureBoxColor->show();
    cmdColor->show();
    cmdColor->setEnabled(true);
}

void BackgroundPage::optBkgTiledImage_Click()
{
    // A tiled image covers the screen: it has no colour.
    PictureBoxColor->hide();
    cmdColor->hide();
    cmdColor->setEnabled(false);
}

// The swatch is the only place the chosen colour is kept: AddWrites reads it back from there.
void BackgroundPage::cmdColor_Click()
{
    // Cancel or a failed dialog keeps the swatch as it is.
    if (const auto color = m_picker.ChooseColor())
        PictureBoxColor->setBackColor(*color);
}

void BackgroundPage::cmdBkgImage_Click()
{
    FilePicker::Steps pick =
        FilePicker::StepsFor(FilePicker::Picked::BackgroundImage, m_backgroundName, m_backgroundDir);
    // Copied before the chooser opens, because picking can overwrite m_backgroundName. If "a.bmp"
    // was recorded and the user cancels, nothingPicked puts "a.bmp" back.
    const QString noted = m_backgroundName;
    pick.take = [this, &pick](const QString&) {
        if (!LoadPreview(m_backgroundName))
            return false;
        // Shown even when an earlier pick was refused and nothing showed.
        ImageBackground->show();
        FrameBackgroundImage->show();
        return FilePicker::WriteFolderSetting(pick);
    };
    // The image option stays selected here, unlike a cancelled pick in OptBkgImage_Click. The copy
    // is captured by value, so this step does not depend on the local.
    pick.nothingPicked = [this, noted] { m_backgroundName = noted; };
    m_picker.PickAndTake(pick);
}
