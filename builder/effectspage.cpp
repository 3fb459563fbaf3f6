/*
 * Offers the special effects that suit the chosen foreground: speed, step and vapor trail for an
 * image, movement for a movie, and a set of photo options for a slide show. The page does not
 * remember the kind of foreground; ShowControlsFor, Restore and AddWrites are each told it, so
 * their caller must pass the same kind for what is shown, read and written to agree. The controls
 * themselves hold the settings between Restore and AddWrites. The handlers keep dependent controls
 * in step, such as the speed caption and the boxes that need another box ticked.
 */
#include "effectspage.h"

#include "controls/checkbox.h"
#include "controls/controls.h"
#include "controls/hscrollbar.h"
#include "controls/label.h"
#include "controls/optionbutton.h"
#include "controls/textbox.h"
#include "restoring.h"
#include "storedchoices.h"
#include "twips.h"
#include "uiservice.h"

#include <QLabel>
#include <QSpinBox>

#include <algorithm>

// Creates the controls for every kind of foreground at once, overlapping in places;
// ShowControlsFor later picks which of them are visible.
EffectsPage::EffectsPage(UiService& ui, QWidget* parent) : Frame(parent), m_ui(ui)
{
    lblNoForegroundImageMessage = new Label(
        QStringLiteral("Since you have not selected a foreground Image No Special Effects are possible."), this);
    lblNoForegroundImageMessage->setObjectName(QStringLiteral("lblNoForegroundImageMessage"));
    lblNoForegroundImageMessage->setWordWrap(true);
    MoveTwips(lblNoForegroundImageMessage, 2640, 1320, 4095, 495);
    lblNoForegroundImageMessage->setVisible(false);

    // Speed 1 to 99: an arrow moves it by 1, the track by 4.
    HScrollSpeed = new HScrollBar(this);
    HScrollSpeed->setObjectName(QStringLiteral("HScrollSpeed"));
    HScrollSpeed->setMin(1);
    HScrollSpeed->setMax(99);
    HScrollSpeed->setLargeChange(4);
    HScrollSpeed->setSmallChange(1);
    // Set before Change is connected, so the handler does not run for it and the caption below
    // stays at "Speed: " without a number until the value next changes.
    HScrollSpeed->setValue(1);
    MoveTwips(HScrollSpeed, 4320, 2040, 1695, 255);
    connect(HScrollSpeed, &HScrollBar::Change, this, &EffectsPage::HScrollSpeed_Change);

    lblSpeed = new Label(QStringLiteral("Speed: "), this);
    lblSpeed->setObjectName(QStringLiteral("lblSpeed"));
    MoveTwips(lblSpeed, 4320, 2400, 2175, 255);

    txtImageStep = new TextBox(this);
    txtImageStep->setObjectName(QStringLiteral("txtImageStep"));
    txtImageStep->setText(QStringLiteral("1"));
    MoveTwips(txtImageStep, 4320, 2760, 375, 285);
    // The key is passed by reference, so the handler has to run within the signal for its change
    // to reach the text box. A queued connection would not do.
    connect(txtImageStep, &TextBox::KeyPress, this, &EffectsPage::txtImageStep_KeyPress);

    lblImageStep = new Label(QStringLiteral("Image Step (Pixels)"), this);
    lblImageStep->setObjectName(QStringLiteral("lblImageStep"));
    MoveTwips(lblImageStep, 4920, 2760, 1815, 255);

    FrameMovie = new Frame(QStringLiteral("Movie"), this);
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
    connect(optMovieBounce, &OptionButton::Click, this, &EffectsPage::optMovieBounce_Click);
    connect(optMovieCenter, &OptionButton::Click, this, &EffectsPage::optMovieCenter_Click);

    // The vapor-trail options have no handlers: Finish reads which is selected.
    FrameVapor = new Frame(QStringLiteral("Vapor Trail"), this);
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
    // The design selection of this pair; Restore replaces it for an image.
    optForeVaporTrail->setValue(true);
    CreateSlideEffects();
}

// Builds the slide show's frame from a table, then widens it to fit its captions and ties the
// dependent boxes to the ones above them.
void EffectsPage::CreateSlideEffects()
{
    FrameSlideEffects = new Frame(QStringLiteral("Slide Show Effects"), this);
    FrameSlideEffects->setObjectName(QStringLiteral("FrameSlideEffects"));
    MoveTwips(FrameSlideEffects, 2520, 960, 4335, 3135);
    // One row for each check box. The box field is the address of the page's member pointer, which
    // the loop fills in, and top is in twips. An indented row is a detail of the row above it and
    // also needs its place in the follow lambda, RestoreSlideEffects and AddWrites. Access keys
    // must differ within the frame, the rating label's r included.
    struct Choice {
        CheckBox** box;
        const char* name;
        const char* caption;
        double top;
        bool indented;
        const char* tooltip;
    };
    // Their access keys clash with none of the wizard's (Back, Next, Finish).
    const Choice choices[] = {
        {&chkSlideCaption, "chkSlideCaption", "Show &when and where each photo was taken", 360, false,
         "Click here to show the date and the place of each photo in a corner of the screen"},
        {&chkSlideCaptionFile, "chkSlideCaptionFile", "with the file na&me", 660, true,
         "Click here to show each photo's file name under its date and place"},
        {&chkSlideClock, "chkSlideClock", "Show a &clock", 960, false,
         "Click here to show the time in a corner of the screen"},
        {&chkSlideClockDate, "chkSlideClockDate", "with the &date", 1260, true,
         "Click here to show today's date under the time"},
        {&chkSlidePanZoom, "chkSlidePanZoom", "Slowly pan and &zoom each photo", 1560, false,
         "Click here to let each photo drift and zoom slowly while it shows, starting or ending whole"},
        {&chkSlidePairs, "chkSlidePairs", "&Pair portrait photos side by side", 1860, false,
         "Click here to show two upright photos side by side on a wide screen (two wide ones on an upright screen)"},
        {&chkSlideBlurFill, "chkSlideBlurFill", "Fill the sides with the photo, bl&urred", 2160, false,
         "Click here to fill the space beside a whole photo with the photo itself, enlarged, blurred and darkened, "
         "instead of the background colour"},
    };
    for (const Choice& c : choices) {
        auto* box = new CheckBox(QString::fromLatin1(c.caption), FrameSlideEffects);
        box->setObjectName(QString::fromLatin1(c.name));
        // Both widths end at the same right edge: 240 + 3975 and 480 + 3735 are each 4215 twips,
        // which leaves 120 inside the frame's 4335.
        MoveTwips(box, c.indented ? 480 : 240, c.top, c.indented ? 3735 : 3975, 255);
        box->setToolTip(QString::fromLatin1(c.tooltip));
        *c.box = box;
    }
    lblSlideRating = new QLabel(QStringLiteral("Only photos &rated at least:"), FrameSlideEffects);
    lblSlideRating->setObjectName(QStringLiteral("lblSlideRating"));
    MoveTwips(lblSlideRating, 240, 2520, 2295, 285);
    spnSlideRating = new QSpinBox(FrameSlideEffects);
    spnSlideRating->setObjectName(QStringLiteral("spnSlideRating"));
    // A QSpinBox shows its special text at its minimum and leaves the suffix off there. So 0 reads
    // "any", and higher values read as a number followed by "stars". Raising the minimum would
    // move "any" to another value.
    spnSlideRating->setRange(0, stored::RatingChoice::kMost);
    spnSlideRating->setSpecialValueText(QStringLiteral("any"));
    spnSlideRating->setSuffix(QStringLiteral(" stars"));
    spnSlideRating->setToolTip(
        QStringLiteral("Choose the stars a photo needs (as a photo manager rates it) to be shown; any shows every photo"));
    MoveTwips(spnSlideRating, 2580, 2490, 1215, 315);
    // A QLabel acts on its access key only through a buddy: this is what makes r move the focus to
    // the spin box.
    lblSlideRating->setBuddy(spnSlideRating);
    // The mapped design font runs wider than the design's: the captions get
    // the room they need, the frame with them.
    for (QWidget* control : std::initializer_list<QWidget*>{chkSlideCaption, chkSlideCaptionFile, chkSlideClock,
                                                            chkSlideClockDate, chkSlidePanZoom, chkSlidePairs,
                                                            chkSlideBlurFill}) {
        // Widens a box to its size hint but never narrows it.
        control->resize(std::max(control->width(), control->sizeHint().width()), control->height());
        // The box's geometry is in the frame's coordinates, so its right edge can be compared with
        // the frame's width directly. A box at x 16 that is 300 pixels wide has right() 315, so
        // the frame becomes at least 323 wide. The frame only grows, so the widest box decides.
        FrameSlideEffects->resize(std::max(FrameSlideEffects->width(), control->geometry().right() + 8),
                                  FrameSlideEffects->height());
    }
    // Comes after the range, special text and suffix are set, because the size hint is worked out
    // from them.
    spnSlideRating->resize(std::max(spnSlideRating->width(), spnSlideRating->sizeHint().width()),
                           spnSlideRating->height());
    // A detail box can be used only while the box it belongs to is ticked. Disabling it keeps its
    // tick, so ticking the main box again brings the earlier choice back.
    const auto follow = [this] {
        chkSlideCaptionFile->setEnabled(chkSlideCaption->Value() == 1);
        chkSlideClockDate->setEnabled(chkSlideClock->Value() == 1);
    };
    connect(chkSlideCaption, &CheckBox::Click, this, follow);
    connect(chkSlideClock, &CheckBox::Click, this, follow);
    // No click has happened yet, so the starting state is set by hand.
    follow();
    FrameSlideEffects->hide();
}

// The flags start false and each kind turns on what it needs, so every group is explicitly shown
// or hidden and nothing is left over from the kind shown before.
void EffectsPage::ShowControlsFor(ForegroundKind kind)
{
    bool message = false, speed = false, step = false, vapor = false, movie = false, slides = false;
    switch (kind) {
    case ForegroundKind::Image:
        speed = step = vapor = true;
        break;
    case ForegroundKind::Movie:
        movie = true;
        // Read from the option at the time of the call. Later changes between Bounce and Centered
        // go through ShowSpeedAndStep instead.
        speed = step = optMovieBounce->Value();
        break;
    case ForegroundKind::Slideshow:
        slides = true;
        break;
    case ForegroundKind::None:
        message = true;
        break;
    }
    lblNoForegroundImageMessage->setVisible(message);
    lblSpeed->setVisible(speed);
    HScrollSpeed->setVisible(speed);
    // The label follows the speed flag and the text box the step flag. Each case gives both flags
    // the same value, and a new case must do so too if label and box are to appear together.
    lblImageStep->setVisible(speed);
    txtImageStep->setVisible(step);
    FrameVapor->setVisible(vapor);
    FrameMovie->setVisible(movie);
    FrameSlideEffects->setVisible(slides);
}

void EffectsPage::SetFirstRunDefaults() { lblNoForegroundImageMessage->hide(); }

// Checks the range before touching the scroll bar. With limits of 1 and 99, a stored 0 or 120
// returns false and the bar keeps its value.
bool EffectsPage::RestoreSpeed(const QString& text)
{
    const auto speed = stored::ImageSpeed.restore(text);
    return speed && *speed >= HScrollSpeed->Min() && *speed <= HScrollSpeed->Max() &&
           HScrollSpeed->setValue(*speed);
}

// An empty kind equals none of the values compared here, so nothing is restored for it, nor for
// ForegroundKind::None.
void EffectsPage::Restore(Restoring& restoring, std::optional<ForegroundKind> kind)
{
    // Only the speed's success is reported; the step's text goes into the box as it comes from the
    // store.
    auto restoreSpeedAndStep = [&] {
        restoring.Restored(RestoreSpeed(restoring.Text(stored::ImageSpeed)));
        txtImageStep->setText(stored::ImageStep.restore(restoring.Text(stored::ImageStep)));
    };
    if (kind == ForegroundKind::Image) {
        restoreSpeedAndStep();
        if (stored::ForegroundVaporTrail.restore(restoring.Text(stored::ForegroundVaporTrail)))
            optForeVaporTrail->setValue(true);
        else
            optForeNoVaporTrail->setValue(true);
    } else if (kind == ForegroundKind::Movie) {
        // A centred movie uses neither speed nor step, so the stored values are not read and the
        // controls keep what they had.
        if (stored::ForegroundMovieCentered.read(restoring.Text(stored::ForegroundMovieCentered))) {
            optMovieCenter->setValue(true);
        } else {
            optMovieBounce->setValue(true);
            restoreSpeedAndStep();
        }
    } else if (kind == ForegroundKind::Slideshow) {
        RestoreSlideEffects(restoring);
    }
}

void EffectsPage::RestoreSlideEffects(Restoring& restoring)
{
    // Takes the key and the way to read it from the same choice object, and turns the answer into
    // the 1 or 0 a check box holds.
    const auto flag = [&restoring](const auto& choice) { return choice.read(restoring.Text(choice)) ? 1 : 0; };
    chkSlideCaption->setValue(flag(stored::SlideShowCaption));
    chkSlideCaptionFile->setValue(flag(stored::SlideShowCaptionFile));
    chkSlideClock->setValue(flag(stored::SlideShowClock));
    chkSlideClockDate->setValue(flag(stored::SlideShowClockDate));
    chkSlidePanZoom->setValue(flag(stored::SlideShowPanZoom));
    chkSlidePairs->setValue(flag(stored::SlideShowPairs));
    chkSlideBlurFill->setValue(flag(stored::SlideShowFill));
    // Repeats the rule of the follow lambda, so that the state is right whether or not setting a
    // value in code raises Click.
    chkSlideCaptionFile->setEnabled(chkSlideCaption->Value() == 1);
    chkSlideClockDate->setEnabled(chkSlideClock->Value() == 1);
    // Missing (a store written before the choice) is every photo; a damaged
    // number is reported.
    const QString rating = restoring.Text(stored::SlideShowMinRating);
    if (rating.isEmpty()) {
        spnSlideRating->setValue(0);
    } else {
        // A number that cannot be restored is reported as failed and the spin box falls back to 0,
        // which lets every photo through.
        const std::optional<int> stars = stored::SlideShowMinRating.restore(rating);
        restoring.Restored(stars.has_value());
        spnSlideRating->setValue(stars.value_or(0));
    }
}

// Adds nothing for ForegroundKind::None. The kind decides which controls are read, whether or not
// they are visible at the time.
void EffectsPage::AddWrites(StoreWrites& writes, ForegroundKind kind) const
{
    // The scroll bar's limits of 1 and 99 keep this within 16 bits.
    const int16_t speed = int16_t(HScrollSpeed->Value());
    if (kind == ForegroundKind::Image) {
        AddChoice(writes, stored::ImageSpeed, speed);
        // Written as typed or pasted: the text is not turned into a number here.
        AddChoice(writes, stored::ImageStep, txtImageStep->Text());
        AddChoice(writes, stored::ForegroundVaporTrail, optForeVaporTrail->Value());
    } else if (kind == ForegroundKind::Movie) {
        // The speed is written for a centred movie too, while the step is written only for a
        // bouncing one.
        AddChoice(writes, stored::ImageSpeed, speed);
        AddChoice(writes, stored::ForegroundMovieCentered, optMovieCenter->Value());
        if (!optMovieCenter->Value())
            AddChoice(writes, stored::ImageStep, txtImageStep->Text());
    } else if (kind == ForegroundKind::Slideshow) {
        const bool caption = chkSlideCaption->Value() == 1;
        const bool clock = chkSlideClock->Value() == 1;
        AddChoice(writes, stored::SlideShowCaption, caption);
        // A disabled box can still be ticked, so its main box is checked as well. With the caption
        // off and the file name ticked, false is written, and the tick is gone after the next
        // Restore.
        AddChoice(writes, stored::SlideShowCaptionFile, caption && chkSlideCaptionFile->Value() == 1);
        AddChoice(writes, stored::SlideShowClock, clock);
        AddChoice(writes, stored::SlideShowClockDate, clock && chkSlideClockDate->Value() == 1);
        AddChoice(writes, stored::SlideShowPanZoom, chkSlidePanZoom->Value() == 1);
        AddChoice(writes, stored::SlideShowPairs, chkSlidePairs->Value() == 1);
        AddChoice(writes, stored::SlideShowFill, chkSlideBlurFill->Value() == 1);
        AddChoice(writes, stored::SlideShowMinRating, spnSlideRating->value());
    }
}

// A value of 25 gives "Speed: 25 Fr/Sec".
void EffectsPage::HScrollSpeed_Change()
{
    lblSpeed->setCaption(QStringLiteral("Speed: ") + QString::number(HScrollSpeed->Value()) +
                         QStringLiteral(" Fr/Sec"));
}

// A typed 7 has the code 55, lies between '0' and '9' and passes unchanged; an a, code 97, is
// replaced by 0 and answered with a beep. Backspace arrives here as a character too, so it has to
// be let through by name.
void EffectsPage::txtImageStep_KeyPress(int& KeyAscii)
{
    // Digits and Backspace only; a pasted text is taken as it is.
    constexpr int kBackspace = 8;
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == kBackspace)
        return;
    KeyAscii = 0;
    m_ui.Beep();
}

// Switches the same four controls that ShowControlsFor sets through its speed and step flags, so a
// control added to one belongs in the other.
void EffectsPage::ShowSpeedAndStep(bool shown)
{
    lblSpeed->setVisible(shown);
    HScrollSpeed->setVisible(shown);
    lblImageStep->setVisible(shown);
    txtImageStep->setVisible(shown);
}

// A centred movie has neither speed nor step here.
void EffectsPage::optMovieBounce_Click() { ShowSpeedAndStep(true); }
void EffectsPage::optMovieCenter_Click() { ShowSpeedAndStep(false); }
