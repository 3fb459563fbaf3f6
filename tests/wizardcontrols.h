/*
 * Hands a test typed pointers to controls on the wizard's seven pages. Building a WizardControls
 * fills its fields one after another: each asks frmWizard for a page and passes it to PageControl,
 * which searches that page by type and object name. A failed search aborts the process, so a
 * finished WizardControls holds no null pointer. The pages must therefore already contain their
 * controls when it is built, and the pointers, which it does not own, are good only while those
 * controls live.
 */
#pragma once

#include "backgroundpage.h"
#include "controls/checkbox.h"
#include "controls/commandbutton.h"
#include "controls/frame.h"
#include "controls/hscrollbar.h"
#include "controls/label.h"
#include "controls/optionbutton.h"
#include "controls/textbox.h"
#include "effectspage.h"
#include "finishedpage.h"
#include "foregroundpage.h"
#include "frmwizard.h"
#include "introductionpage.h"
#include "media/activemovie.h"
#include "media/mmcontrol.h"
#include "passwordpage.h"
#include "pictures/picturebox.h"
#include "soundpage.h"

#include <QSpinBox>
#include <QtTest>

// A control as the user finds it: by its name on its page. A missing one
// ends the test run: every test below it would only fail more obscurely.
template <class T>
T* PageControl(const QObject& page, const char* name)
{
    // findChild searches the whole tree below the page, so a control is found whether it sits on
    // the page itself or inside a frame. Both the name and the type have to match: a control with
    // the right name that is not a T counts as missing.
    T* control = page.findChild<T*>(QString::fromLatin1(name));
    if (!control)
        qFatal("no control %s of that kind on page %s", name, qPrintable(page.metaObject()->className()));
    // Not null here, since qFatal does not return. The pointer is not const although the page is,
    // so a test can operate the control as well as read it.
    return control;
}

// The pages' controls, looked up once by name through the wizard's page
// accessors; the pages keep them private.
struct WizardControls {
    // Members are initialized in the order of their declarations, not of this list, so the two are
    // kept in step. With several controls missing, the one declared first is the one reported. A
    // new control needs a field and an entry here at the same position; a field without an entry
    // would hold an indeterminate pointer.
    explicit WizardControls(const frmWizard& form)
        : chkShowIntro(PageControl<CheckBox>(form.Introduction(), "chkShowIntro")),
          chkPassword(PageControl<CheckBox>(form.Password(), "chkPassword")),
          lblPassword(PageControl<Label>(form.Password(), "lblPassword")),
          txtPassword(PageControl<TextBox>(form.Password(), "txtPassword")),
          lblPasswordAgain(PageControl<Label>(form.Password(), "lblPasswordAgain")),
          txtPasswordAgain(PageControl<TextBox>(form.Password(), "txtPasswordAgain")),
          ImageBackground(PageControl<ImageBox>(form.Background(), "ImageBackground")),
          optBkgColor(PageControl<OptionButton>(form.Background(), "optBkgColor")),
          optBkgImage(PageControl<OptionButton>(form.Background(), "optBkgImage")),
          FrameBackgroundImage(PageControl<Frame>(form.Background(), "FrameBackgroundImage")),
          optBkgCenteredImage(PageControl<OptionButton>(form.Background(), "optBkgCenteredImage")),
          optBkgTiledImage(PageControl<OptionButton>(form.Background(), "optBkgTiledImage")),
          PictureBoxColor(PageControl<PictureBox>(form.Background(), "PictureBoxColor")),
          cmdColor(PageControl<CommandButton>(form.Background(), "cmdColor")),
          cmdBkgImage(PageControl<CommandButton>(form.Background(), "cmdBkgImage")),
          ImageForeground(PageControl<ImageBox>(form.Foreground(), "ImageForeground")),
          ActiveMovie1(PageControl<ActiveMovie>(form.Foreground(), "ActiveMovie1")),
          optForeNothing(PageControl<OptionButton>(form.Foreground(), "optForeNothing")),
          optForeImage(PageControl<OptionButton>(form.Foreground(), "optForeImage")),
          optForeSlideShow(PageControl<OptionButton>(form.Foreground(), "optForeSlideShow")),
          optForeMovie(PageControl<OptionButton>(form.Foreground(), "optForeMovie")),
          FrameSlideShow(PageControl<Frame>(form.Foreground(), "FrameSlideShow")),
          lblSeconds(PageControl<Label>(form.Foreground(), "lblSeconds")),
          txtSlideShowSeconds(PageControl<TextBox>(form.Foreground(), "txtSlideShowSeconds")),
          chkSlideShowFit(PageControl<CheckBox>(form.Foreground(), "chkSlideShowFit")),
          chkSlideShowWhole(PageControl<CheckBox>(form.Foreground(), "chkSlideShowWhole")),
          chkSlideShowShuffle(PageControl<CheckBox>(form.Foreground(), "chkSlideShowShuffle")),
          chkSlideShowSubfolders(PageControl<CheckBox>(form.Foreground(), "chkSlideShowSubfolders")),
          chkSlideShowFade(PageControl<CheckBox>(form.Foreground(), "chkSlideShowFade")),
          chkSlideShowAllMonitors(PageControl<CheckBox>(form.Foreground(), "chkSlideShowAllMonitors")),
          cmdSlideImages(PageControl<CommandButton>(form.Foreground(), "cmdSlideImages")),
          cmdForeImage(PageControl<CommandButton>(form.Foreground(), "cmdForeImage")),
          cmdForeMovie(PageControl<CommandButton>(form.Foreground(), "cmdForeMovie")),
          cmdPreviewMovie(PageControl<CommandButton>(form.Foreground(), "cmdPreviewMovie")),
          HScrollSpeed(PageControl<HScrollBar>(form.Effects(), "HScrollSpeed")),
          lblSpeed(PageControl<Label>(form.Effects(), "lblSpeed")),
          txtImageStep(PageControl<TextBox>(form.Effects(), "txtImageStep")),
          lblImageStep(PageControl<Label>(form.Effects(), "lblImageStep")),
          lblNoForegroundImageMessage(PageControl<Label>(form.Effects(), "lblNoForegroundImageMessage")),
          FrameMovie(PageControl<Frame>(form.Effects(), "FrameMovie")),
          optMovieBounce(PageControl<OptionButton>(form.Effects(), "optMovieBounce")),
          optMovieCenter(PageControl<OptionButton>(form.Effects(), "optMovieCenter")),
          FrameVapor(PageControl<Frame>(form.Effects(), "FrameVapor")),
          optForeVaporTrail(PageControl<OptionButton>(form.Effects(), "optForeVaporTrail")),
          optForeNoVaporTrail(PageControl<OptionButton>(form.Effects(), "optForeNoVaporTrail")),
          FrameSlideEffects(PageControl<Frame>(form.Effects(), "FrameSlideEffects")),
          chkSlideCaption(PageControl<CheckBox>(form.Effects(), "chkSlideCaption")),
          chkSlideCaptionFile(PageControl<CheckBox>(form.Effects(), "chkSlideCaptionFile")),
          chkSlideClock(PageControl<CheckBox>(form.Effects(), "chkSlideClock")),
          chkSlideClockDate(PageControl<CheckBox>(form.Effects(), "chkSlideClockDate")),
          chkSlidePanZoom(PageControl<CheckBox>(form.Effects(), "chkSlidePanZoom")),
          chkSlidePairs(PageControl<CheckBox>(form.Effects(), "chkSlidePairs")),
          chkSlideBlurFill(PageControl<CheckBox>(form.Effects(), "chkSlideBlurFill")),
          spnSlideRating(PageControl<QSpinBox>(form.Effects(), "spnSlideRating")),
          lblSoundSelectionName(PageControl<Label>(form.Sound(), "lblSoundSelectionName")),
          chkNoSound(PageControl<CheckBox>(form.Sound(), "chkNoSound")),
          cmdSelectSound(PageControl<CommandButton>(form.Sound(), "cmdSelectSound")),
          chkRepeatSound(PageControl<CheckBox>(form.Sound(), "chkRepeatSound")),
          cmdTestSound(PageControl<CommandButton>(form.Sound(), "cmdTestSound")),
          MMControl1(PageControl<MMControl>(form.Sound(), "MMControl1")),
          Label1(PageControl<Label>(form.Finished(), "Label1")),
          Label2(PageControl<Label>(form.Finished(), "Label2")),
          Label3(PageControl<Label>(form.Finished(), "Label3")),
          Label4(PageControl<Label>(form.Finished(), "Label4")),
          Label5(PageControl<Label>(form.Finished(), "Label5")),
          Label6(PageControl<Label>(form.Finished(), "Label6")),
          Label7(PageControl<Label>(form.Finished(), "Label7")),
          Label8(PageControl<Label>(form.Finished(), "Label8")),
          Label9(PageControl<Label>(form.Finished(), "Label9"))
    {
    }

    // The fields are grouped by page, in the order of the constructor's list. This one is the only
    // control taken from the introduction page.
    CheckBox* chkShowIntro;
    // From here to txtPasswordAgain the controls are on the password page.
    CheckBox* chkPassword;
    Label* lblPassword;
    TextBox* txtPassword;
    Label* lblPasswordAgain;
    TextBox* txtPasswordAgain;
    // The background page starts here. The type in a field has to agree with the one its lookup
    // names: this is an ImageBox, while PictureBoxColor on the same page is a PictureBox.
    ImageBox* ImageBackground;
    OptionButton* optBkgColor;
    OptionButton* optBkgImage;
    // The frame and the option buttons after it are each looked up from the page, not through the
    // frame, so these lookups do not depend on which of them the frame contains.
    Frame* FrameBackgroundImage;
    OptionButton* optBkgCenteredImage;
    OptionButton* optBkgTiledImage;
    PictureBox* PictureBoxColor;
    CommandButton* cmdColor;
    CommandButton* cmdBkgImage;
    // The foreground page starts here and runs to cmdPreviewMovie.
    ImageBox* ImageForeground;
    ActiveMovie* ActiveMovie1;
    OptionButton* optForeNothing;
    OptionButton* optForeImage;
    OptionButton* optForeSlideShow;
    OptionButton* optForeMovie;
    Frame* FrameSlideShow;
    Label* lblSeconds;
    TextBox* txtSlideShowSeconds;
    // The chkSlideShow boxes are on the foreground page; the chkSlide boxes without "Show" further
    // down are on the effects page. A lookup on the wrong one of the two pages ends the run.
    CheckBox* chkSlideShowFit;
    CheckBox* chkSlideShowWhole;
    CheckBox* chkSlideShowShuffle;
    CheckBox* chkSlideShowSubfolders;
    CheckBox* chkSlideShowFade;
    CheckBox* chkSlideShowAllMonitors;
    CommandButton* cmdSlideImages;
    CommandButton* cmdForeImage;
    CommandButton* cmdForeMovie;
    CommandButton* cmdPreviewMovie;
    // The effects page starts here and runs to spnSlideRating.
    HScrollBar* HScrollSpeed;
    Label* lblSpeed;
    TextBox* txtImageStep;
    Label* lblImageStep;
    // On the effects page, although its name speaks of the foreground.
    Label* lblNoForegroundImageMessage;
    Frame* FrameMovie;
    OptionButton* optMovieBounce;
    OptionButton* optMovieCenter;
    Frame* FrameVapor;
    // This button and the next share the optFore prefix with the foreground page's buttons but are
    // looked up on the effects page.
    OptionButton* optForeVaporTrail;
    OptionButton* optForeNoVaporTrail;
    Frame* FrameSlideEffects;
    CheckBox* chkSlideCaption;
    CheckBox* chkSlideCaptionFile;
    CheckBox* chkSlideClock;
    CheckBox* chkSlideClockDate;
    CheckBox* chkSlidePanZoom;
    CheckBox* chkSlidePairs;
    CheckBox* chkSlideBlurFill;
    // A plain Qt spin box, not one of the project's own control classes, hence the QSpinBox
    // include; it is still found by its object name.
    QSpinBox* spnSlideRating;
    // The sound page starts here and runs to MMControl1.
    Label* lblSoundSelectionName;
    CheckBox* chkNoSound;
    CommandButton* cmdSelectSound;
    CheckBox* chkRepeatSound;
    CommandButton* cmdTestSound;
    MMControl* MMControl1;
    // The nine labels of the finished page. Names this general are enough because each search is
    // confined to one page: a Label1 on another page would not be picked up here.
    Label* Label1;
    Label* Label2;
    Label* Label3;
    Label* Label4;
    Label* Label5;
    Label* Label6;
    Label* Label7;
    Label* Label8;
    Label* Label9;
};
