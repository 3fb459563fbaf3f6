// The Foreground page (step 3): nothing, a floating image with its preview, a
// slide show of one folder, or a movie with its preview button.
#include "frmwizard.h"

#include "activemovie.h"
#include "checkbox.h"
#include "commandbutton.h"
#include "frame.h"
#include "label.h"
#include "mediakinds.h"
#include "optionbutton.h"
#include "picturebox.h"
#include "previewloader.h"
#include "storekeys.h"
#include "textbox.h"
#include "uiservice.h"

#include <QEvent>
#include <algorithm>

namespace {

// How long the movie control may take to open a movie before it counts as
// one it cannot play (milliseconds).
constexpr int kMovieOpenWait = 5000;

// Keeps the movie inside its box on the page, with the movie's proportions,
// at the box's top left: the control sizes itself to the movie.
class MovieBox : public QObject {
public:
    // The movie is the parent of this filter, so the filter is destroyed with it and m_movie does
    // not outlive its target. The box is fixed here and is not updated later.
    MovieBox(ActiveMovie* movie, QSize box) : QObject(movie), m_movie(movie), m_box(box)
    {
        movie->installEventFilter(this);
    }

protected:
    // Corrects the size after each resize of the movie. An empty native size gives the whole box,
    // a movie that fits keeps its own size, and a larger one is scaled down: 312 x 240 in a box of
    // 156 x 132 becomes 156 x 120.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            const QSize native = m_movie->NativeSize();
            const QSize fitted = native.isEmpty() ? m_box
                                 : native.width() <= m_box.width() && native.height() <= m_box.height()
                                     ? native
                                     : native.scaled(m_box, Qt::KeepAspectRatio);
            // The resize raises another Resize event, which comes back to this filter. On that
            // second pass the sizes match and the loop ends here.
            if (m_movie->size() != fitted)
                m_movie->resize(fitted);
        }
        // False passes the event on, so the movie control still handles its own resize.
        return false;
    }

private:
    ActiveMovie* m_movie;
    QSize m_box;
};

} // namespace

void frmWizard::CreateForegroundPage()
{
    Frame* page = fraStep(3);

    ImageForeground = new ImageBox(page);
    ImageForeground->setObjectName(QStringLiteral("ImageForeground"));
    ImageForeground->setStretch(true);
    // The image and the movie preview share the same top left corner, so the option handlers hide
    // one before they show the other.
    MoveTwips(ImageForeground, 240, 240, 2295, 3015);
    ImageForeground->setToolTip(QStringLiteral("This is the foreground image you have selected"));

    ActiveMovie1 = new ActiveMovie(page);
    ActiveMovie1->setObjectName(QStringLiteral("ActiveMovie1"));
    MoveTwips(ActiveMovie1, 240, 240, 2340, 1980);
    ActiveMovie1->setToolTip(QStringLiteral("This is the movie you have selected"));
    // The size passed is the one MoveTwips has just set, before any movie can change it. The
    // object needs no variable because the movie owns it.
    new MovieBox(ActiveMovie1, ActiveMovie1->size());
    // With no file it has nothing to show: it appears with a movie.
    ActiveMovie1->hide();

    FrameForeground = new Frame(QStringLiteral("Foreground"), page);
    FrameForeground->setObjectName(QStringLiteral("FrameForeground"));
    MoveTwips(FrameForeground, 5280, 840, 1575, 2175);
    struct Option {
        // The address of the member pointer, so that the loop below can store the new button in
        // the wizard's own field.
        OptionButton** option;
        const char* name;
        const char* caption;
        double top, width, height;
        const char* tooltip;
    };
    const Option options[] = {
        {&optForeNothing, "optForeNothing", "Nothing", 360, 975, 255,
         "Click here if you do not want any foreground"},
        {&optForeImage, "optForeImage", "Image", 840, 975, 255,
         "Click here if you want an image in the foreground"},
        {&optForeSlideShow, "optForeSlideShow", "Slide Show", 1320, 1215, 255,
         "Click here if you want a slideshow in the foreground"},
        {&optForeMovie, "optForeMovie", "Movie", 1800, 1095, 195,
         "Click here if you want a movie in the foreground"},
    };
    for (const Option& o : options) {
        auto* option = new OptionButton(QString::fromLatin1(o.caption), FrameForeground);
        option->setObjectName(QString::fromLatin1(o.name));
        MoveTwips(option, 240, o.top, o.width, o.height);
        option->setToolTip(QString::fromLatin1(o.tooltip));
        *o.option = option;
    }

    FrameSlideShow = new Frame(QStringLiteral("Slide Show Images"), page);
    FrameSlideShow->setObjectName(QStringLiteral("FrameSlideShow"));
    MoveTwips(FrameSlideShow, 2880, 960, 2175, 1335);
    lblSeconds = new Label(QStringLiteral("Seconds Between "), FrameSlideShow);
    lblSeconds->setObjectName(QStringLiteral("lblSeconds"));
    MoveTwips(lblSeconds, 120, 360, 1335, 255);
    txtSlideShowSeconds = new TextBox(FrameSlideShow);
    txtSlideShowSeconds->setObjectName(QStringLiteral("txtSlideShowSeconds"));
    txtSlideShowSeconds->setText(QStringLiteral("1"));
    MoveTwips(txtSlideShowSeconds, 1560, 360, 375, 285);
    txtSlideShowSeconds->setToolTip(QStringLiteral("Enter a number of seconds between slides"));
    chkSlideShowFit = new CheckBox(QStringLiteral("Fit Images To Screen"), FrameSlideShow);
    chkSlideShowFit->setObjectName(QStringLiteral("chkSlideShowFit"));
    MoveTwips(chkSlideShowFit, 240, 840, 1815, 255);
    chkSlideShowFit->setToolTip(QStringLiteral("Click here if you want slides to stretch to screen size"));
    // The mapped design font runs wider than the design's: the check box and
    // its frame grow to show the whole caption, within the gap before the
    // Foreground frame.
    const int wanted = chkSlideShowFit->sizeHint().width();
    if (chkSlideShowFit->width() < wanted) {
        // The two 4s are the margins between the frames and inside the slide frame. At 15 twips to
        // a pixel the room is 352 - 192 - 4 - 16 - 4 = 136.
        const int room = FrameForeground->x() - FrameSlideShow->x() - 4 - chkSlideShowFit->x() - 4;
        chkSlideShowFit->resize(std::min(wanted, room), chkSlideShowFit->height());
        // In Qt, right() is x + width - 1, so adding 5 leaves 4 pixels after the check box. One
        // 136 wide at x 16 has its right edge at 151 and makes the frame 156 wide, ending at 348,
        // which is 4 short of the Foreground frame at 352.
        FrameSlideShow->resize(std::max(FrameSlideShow->width(), chkSlideShowFit->geometry().right() + 5),
                               FrameSlideShow->height());
    }
    FrameSlideShow->hide();

    struct Button {
        CommandButton** button;
        const char* name;
        const char* caption;
        double left, top;
        const char* tooltip;
    };
    const Button buttons[] = {
        {&cmdSlideImages, "cmdSlideImages", "Choose &Slides . . .", 2880, 2520,
         "Press this button to select slide directory"},
        {&cmdForeImage, "cmdForeImage", "Choose &Image . . .", 2880, 3360,
         "Press this button to select a foreground image"},
        {&cmdForeMovie, "cmdForeMovie", "Choose &Movie . . .", 5040, 3240,
         "Press here to select a movie"},
        {&cmdPreviewMovie, "cmdPreviewMovie", "&Preview Movie", 5040, 3840,
         "Press here to preview the selected movie"},
    };
    for (const Button& b : buttons) {
        auto* button = new CommandButton(QString::fromLatin1(b.caption), page);
        button->setObjectName(QString::fromLatin1(b.name));
        MoveTwips(button, b.left, b.top, 1815, 495);
        button->setToolTip(QString::fromLatin1(b.tooltip));
        // All four buttons start hidden; the option handlers show the ones that belong to the
        // choice.
        button->hide();
        *b.button = button;
    }

    // Selected before the connects below, so optForeNothing_Click does not run during
    // construction. The hide calls above have already put the slide frame, the buttons and the
    // movie in the matching state.
    optForeNothing->setValue(true);

    connect(optForeNothing, &OptionButton::Click, this, &frmWizard::optForeNothing_Click);
    connect(optForeImage, &OptionButton::Click, this, &frmWizard::optForeImage_Click);
    connect(optForeSlideShow, &OptionButton::Click, this, &frmWizard::optForeSlideShow_Click);
    connect(optForeMovie, &OptionButton::Click, this, &frmWizard::optForeMovie_Click);
    connect(cmdForeImage, &CommandButton::Click, this, &frmWizard::cmdForeImage_Click);
    connect(cmdSlideImages, &CommandButton::Click, this, &frmWizard::cmdSlideImages_Click);
    connect(cmdForeMovie, &CommandButton::Click, this, &frmWizard::cmdForeMovie_Click);
    connect(cmdPreviewMovie, &CommandButton::Click, this, &frmWizard::cmdPreviewMovie_Click);
    connect(ActiveMovie1, &ActiveMovie::StateChange, this, &frmWizard::ActiveMovie1_StateChange);
    connect(txtSlideShowSeconds, &TextBox::KeyPress, this, &frmWizard::txtSlideShowSeconds_KeyPress);
    // Nothing plays on once the wizard has gone (Cancel, Esc, Finish).
    connect(this, &Form::unloaded, this, &frmWizard::StopMoviePreview);
}

// Clears the page of what the other three choices show. It leaves ForegroundName and SlideShowDir
// alone, so choosing an option again can reuse them. The other option handlers also fall back to
// this choice when nothing is picked.
void frmWizard::optForeNothing_Click()
{
    FrameSlideShow->hide();
    cmdSlideImages->hide();
    cmdForeImage->hide();
    cmdForeImage->setEnabled(false);
    cmdPreviewMovie->hide();
    cmdForeMovie->hide();
    ImageForeground->hide();
    HideMoviePreview();
}

// Reuses the recorded image when the preview can show it, and otherwise asks for a file. The
// controls of the other choices are hidden first, so either path starts from the same page.
void frmWizard::optForeImage_Click()
{
    FrameSlideShow->hide();
    cmdSlideImages->hide();
    cmdPreviewMovie->hide();
    cmdForeMovie->hide();
    HideMoviePreview();

    if (m_previews->holdsPicture(ImageForeground)) {
        // The preview shows what Finish will store: after a slide was picked,
        // or a movie chosen, it holds another picture than the recorded image.
        const bool showsRecorded = PreviewFile(ImageForeground) == ForegroundName;
        // The file is read again only if the preview holds a different one. If that load fails,
        // control drops out of both ifs and the user is asked to pick an image.
        if (showsRecorded || LoadPreview(ImageForeground, ForegroundName)) {
            cmdForeImage->show();
            cmdForeImage->setEnabled(true);
            ImageForeground->show();
            return;
        }
    }

    PickAndTakeSteps pick = PickStepsFor(Picked::ForegroundImage);
    // The lambda refers to pick, the very object it is stored in, so it is valid only while this
    // function runs. PickAndTake must be finished with it when it returns; the other pickers on
    // this page rely on the same rule.
    pick.take = [this, &pick](const QString&) {
        cmdForeImage->show();
        cmdForeImage->setEnabled(true);
        // The argument is ignored and ForegroundName is loaded, so the pick must already be
        // recorded there when this step runs. A picture that fails to load returns before the
        // folder setting is written.
        if (!LoadPreview(ImageForeground, ForegroundName))
            return false;
        ImageForeground->show();
        return WriteFolderSetting(pick);
    };
    pick.nothingPicked = [this] {
        cmdForeImage->hide();
        cmdForeImage->setEnabled(false);
        ImageForeground->hide();
        // Without an image the Image option has nothing to show, so the choice goes back to
        // Nothing.
        optForeNothing->setValue(true);
    };
    PickAndTake(pick);
}

void frmWizard::optForeSlideShow_Click()
{
    cmdForeImage->hide();
    cmdForeImage->setEnabled(false);
    cmdPreviewMovie->hide();
    cmdForeMovie->hide();
    HideMoviePreview();
    ImageForeground->hide();

    auto showSlideControls = [this] {
        FrameSlideShow->show();
        cmdSlideImages->show();
        // In Qt, isVisible() is false while a parent is hidden, so a choice made in code while the
        // page is off screen does not try to move the focus.
        if (txtSlideShowSeconds->isVisible() && txtSlideShowSeconds->isEnabled())
            txtSlideShowSeconds->setFocus();
    };
    // A recorded folder is reused without asking. A name made of blanks counts as no folder and
    // leads to the picker.
    if (!SlideShowDir.trimmed().isEmpty()) {
        showSlideControls();
        return;
    }

    PickAndTakeSteps pick = PickStepsFor(Picked::Slide);
    pick.take = [this, &pick, showSlideControls](const QString& picked) {
        // The picked slide must be a picture, as with the slide button: a
        // folder chosen through a file that is none is refused.
        if (!LoadPreview(ImageForeground, picked) || !WriteFolderSetting(pick))
            return false;
        showSlideControls();
        return true;
    };
    pick.nothingPicked = [this] {
        FrameSlideShow->hide();
        cmdSlideImages->hide();
        optForeNothing->setValue(true);
    };
    PickAndTake(pick);
}

// Refuses a movie while sound is on, then opens the recorded movie or asks for one. It uses
// controls of the Sound page, which must exist before this handler can run.
void frmWizard::optForeMovie_Click()
{
    // chkNoSound_Click holds the other half of this rule: it ticks No Sound again if the user
    // clears it while Movie is selected. A change to one check needs the same change in the other.
    if (chkNoSound->Value() != 1) {
        m_ui.MsgBox(QStringLiteral("Cannot have both Movie and Sound"), QStringLiteral("Error"), this);
        optForeNothing->setValue(true);
        return;
    }
    // Only the Sound page's display is reset. SoundName keeps its value, so chkNoSound_Click can
    // offer the same sound again later.
    cmdTestSound->hide();
    chkRepeatSound->hide();
    cmdSelectSound->hide();
    lblSoundSelectionName->setCaption(QStringLiteral("No Sound Selected"));

    FrameSlideShow->hide();
    cmdSlideImages->hide();
    cmdForeImage->hide();
    cmdForeImage->setEnabled(false);
    // Shown before any movie is opened, so that after a failed open below the user can still
    // choose another one.
    cmdForeMovie->show();
    ImageForeground->hide();

    // The kinds the engine plays.
    if (IsMovieFileName(ForegroundName)) {
        ActiveMovie1->show();
        if (!OpenMovie(ForegroundName)) {
            m_ui.MsgBox(QStringLiteral("Unknown Movie File Type"), QStringLiteral("Error"), this);
            return;
        }
        cmdPreviewMovie->show();
        return;
    }

    // Reached when the recorded name is not that of a movie, for instance when it is empty or
    // names an image.
    PickAndTakeSteps pick = PickStepsFor(Picked::Movie);
    pick.take = [this, &pick](const QString&) {
        cmdPreviewMovie->show();
        // Opening comes before the folder is recorded, so a file the control cannot open does not
        // change the folder setting.
        if (!OpenMovie(ForegroundName))
            return false;
        ActiveMovie1->show();
        return WriteFolderSetting(pick);
    };
    pick.nothingPicked = [this] {
        cmdPreviewMovie->hide();
        ActiveMovie1->hide();
        optForeNothing->setValue(true);
    };
    PickAndTake(pick);
}

void frmWizard::cmdForeImage_Click()
{
    PickAndTakeSteps pick = PickStepsFor(Picked::ForegroundImage);
    // Noted before PickAndTake runs, because picking can change ForegroundName. If nothing is
    // picked the old name returns and the Image option stays selected, unlike in
    // optForeImage_Click, which falls back to Nothing.
    const QString noted = ForegroundName;
    pick.take = [this, &pick](const QString&) {
        return LoadPreview(ImageForeground, ForegroundName) && WriteFolderSetting(pick);
    };
    pick.nothingPicked = [this, noted] { ForegroundName = noted; };
    PickAndTake(pick);
}

void frmWizard::cmdSlideImages_Click()
{
    PickAndTakeSteps pick = PickStepsFor(Picked::Slide);
    // The picked slide stays hidden while the slide show is selected; loading
    // it only proves that it is a picture.
    pick.take = [this, &pick](const QString& picked) {
        // This loads the picked path and not ForegroundName, so the hidden preview may then hold a
        // different file from the recorded image. optForeImage_Click compares PreviewFile with
        // ForegroundName for this reason.
        return LoadPreview(ImageForeground, picked) && WriteFolderSetting(pick);
    };
    PickAndTake(pick);
}

void frmWizard::cmdForeMovie_Click()
{
    PickAndTakeSteps pick = PickStepsFor(Picked::Movie);
    const QString noted = ForegroundName;
    pick.take = [this, &pick](const QString&) {
        cmdPreviewMovie->show();
        if (!OpenMovie(ForegroundName))
            return false;
        ActiveMovie1->show();
        return WriteFolderSetting(pick);
    };
    pick.nothingPicked = [this, noted] {
        // The earlier name is put back even though the choice falls back to Nothing. If it names a
        // movie, selecting Movie again opens it without asking.
        ForegroundName = noted;
        cmdPreviewMovie->hide();
        ActiveMovie1->hide();
        optForeNothing->setValue(true);
    };
    PickAndTake(pick);
}

void frmWizard::cmdPreviewMovie_Click()
{
    // Each state other than Running leads to Run, so a paused preview goes on with the same button
    // that starts a stopped one.
    if (ActiveMovie1->CurrentState() != PlayState::Running) {
        ActiveMovie1->Run();
        // A movie that cannot run leaves the button as it is.
        if (ActiveMovie1->CurrentState() == PlayState::Running)
            cmdPreviewMovie->setText(QStringLiteral("&Stop Movie"));
    } else {
        ActiveMovie1->Pause();
        // The caption is changed here because ActiveMovie1_StateChange resets it for Stopped only,
        // and this branch pauses.
        cmdPreviewMovie->setText(QStringLiteral("&Preview Movie"));
    }
}

void frmWizard::ActiveMovie1_StateChange(PlayState, PlayState)
{
    // Asks the control for its present state instead of using the arguments. This covers a stop
    // that did not come from the preview button, such as the one in StopMoviePreview.
    if (ActiveMovie1->CurrentState() == PlayState::Stopped)
        cmdPreviewMovie->setText(QStringLiteral("&Preview Movie"));
}

void frmWizard::txtSlideShowSeconds_KeyPress(int& KeyAscii)
{
    constexpr int kBackspace = 8;
    // The filter sees one key at a time and not the whole text, so "1.5" can be typed but so can
    // "1..5" or a lone "+". Code that reads the box cannot assume that it holds a number.
    const bool passes = (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == '.' || KeyAscii == '+' ||
                        KeyAscii == kBackspace;
    if (!passes) {
        KeyAscii = 0;
        m_ui.Beep();
    }
}

// Returns true if the control opens the file within kMovieOpenWait, which is 5 seconds. Otherwise
// it gives the control its earlier file name back and returns false; showing the control and its
// button is left to the callers.
bool frmWizard::OpenMovie(const QString& fileName)
{
    // An empty native size means that no movie is loaded, so there is no name worth going back to.
    // This must be read before OpenAndWait, which may replace both values.
    const QString previous = ActiveMovie1->NativeSize().isEmpty() ? QString() : ActiveMovie1->FileName();
    // Input waits meanwhile, so nothing acts on the page halfway through.
    if (ActiveMovie1->OpenAndWait(fileName, kMovieOpenWait))
        return true;
    // The control keeps the movie it had.
    ActiveMovie1->setFileName(previous);
    return false;
}

void frmWizard::StopMoviePreview()
{
    // Runs when the form is unloaded. It stops the movie outright, whereas HideMoviePreview only
    // pauses it because the user may come back to it.
    ActiveMovie1->Stop();
}

void frmWizard::HideMoviePreview()
{
    // A hidden preview is not heard either: it pauses, and its button offers
    // the preview again.
    ActiveMovie1->hide();
    // A movie that is not running is left as it is. The caption is reset here because the state
    // handler does not react to a pause.
    if (ActiveMovie1->CurrentState() == PlayState::Running) {
        ActiveMovie1->Pause();
        cmdPreviewMovie->setText(QStringLiteral("&Preview Movie"));
    }
}
