// The Effects page (step 4): how the foreground moves.
#include "frmwizard.h"

#include "frame.h"
#include "hscrollbar.h"
#include "label.h"
#include "optionbutton.h"
#include "textbox.h"
#include "uiservice.h"

void frmWizard::CreateEffectsPage()
{
    // The controls all become children of the step 4 frame, so they show and hide with it, on top
    // of the visibility that ShowEffectControls gives them.
    Frame* page = fraStep(4);

    lblNoForegroundImageMessage = new Label(
        QStringLiteral("Since you have not selected a foreground Image No Special Effects are possible."), page);
    lblNoForegroundImageMessage->setObjectName(QStringLiteral("lblNoForegroundImageMessage"));
    lblNoForegroundImageMessage->setWordWrap(true);
    MoveTwips(lblNoForegroundImageMessage, 2640, 1320, 4095, 495);
    lblNoForegroundImageMessage->setVisible(false);

    // Speed 1 to 99: an arrow moves it by 1, the track by 4.
    HScrollSpeed = new HScrollBar(page);
    HScrollSpeed->setObjectName(QStringLiteral("HScrollSpeed"));
    HScrollSpeed->setMin(1);
    HScrollSpeed->setMax(99);
    HScrollSpeed->setLargeChange(4);
    HScrollSpeed->setSmallChange(1);
    // Set before the connect below and before lblSpeed exists. HScrollSpeed_Change writes to
    // lblSpeed, so a Change handled at this point would reach a label that has not been created
    // yet.
    HScrollSpeed->setValue(1);
    MoveTwips(HScrollSpeed, 4320, 2040, 1695, 255);
    connect(HScrollSpeed, &HScrollBar::Change, this, &frmWizard::HScrollSpeed_Change);

    lblSpeed = new Label(QStringLiteral("Speed: "), page);
    lblSpeed->setObjectName(QStringLiteral("lblSpeed"));
    MoveTwips(lblSpeed, 4320, 2400, 2175, 255);

    txtImageStep = new TextBox(page);
    txtImageStep->setObjectName(QStringLiteral("txtImageStep"));
    txtImageStep->setText(QStringLiteral("1"));
    MoveTwips(txtImageStep, 4320, 2760, 375, 285);
    connect(txtImageStep, &TextBox::KeyPress, this, &frmWizard::txtImageStep_KeyPress);

    lblImageStep = new Label(QStringLiteral("Image Step (Pixels)"), page);
    lblImageStep->setObjectName(QStringLiteral("lblImageStep"));
    MoveTwips(lblImageStep, 4920, 2760, 1815, 255);

    // The movie pair and the vapor pair each get a frame of their own as parent, which keeps the
    // two choices apart and lets ShowEffectControls show or hide each pair with one call.
    FrameMovie = new Frame(QStringLiteral("Movie"), page);
    FrameMovie->setObjectName(QStringLiteral("FrameMovie"));
    MoveTwips(FrameMovie, 2520, 3120, 1575, 1215);
    optMovieBounce = new OptionButton(QStringLiteral("Bounce"), FrameMovie);
    optMovieBounce->setObjectName(QStringLiteral("optMovieBounce"));
    optMovieBounce->setToolTip(QStringLiteral("Click here if you want the movie to move around"));
    MoveTwips(optMovieBounce, 240, 360, 1095, 255);
    optMovieCenter = new OptionButton(QStringLiteral("Centered"), FrameMovie);
    optMovieCenter->setObjectName(QStringLiteral("optMovieCenter"));
    optMovieCenter->setToolTip(QStringLiteral("Click here if you want the movie to remain centered"));
    MoveTwips(optMovieCenter, 240, 720, 1095, 255);
    // The design selection, set before the handlers are connected.
    optMovieBounce->setValue(true);
    connect(optMovieBounce, &OptionButton::Click, this, &frmWizard::optMovieBounce_Click);
    connect(optMovieCenter, &OptionButton::Click, this, &frmWizard::optMovieCenter_Click);

    // The vapor-trail options have no handlers: Finish reads which is selected.
    FrameVapor = new Frame(QStringLiteral("Vapor Trail"), page);
    FrameVapor->setObjectName(QStringLiteral("FrameVapor"));
    MoveTwips(FrameVapor, 4320, 3120, 2055, 1215);
    optForeVaporTrail = new OptionButton(QStringLiteral("Vapor Trail"), FrameVapor);
    optForeVaporTrail->setObjectName(QStringLiteral("optForeVaporTrail"));
    optForeVaporTrail->setToolTip(QStringLiteral("Click here if you want the image to leave a trail"));
    MoveTwips(optForeVaporTrail, 240, 360, 1695, 255);
    optForeNoVaporTrail = new OptionButton(QStringLiteral("No Vapor Trail"), FrameVapor);
    optForeNoVaporTrail->setObjectName(QStringLiteral("optForeNoVaporTrail"));
    optForeNoVaporTrail->setToolTip(QStringLiteral("Click here if you don't want image to leave a trail"));
    MoveTwips(optForeNoVaporTrail, 240, 720, 1695, 255);
    optForeVaporTrail->setValue(true);
}

// Works out one flag per group of controls and then applies all of them, so nothing shown for an
// earlier foreground choice is left behind. It has to run again whenever the Foreground page's
// choice may have changed.
void frmWizard::ShowEffectControls()
{
    // Which controls suit the Foreground page's choice, tested in this order.
    bool message = false, speed = false, step = false, vapor = false, movie = false;
    if (optForeImage->Value()) {
        speed = step = vapor = true;
    } else if (optForeMovie->Value()) {
        movie = true;
        // Only a bouncing movie moves, so only it gets speed and step. With Centered selected both
        // flags are false and FrameMovie is the only thing shown.
        speed = step = optMovieBounce->Value();
    } else if (optForeSlideShow->Value()) {
        // A slide show has no effects.
    } else {
        // Reached when neither image, movie nor slide show is selected. A slide show leaves the
        // page without this message.
        message = true;
    }
    lblNoForegroundImageMessage->setVisible(message);
    lblSpeed->setVisible(speed);
    HScrollSpeed->setVisible(speed);
    // The label follows the speed flag and its box the step flag. Both flags are equal in each
    // branch above, so label and box appear together; a branch that sets them apart has to treat
    // this line too.
    lblImageStep->setVisible(speed);
    txtImageStep->setVisible(step);
    FrameVapor->setVisible(vapor);
    FrameMovie->setVisible(movie);
}

void frmWizard::HScrollSpeed_Change()
{
    // The caption is rebuilt whole each time: at 25 it reads "Speed: 25 Fr/Sec".
    lblSpeed->setCaption(QStringLiteral("Speed: ") + QString::number(HScrollSpeed->Value()) +
                         QStringLiteral(" Fr/Sec"));
}

void frmWizard::txtImageStep_KeyPress(int& KeyAscii)
{
    // Digits and Backspace only; a pasted text is taken as it is.
    constexpr int kBackspace = 8;
    // Returning with KeyAscii untouched lets the key through: '5' passes, while '-' and '.' go on
    // to be zeroed. Backspace must be let through by name, or typed digits could not be deleted
    // with it.
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == kBackspace)
        return;
    KeyAscii = 0;
    m_ui.Beep();
}

// Shows the same four controls that ShowEffectControls shows for a bouncing movie, so a click
// takes effect while the page is open. The two lists have to stay in step.
void frmWizard::optMovieBounce_Click()
{
    lblSpeed->setVisible(true);
    HScrollSpeed->setVisible(true);
    lblImageStep->setVisible(true);
    txtImageStep->setVisible(true);
}

void frmWizard::optMovieCenter_Click()
{
    // A centred movie has neither speed nor step here.
    lblSpeed->setVisible(false);
    // The controls are hidden but keep their values, so going back to Bounce brings up the same
    // speed and step.
    HScrollSpeed->setVisible(false);
    lblImageStep->setVisible(false);
    txtImageStep->setVisible(false);
}
