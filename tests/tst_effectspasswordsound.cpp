// The builder's Effects, Password and Sound pages: their controls at their
// design places, the effect controls that suit the foreground, the key
// filters, the password box, the sound choice and its test on the real media
// control (played, stopped, repeated, refused), the movie/sound exclusion, and
// a test sound that ends with the window.
#include "controls/checkbox.h"
#include "controls/commandbutton.h"
#include "controls/controls.h"
#include "controls/frame.h"
#include "controls/hscrollbar.h"
#include "controls/label.h"
#include "controls/optionbutton.h"
#include "controls/textbox.h"
#include "fakemedia.h"
#include "frmwizard.h"
#include "media/mmcontrol.h"
#include "password.h"
#include "pictures/picturebox.h"
#include "settingsstore.h"
#include "storekeys.h"
#include "testsupport.h"
#include "uiservice.h"
#include "wizardcontrols.h"
#include "wizardfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest>

#include <memory>

namespace {



// Gives the path back even when the file could not be opened, so a call can stand straight inside
// a list of dialog answers. The QFile closes as the function returns, so the content is on disk
// before the wizard looks for it.
QString writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

// A file that cannot be opened gives an empty array, just as an empty file does. A fixture that is
// not found therefore shows only in the checks that follow, not here.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A loaded wizard on the screen, with a store of its own, dialogs that
// never block and the media stand-in; every command given to the media
// control is recorded.
struct Wizard : WizardFixture {
    // Commands in the order they were issued, since the form was loaded. Tests compare the whole
    // list, so one extra or missing command fails them; a test that plays a sound beforehand
    // clears the list first.
    QStringList commands;
    // Counts the Done signals of the media control. It is a pointer because the control to watch
    // exists only after load(), in the body of the constructor.
    std::unique_ptr<QSignalSpy> done;

    // The order matters: load() comes first, as the controls are looked up on the loaded form, and
    // the recorder and the spy are in place before show(), so nothing issued from then on is
    // missed.
    Wizard() : WizardFixture(true)
    {
        load();
        MMControl* sound = WizardControls(*form).MMControl1;
        QObject::connect(sound, &MMControl::CommandIssued, form.get(),
                         [this](const QString& command) { commands << command; });
        done = std::make_unique<QSignalSpy>(sound, &MMControl::Done);
        form->show();
        // The result is kept rather than checked here, because a failed QVERIFY in a constructor
        // would not stop the test that is building the object. Tests that grab pixels or click
        // begin with QVERIFY(w.exposed).
        exposed = QTest::qWaitForWindowExposed(form.get());
    }
    // The foreground as a user chooses it, files picked in scripted dialogs.
    void chooseForeground(const QString& kind)
    {
        // "image" and "slides" share one small bitmap written into this wizard's own folder.
        // "movie" leaves the design choice, Bounce, alone, while "movie centred" goes on to select
        // Centered. Any other word means no foreground.
        const WizardControls c(*form);
        if (kind == QLatin1String("image") || kind == QLatin1String("slides")) {
            QImage picture(40, 30, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            const QString path = makeFolder(store.folder(), QStringLiteral("pictures")) + "/float.bmp";
            picture.save(path, "BMP");
            // Scripted before the option is set, because setting the option is what opens the
            // dialog, and the answer must be waiting by then.
            ui.openAnswers = {path};
            (kind == QLatin1String("image") ? c.optForeImage : c.optForeSlideShow)->setValue(true);
        } else if (kind.startsWith(QLatin1String("movie"))) {
            ui.openAnswers = {dataFile(QStringLiteral("red.avi"))};
            c.optForeMovie->setValue(true);
            if (kind == QLatin1String("movie centred"))
                c.optMovieCenter->setValue(true);
        } else {
            c.optForeNothing->setValue(true);
        }
    }
    // Declared below the constructor but still set to false before its body runs, so the value
    // assigned there is the one that stays.
    bool exposed = false;
};

// What the window shows where a control lies: true when that place holds
// more than one colour (the control, or whatever covers its place, drawn).
bool drawnAt(QWidget* window, const QRect& place);

// The control may sit several frames deep, while the grab takes window coordinates, hence mapTo.
// For example, optMovieBounce lies at (16, 24) in FrameMovie, which lies at (168, 208) on its
// page, so it is at (184, 232) on that page.
bool drawnAt(QWidget* window, QWidget* control)
{
    return drawnAt(window, QRect(control->mapTo(window, QPoint(0, 0)), control->size()));
}

// A frame's title, where the frame overlaps other controls of the page.
bool titleDrawnAt(QWidget* window, Frame* frame)
{
    // Only the strip of the title is looked at: one line of text high, and the text's width plus
    // 16 pixels. The whole frame would also take in controls that share its area and would say
    // nothing about which of them is drawn.
    const QFontMetrics metrics(frame->font());
    return drawnAt(window, QRect(frame->mapTo(window, QPoint(0, 0)),
                                 QSize(metrics.horizontalAdvance(frame->title()) + 16, metrics.height())));
}

bool drawnAt(QWidget* window, const QRect& place)
{
    // Grabbing renders the window with its children as they are now, hidden ones left out. The
    // place must not be empty, as its corner pixel is read below before the loops begin.
    const QImage image = window->grab(place).toImage();
    // For looking at: every grab of the window, numbered, when asked for.
    if (qEnvironmentVariableIsSet("LUMIFRAME_SHOTS")) {
        // One counter for the whole run, so the numbers follow the order of the grabs across all
        // tests. It is padded to three digits: the first picture's name starts with 001.
        static int shot = 0;
        window->grab().save(QStringLiteral("%1/%2-%3-%4.png")
                                .arg(qEnvironmentVariable("LUMIFRAME_SHOTS"))
                                .arg(++shot, 3, 10, QLatin1Char('0'))
                                .arg(QString::fromLatin1(QTest::currentTestFunction()),
                                     QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_')));
    }
    // Every pixel is compared with the top left one, and the first that differs settles it. A bare
    // page is one flat colour and gives false; text, a border or a picture gives true. A control
    // painted in a single colour would count as not drawn.
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

// "fraStep(4)", "FrameMovie": the frame that holds a control.
QString holder(const QWidget* control)
{
    // The control must have a parent. A parent from a control array carries an Index property and
    // gives "fraStep(4)"; index 0 still gets its brackets. Without the property the index is -1
    // and the bare name comes back.
    const QWidget* parent = control->parentWidget();
    const QVariant arrayIndex = parent->property("Index");
    const int index = arrayIndex.isValid() ? arrayIndex.toInt() : -1;
    return parent->objectName() + (index >= 0 ? QStringLiteral("(%1)").arg(index) : QString());
}

} // namespace

// QtTest runs each slot once, or once for each row of the slot of the same name ending in _data.
// Every test builds its own Wizard, so no choice, file or stored setting passes from one row to
// the next.
class TestEffectsPasswordSound : public QObject {
    Q_OBJECT
private slots:
    void controlsAtDesignPlaces_data();
    void controlsAtDesignPlaces();
    void designValues();
    void effectControlsSuitTheForeground_data();
    void effectControlsSuitTheForeground();
    void slideShowEffects();
    void movieOptionsShowAndHideSpeedAtOnce();
    void speedLabel_data();
    void speedLabel();
    void typedKeys_data();
    void typedKeys();
    void pastedTextTakenAsItIs_data();
    void pastedTextTakenAsItIs();
    void passwordBoxFollowsTheCheckBox();
    void passwordTypedTwice_data();
    void passwordTypedTwice();
    void noSoundStates_data();
    void noSoundStates();
    void soundAndMovieExcludeEachOther();
    void selectSound_data();
    void selectSound();
    void selectSoundUnwritableStore();
    void testSoundDeviceAndStop_data();
    void testSoundDeviceAndStop();
    void testSoundEndsOrRepeats_data();
    void testSoundEndsOrRepeats();
    void unplayableSoundStopsByButton_data();
    void unplayableSoundStopsByButton();
    void leavingStopsTheSound_data();
    void leavingStopsTheSound();
};

void TestEffectsPasswordSound::controlsAtDesignPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("frame");
    // Positions are relative to the holding frame, not to the page or window. Every number in the
    // table is a multiple of 15, so the division in the test loses nothing: {4320, 2040, 1695,
    // 255} becomes 288, 136, 113, 17 pixels.
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");
    // Refers to the control's own hidden flag right after loading, not to whether the user can see
    // it: most of these controls lie on pages that are not in front then.
    QTest::addColumn<bool>("shown");
    // The name serves twice, as the label of the row in the test output and as the object name the
    // test searches for. Texts go through fromLatin1, so a row added here must keep to Latin-1
    // characters.
    auto row = [](const char* name, const char* frame, QRect twips, const char* caption,
                  const char* tooltip, bool shown) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(frame) << twips
                            << QString::fromLatin1(caption) << QString::fromLatin1(tooltip) << shown;
    };
    // Effects page
    row("lblNoForegroundImageMessage", "fraStep(4)", {2640, 1320, 4095, 495},
        "Since you have not selected a foreground Image No Special Effects are possible.", "", false);
    row("HScrollSpeed", "fraStep(4)", {4320, 2040, 1695, 255}, "", "", true);
    row("lblSpeed", "fraStep(4)", {4320, 2400, 2175, 255}, "Speed: ", "", true);
    row("txtImageStep", "fraStep(4)", {4320, 2760, 375, 285}, "1", "", true);
    row("lblImageStep", "fraStep(4)", {4920, 2760, 1815, 255}, "Image Step (Pixels)", "", true);
    row("FrameMovie", "fraStep(4)", {2520, 3120, 1575, 1215}, "Movie", "", true);
    row("optMovieBounce", "FrameMovie", {240, 360, 1095, 255}, "Bounce",
        "Click here if you want the movie to move around", true);
    row("optMovieCenter", "FrameMovie", {240, 720, 1095, 255}, "Centered",
        "Click here if you want the movie to remain centered", true);
    row("FrameVapor", "fraStep(4)", {4320, 3120, 2055, 1215}, "Vapor Trail", "", true);
    row("optForeVaporTrail", "FrameVapor", {240, 360, 1695, 255}, "Vapor Trail",
        "Click here if you want the image to leave a trail", true);
    row("optForeNoVaporTrail", "FrameVapor", {240, 720, 1695, 255}, "No Vapor Trail",
        "Click here if you don't want image to leave a trail", true);
    // Password page
    row("chkPassword", "fraStep(1)", {2640, 2280, 2295, 255}, "Yes Require a Password",
        "Click here to give the Screen Saver a password", true);
    row("lblPassword", "fraStep(1)", {2400, 2880, 735, 255}, "Password", "", false);
    row("txtPassword", "fraStep(1)", {3240, 2880, 1695, 285}, "", "Enter your password here", false);
    // Sound page
    row("lblSoundSelectionName", "fraStep(5)", {2520, 1560, 4455, 615}, "No Sound Selected", "", true);
    row("chkNoSound", "fraStep(5)", {4680, 2280, 1815, 255}, "No Sound", "Click here for no sound", true);
    row("cmdSelectSound", "fraStep(5)", {4680, 2640, 1695, 495}, "Choose Sound . . .",
        "Click here to select a sound", false);
    row("chkRepeatSound", "fraStep(5)", {4680, 3240, 1695, 255}, "Repeat the Sound",
        "Click here if you want the sound to repeat", false);
    row("cmdTestSound", "fraStep(5)", {4680, 3600, 1695, 495}, "&Play Sound", "Play the sound", false);
}

void TestEffectsPasswordSound::controlsAtDesignPlaces()
{
    QFETCH(QString, name);
    QFETCH(QString, frame);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    QFETCH(bool, shown);
    Wizard w;
    QVERIFY(w.loaded);
    // Searches the whole tree below the form, so a control is found however deep it lies. Its
    // place in the tree is then checked by holder().
    auto* control = w.form->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(holder(control), frame);
    // 15 twips a pixel at 96 DPI.
    QCOMPARE(control->geometry(),
             QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
    // A text box has no caption; for it the caption column holds the text it starts with, "1" for
    // txtImageStep and nothing for txtPassword.
    if (auto* box = qobject_cast<TextBox*>(control))
        QCOMPARE(box->Text(), caption);
    else
        QCOMPARE(Caption(control), caption);
    QCOMPARE(control->toolTip(), tooltip);
    // isHidden() asks about the control alone. isVisible() would also be false for every control
    // on a page that is not showing, whatever the control's own state.
    QCOMPARE(!control->isHidden(), shown);
}

void TestEffectsPasswordSound::designValues()
{
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    QCOMPARE(c.HScrollSpeed->Min(), 1);
    QCOMPARE(c.HScrollSpeed->Max(), 99);
    QCOMPARE(c.HScrollSpeed->SmallChange(), 1);
    // The step of a click in the bar's track. The "track" rows of speedLabel() rest on it, and
    // those for the two ends rest on the limits above.
    QCOMPARE(c.HScrollSpeed->LargeChange(), 4);
    QCOMPARE(c.HScrollSpeed->Value(), 1);
    QVERIFY(c.optMovieBounce->Value());
    QVERIFY(!c.optMovieCenter->Value());
    QVERIFY(c.optForeVaporTrail->Value());
    QVERIFY(!c.optForeNoVaporTrail->Value());
    // One group per frame: the movie's choice leaves the trail's alone.
    c.optMovieCenter->setValue(true);
    // Options exclude each other only within the same parent. If both frames' options shared one
    // parent, choosing Centered would have cleared Vapor Trail.
    QVERIFY(c.optForeVaporTrail->Value());
    QVERIFY(!c.optMovieBounce->Value());
    QCOMPARE(c.chkPassword->Value(), 0);
    // Disabled as well as hidden while the check box is clear; openTextBox() must therefore tick
    // the box before anything can be typed.
    QVERIFY(!c.txtPassword->isEnabled());
    QCOMPARE(c.txtPassword->echoMode(), QLineEdit::Password);
    QCOMPARE(c.chkNoSound->Value(), 1);
    QCOMPARE(c.chkRepeatSound->Value(), 0);
    // No device is named until a sound is tested. The row "WAV, no earlier test" of
    // testSoundDeviceAndStop() depends on this empty start.
    QVERIFY(c.MMControl1->DeviceType.isEmpty());
}

void TestEffectsPasswordSound::effectControlsSuitTheForeground_data()
{
    QTest::addColumn<QString>("foreground");
    // Each flag says whether something is to be drawn in that control's place. In the slide show
    // row only the last flag is checked, as the test skips the others there.
    QTest::addColumn<bool>("message");
    QTest::addColumn<bool>("speed");
    QTest::addColumn<bool>("vapor");
    QTest::addColumn<bool>("movie");
    QTest::addColumn<bool>("slides");
    QTest::newRow("image") << "image" << false << true << true << false << false;
    QTest::newRow("movie bouncing") << "movie" << false << true << false << true << false;
    // Differs from the bouncing movie only in speed: a movie that stands still has no use for a
    // speed or a step, while the Movie frame stays so the user can change back.
    QTest::newRow("movie centred") << "movie centred" << false << false << false << true << false;
    QTest::newRow("nothing") << "nothing" << true << false << false << false << false;
    QTest::newRow("slide show") << "slides" << false << false << false << false << true;
}

void TestEffectsPasswordSound::effectControlsSuitTheForeground()
{
    QFETCH(QString, foreground);
    QFETCH(bool, message);
    QFETCH(bool, speed);
    QFETCH(bool, vapor);
    QFETCH(bool, movie);
    QFETCH(bool, slides);
    Wizard w;
    QVERIFY(w.exposed);
    frmWizard& f = *w.form;
    const WizardControls c(f);
    // The foreground is chosen on its own page before the Effects page is entered, as a user would
    // do it, so that entering the page finds the choice already made.
    w.goTo(3);
    w.chooseForeground(foreground);
    w.goTo(4);
    QCOMPARE(f.CurrentStep, int16_t(4));
    // An empty message list shows that the choice was accepted without complaint; a refused one
    // would leave the page showing the effects of another foreground.
    QVERIFY(w.ui.messages.isEmpty());
    // What the user sees in each control's place (a slide show's effects
    // take the places of the others).
    QCOMPARE(titleDrawnAt(&f, c.FrameSlideEffects), slides);
    // The slide show frame lies over the others' places, so pixels there would be its own and
    // would prove nothing about the controls underneath.
    if (!slides) {
        QCOMPARE(drawnAt(&f, c.lblNoForegroundImageMessage), message);
        QCOMPARE(drawnAt(&f, c.lblSpeed), speed);
        QCOMPARE(drawnAt(&f, c.HScrollSpeed), speed);
        QCOMPARE(drawnAt(&f, c.lblImageStep), speed);
        QCOMPARE(drawnAt(&f, c.txtImageStep), speed);
        QCOMPARE(drawnAt(&f, c.FrameVapor), vapor);
        QCOMPARE(drawnAt(&f, c.FrameMovie), movie);
    }
    // The question and the step picture stay, whatever the foreground.
    QVERIFY(drawnAt(&f, f.lblStep(4)));
    // Without these two checks a page that was not drawn at all would satisfy every false in the
    // table.
    QVERIFY(drawnAt(&f, f.imgStep(4)));
}

void TestEffectsPasswordSound::slideShowEffects()
{
    // A slide show's effects have the step of their own, between Foreground
    // and Sound.
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(3);
    w.chooseForeground(QStringLiteral("slides"));
    // cmdNav(3) goes forward and cmdNav(2) back. The real button is pressed rather than the step
    // set, because the order of the pages is what is being tested here.
    f.cmdNav(3)->press();
    QCOMPARE(f.windowTitle(), QStringLiteral("Screen Saver Lumiframe - Effects"));
    QVERIFY(titleDrawnAt(&f, c.FrameSlideEffects));
    // Nothing is chosen for a new slide show, and the file name and the
    // date go only with the caption and the clock they add to.
    for (CheckBox* box : {c.chkSlideCaption, c.chkSlideCaptionFile, c.chkSlideClock, c.chkSlideClockDate,
                          c.chkSlidePanZoom, c.chkSlidePairs, c.chkSlideBlurFill})
        QCOMPARE(box->Value(), 0);
    // The box shows its lowest value as a word: 0 reads "any", so a new slide show leaves no
    // picture out for its rating.
    QCOMPARE(c.spnSlideRating->value(), 0);
    QCOMPARE(c.spnSlideRating->text(), QStringLiteral("any"));
    QVERIFY(!c.chkSlideCaptionFile->isEnabled());
    QVERIFY(!c.chkSlideClockDate->isEnabled());
    // Clicks 8 pixels from the left edge instead of at the centre, which mouseClick takes by
    // default, so the click lands near the tick box itself however wide the control is.
    QTest::mouseClick(c.chkSlideCaption, Qt::LeftButton, {}, QPoint(8, c.chkSlideCaption->height() / 2));
    QVERIFY(c.chkSlideCaptionFile->isEnabled());
    // The two pairs work apart: ticking the caption frees its file name but must leave the clock's
    // date disabled until the clock itself is ticked.
    QVERIFY(!c.chkSlideClockDate->isEnabled());
    QTest::mouseClick(c.chkSlideClock, Qt::LeftButton, {}, QPoint(8, c.chkSlideClock->height() / 2));
    QCOMPARE(c.chkSlideClock->Value(), 1);
    QVERIFY(c.chkSlideClockDate->isEnabled());
    // Every caption whole, within the frame, and the frame on the page.
    for (QAbstractButton* box : c.FrameSlideEffects->findChildren<QAbstractButton*>()) {
        // sizeHint() is the width the whole text needs in the current font. A longer caption or a
        // wider font that would be cut off fails here, with the text named.
        QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(box->text()));
        QVERIFY(c.FrameSlideEffects->rect().contains(box->geometry()));
    }
    // geometry() is relative to the parent, so the frame is compared with the page's rect(), which
    // starts at (0, 0), and not with the page's own geometry.
    QVERIFY(f.fraStep(4)->rect().contains(c.FrameSlideEffects->geometry()));
    // Access keys that clash with no other the user can reach from here.
    QMap<QChar, QString> keys;
    // Every page but Effects. What lies on none of these is either on the Effects page or outside
    // the pages, such as the navigation buttons, and can be reached by its key from here.
    const QList<QWidget*> otherPages{&f.Introduction(), &f.Password(), &f.Background(),
                                     &f.Foreground(), &f.Sound(), &f.Finished()};
    for (QWidget* control : f.findChildren<QWidget*>()) {
        if (std::any_of(otherPages.begin(), otherPages.end(),
                        [control](QWidget* page) { return page->isAncestorOf(control); }))
            continue;
        const auto* button = qobject_cast<QAbstractButton*>(control);
        const auto* label = qobject_cast<QLabel*>(control);
        // Only buttons and labels are asked for a text; any other widget gives an empty string and
        // is passed over by the test for the ampersand.
        const QString text = button ? button->text() : label ? label->text() : QString();
        const qsizetype amp = text.indexOf('&');
        // Skips what is hidden on this page, texts without an ampersand, and an ampersand at the
        // very end, where no letter follows to be read.
        if (!control->isVisibleTo(&f) || amp < 0 || amp + 1 >= text.size())
            continue;
        // Compared in lower case, since Alt+S and Alt+s are the same key. The map keeps the text
        // that took the letter first, so a failure can name both controls.
        const QChar key = text.at(amp + 1).toLower();
        QVERIFY2(!keys.contains(key), qPrintable(text + " and " + keys.value(key)));
        keys.insert(key, text);
    }
    // Also shows that the loop really collected keys; an empty map would have passed the check for
    // clashes without testing anything.
    QVERIFY(keys.contains('r'));
    // Forward leads to Sound and back returns to Effects, so the slide show's page has the same
    // neighbours in both directions.
    f.cmdNav(3)->press();
    QCOMPARE(f.windowTitle(), QStringLiteral("Screen Saver Lumiframe - Sound"));
    f.cmdNav(2)->press();
    QCOMPARE(f.windowTitle(), QStringLiteral("Screen Saver Lumiframe - Effects"));
}

void TestEffectsPasswordSound::movieOptionsShowAndHideSpeedAtOnce()
{
    Wizard w;
    QVERIFY(w.exposed);
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(3);
    w.chooseForeground(QStringLiteral("movie"));
    w.goTo(4);
    HScrollBar* bar = c.HScrollSpeed;
    QVERIFY(drawnAt(&f, bar));
    // Clicked while the page is showing, with no goTo() afterwards, so the controls must react to
    // the click itself and not to the page being entered again.
    QTest::mouseClick(c.optMovieCenter, Qt::LeftButton);
    QVERIFY(c.optMovieCenter->Value());
    // The casts give the list one common type; without them the different control classes would
    // keep the compiler from working out the type of the list.
    for (QWidget* control : {static_cast<QWidget*>(c.lblSpeed), static_cast<QWidget*>(bar),
                             static_cast<QWidget*>(c.lblImageStep), static_cast<QWidget*>(c.txtImageStep)})
        QVERIFY2(!drawnAt(&f, control), qPrintable(control->objectName()));
    QTest::mouseClick(c.optMovieBounce, Qt::LeftButton);
    for (QWidget* control : {static_cast<QWidget*>(c.lblSpeed), static_cast<QWidget*>(bar),
                             static_cast<QWidget*>(c.lblImageStep), static_cast<QWidget*>(c.txtImageStep)})
        QVERIFY2(drawnAt(&f, control), qPrintable(control->objectName()));
    // The speed set for a movie survives leaving the page and an image chosen later.
    bar->setValue(42);
    w.goTo(3);
    w.chooseForeground(QStringLiteral("nothing"));
    w.goTo(4);
    // Without a foreground the bar is not drawn, so value and caption are read from the controls
    // and not from the picture. A page that reset them on entry would show 1 here.
    QCOMPARE(bar->Value(), 42);
    QCOMPARE(c.lblSpeed->Caption(), QStringLiteral("Speed: 42 Fr/Sec"));
}

void TestEffectsPasswordSound::speedLabel_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("value");
    QTest::newRow("set 37") << "set" << 37 << 37;
    // Starts in the middle, at 50, so that a move to either end is a real change; the bar starts
    // at 1, and a change is what renews the label.
    QTest::newRow("right end") << "end" << 50 << 99;
    QTest::newRow("left end") << "home" << 50 << 1;
    QTest::newRow("arrow right") << "arrow" << 10 << 11;
    QTest::newRow("track right") << "track" << 10 << 14;
    // A page step of 4 from 97 would give 101; the bar stops at its maximum, and the label must
    // show the 99 that was kept. The row above stays within range: 10 and 4 make 14.
    QTest::newRow("track near the end") << "track" << 97 << 99;
}

void TestEffectsPasswordSound::speedLabel()
{
    QFETCH(QString, action);
    QFETCH(int, start);
    QFETCH(int, value);
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    // The design caption stays until the first change.
    QCOMPARE(c.lblSpeed->Caption(), QStringLiteral("Speed: "));
    HScrollBar* bar = c.HScrollSpeed;
    bar->setValue(start);
    // The actions stand for the keys and clicks on the bar and need no pixel positions, so the
    // test does not depend on how the style lays out the arrows. For "set" nothing more is done,
    // and start and value are the same.
    if (action == QLatin1String("end"))
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
    else if (action == QLatin1String("home"))
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
    else if (action == QLatin1String("arrow"))
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else if (action == QLatin1String("track"))
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(bar->Value(), value);
    QCOMPARE(c.lblSpeed->Caption(), QStringLiteral("Speed: %1 Fr/Sec").arg(value));
}

// Shows the page of "password" (its box enabled) or "step" (an image
// foreground chosen) and gives its text box.
TextBox* openTextBox(Wizard& w, const QString& box)
{
    // The form owns the box, so the pointer is good only as long as the wizard passed in. The
    // image foreground is chosen for the step box because that box is shown only for a moving
    // image or movie.
    frmWizard& f = *w.form;
    const WizardControls c(f);
    if (box == QLatin1String("password")) {
        w.goTo(1);
        c.chkPassword->setValue(1);
        return c.txtPassword;
    }
    w.goTo(3);
    w.chooseForeground(QStringLiteral("image"));
    w.goTo(4);
    return c.txtImageStep;
}

void TestEffectsPasswordSound::typedKeys_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");
    // The step box starts with its design "1"; Backspace is a key of its own.
    QTest::newRow("step: digits") << "step" << "0729" << "10729" << 0;
    // A refused key leaves the text alone and beeps once, so the box keeps its "1".
    QTest::newRow("step: minus") << "step" << "-" << "1" << 1;
    QTest::newRow("step: point") << "step" << "." << "1" << 1;
    QTest::newRow("step: letters") << "step" << "ab" << "1" << 2;
    // Three keys, two of them refused: the blank and the plus beep, and the 5 joins the "1" to
    // make "15".
    QTest::newRow("step: blank and plus") << "step" << " +5" << "15" << 2;
    // The first Backspace takes away the "1", the second finds the box empty and must not beep
    // either, and the 3 then stands alone.
    QTest::newRow("step: backspace") << "step" << "\b\b3" << "3" << 0;
    // The last letter lies beyond ASCII and takes the branch of its own in typedKeys(). Quotes and
    // punctuation must pass without a beep.
    QTest::newRow("password: letters, digits, punctuation")
        << "password" << "Ab9!-.,;\"'ä" << "Ab9!-.,;\"'ä" << 0;
    // Three blanks give three beeps, and the letters close up to "ab": blanks are refused wherever
    // they are typed, not only at the ends.
    QTest::newRow("password: blanks") << "password" << " a b " << "ab" << 3;
    QTest::newRow("password: backspace") << "password" << "xy\bz" << "xz" << 0;
}

void TestEffectsPasswordSound::typedKeys()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    Wizard w;
    TextBox* target = openTextBox(w, box);
    // Puts the cursor behind the design "1", so that "0729" becomes "10729" and Backspace has
    // something before it to delete.
    target->setCursorPosition(target->text().size());
    for (const QChar c : typed) {
        if (c == QLatin1Char('\b')) {
            QTest::keyClick(target, Qt::Key_Backspace);
        } else if (c.unicode() > 127) {
            // A letter of a keyboard layout beyond ASCII.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            // sendEvent delivers the key at once and does not take the event over, so one on the
            // stack will do. Only the character it carries says which letter was typed.
            QApplication::sendEvent(target, &press);
        } else {
            QTest::keyClicks(target, QString(c));
        }
    }
    QCOMPARE(target->Text(), text);
    // Counts over the life of this wizard, so a beep while the page was being opened would show
    // here as well.
    QCOMPARE(w.ui.beeps, beeps);
}

void TestEffectsPasswordSound::pastedTextTakenAsItIs_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("pasted");
    // Typed key by key, the minus, the point, the blank and the letter would each be refused.
    // Pasting passes by the filter, which looks at typed keys only.
    QTest::newRow("step") << "step" << "-1.5 x";
    QTest::newRow("password") << "password" << " two words ";
}

void TestEffectsPasswordSound::pastedTextTakenAsItIs()
{
    QFETCH(QString, box);
    QFETCH(QString, pasted);
    Wizard w;
    TextBox* target = openTextBox(w, box);
    // The step box starts with "1"; without clearing it the pasted text would be added to that and
    // could not be compared as a whole.
    target->clear();
    QApplication::clipboard()->setText(pasted);
    // Some platforms give no working clipboard. Reading the text back tells that apart from a box
    // that does not take the paste, which must still fail.
    if (QApplication::clipboard()->text() != pasted)
        QSKIP("no clipboard on this platform");
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(target->Text(), pasted);
    QCOMPARE(w.ui.beeps, 0);
}

void TestEffectsPasswordSound::passwordBoxFollowsTheCheckBox()
{
    Wizard w;
    QVERIFY(w.exposed);
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(1);
    // Before the first tick neither box nor label is drawn, so what is found after the click is
    // really the work of the click.
    QVERIFY(!drawnAt(&f, c.txtPassword));
    QVERIFY(!drawnAt(&f, c.lblPassword));

    QTest::mouseClick(c.chkPassword, Qt::LeftButton);
    QCOMPARE(c.chkPassword->Value(), 1);
    QVERIFY(drawnAt(&f, c.txtPassword));
    QVERIFY(drawnAt(&f, c.lblPassword));
    QVERIFY(drawnAt(&f, c.txtPasswordAgain));
    QVERIFY(drawnAt(&f, c.lblPasswordAgain));
    QVERIFY(c.txtPassword->isEnabled());
    QVERIFY(c.txtPassword->Text().isEmpty());
    // The window's focus (where its typed keys go once it is active).
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(c.txtPassword));

    // Typed where the focus went; shown masked, never as text.
    QTest::keyClicks(f.focusWidget(), QStringLiteral("Secret"));
    QCOMPARE(c.txtPassword->Text(), QStringLiteral("Secret"));
    // The expected text is six times the first character shown, so the test does not depend on
    // which mask character the style uses. The next check rules out that this character is the S
    // that was typed.
    QCOMPARE(c.txtPassword->displayText(), QString(6, c.txtPassword->displayText().at(0)));
    QVERIFY(c.txtPassword->displayText().at(0) != QLatin1Char('S'));

    QTest::mouseClick(c.chkPassword, Qt::LeftButton);
    QCOMPARE(c.chkPassword->Value(), 0);
    QVERIFY(!drawnAt(&f, c.txtPassword));
    QVERIFY(!drawnAt(&f, c.lblPassword));
    QVERIFY(!drawnAt(&f, c.txtPasswordAgain));
    QVERIFY(!c.txtPassword->isEnabled());
    // Kept while hidden: Finish ignores it then.
    QCOMPARE(c.txtPassword->Text(), QStringLiteral("Secret"));

    // Ticked by code while another page is shown (as start-up does): the box
    // shows, but the focus stays where it was.
    w.goTo(2);
    // Read after the page has changed, so that the only thing between the two readings is the tick
    // made by code.
    QWidget* focusBefore = f.focusWidget();
    c.chkPassword->setValue(1);
    // The box's own flag is asked, as its page is not in front and a grab could not show it.
    QVERIFY(!c.txtPassword->isHidden());
    QCOMPARE(f.focusWidget(), focusBefore);
}

void TestEffectsPasswordSound::passwordTypedTwice_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("again");
    QTest::addColumn<bool>("alike");
    QTest::newRow("alike") << "Secret" << "Secret" << true;
    // The blanks are sent as keys, and the password box refuses them, as typedKeys() shows.
    QTest::newRow("alike but for blanks around") << "Secret " << " Secret" << true;
    QTest::newRow("letter case does not count") << "Secret" << "SECRET" << true;
    QTest::newRow("a slip of a finger") << "Secret" << "Secrwt" << false;
    QTest::newRow("typed once") << "Secret" << "" << false;
    // The boxes take as many characters as the screen saver's prompt: more
    // are not typed, so a password too long to type there is never set.
    const QString longest(kMaxPasswordLength, QLatin1Char('s'));
    // The two texts differ only in their last three letters, beyond the limit. They count as alike
    // because both boxes have stopped at the same kMaxPasswordLength letters.
    QTest::newRow("longer than the prompt takes") << longest + "sss" << longest + "ttt" << true;
}

// Next leaves the Password page only with the password typed twice alike;
// otherwise the user stays there with both boxes emptied, and nothing is
// stored.
void TestEffectsPasswordSound::passwordTypedTwice()
{
    QFETCH(QString, first);
    QFETCH(QString, again);
    QFETCH(bool, alike);
    Wizard w;
    QVERIFY(w.exposed);
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(1);
    QTest::mouseClick(c.chkPassword, Qt::LeftButton);
    QTest::keyClicks(c.txtPassword, first);
    QTest::keyClicks(c.txtPasswordAgain, again);
    QTest::mouseClick(f.cmdNav(3), Qt::LeftButton);
    // A refusal has several parts that belong together: one message, the step unchanged, both
    // boxes emptied, and the focus in the first box ready for a new try.
    if (!alike) {
        QCOMPARE(w.ui.messages.size(), 1);
        QCOMPARE(w.ui.messages[0].text, QStringLiteral("The two passwords you typed are not the same. "
                                                      "Please type your password again in both boxes."));
        QCOMPARE(f.CurrentStep, int16_t(1));
        QVERIFY(c.txtPassword->Text().isEmpty() && c.txtPasswordAgain->Text().isEmpty());
        QCOMPARE(f.focusWidget(), static_cast<QWidget*>(c.txtPassword));
        // Should the boxes differ at Finish, it refuses too, on this page.
        c.txtPassword->setText(first);
        // Made equal for the moment, so that the Password page can be left and the last page
        // reached. The line after the step check makes the boxes differ again: "Secrwtx" or "x"
        // against "Secret".
        c.txtPasswordAgain->setText(first);
        w.goTo(6);
        QCOMPARE(f.CurrentStep, int16_t(6));
        c.txtPasswordAgain->setText(again + "x");
        f.cmdNav(4)->press();
        // The second message comes from Finish; the first was from Next. Finish also leads back to
        // the page where the mistake can be put right, and the window stays open.
        QCOMPARE(w.ui.messages.size(), 2);
        QCOMPARE(f.CurrentStep, int16_t(1));
        QVERIFY(f.isVisible());
        QCOMPARE(ReadSetting("Data", "PasswordValue", "<none>"), QStringLiteral("<none>"));
        return;
    }
    QVERIFY(w.ui.messages.isEmpty());
    QCOMPARE(f.CurrentStep, int16_t(2));
    w.goTo(6);
    // Finish writes the password, and the stored value is then handed to PasswordMatches instead
    // of being compared as text, so the check does not depend on the form in which it is stored.
    f.cmdNav(4)->press();
    // What the boxes held, blanks around it dropped.
    QVERIFY(PasswordMatches(c.txtPassword->Text().trimmed(), ReadSetting("Data", "PasswordValue")));
    QVERIFY(c.txtPassword->Text().size() <= kMaxPasswordLength);
}

void TestEffectsPasswordSound::noSoundStates_data()
{
    QTest::addColumn<QString>("sound");
    QTest::addColumn<bool>("testShown");
    QTest::addColumn<QString>("label");
    QTest::newRow("never chosen") << "" << false << "No Sound Selected";
    // The %1 is filled with the chosen path in the test. The other labels hold no %1, and arg()
    // leaves their text as it is.
    QTest::newRow("file found") << "chime.wav" << true << "Selected Sound is %1";
    QTest::newRow("file deleted") << "gone.wav" << false << "No Sound Selected";
    // The name ends like a sound file, but a folder is made under it: existing is not enough, it
    // must be a file. For "gone.wav" nothing is made at all.
    QTest::newRow("a folder") << "folder.wav" << false << "No Sound Selected";
    QTest::newRow("hidden file") << ".hidden.wav" << false << "No Sound Selected";
}

void TestEffectsPasswordSound::noSoundStates()
{
    QFETCH(QString, sound);
    QFETCH(bool, testShown);
    QFETCH(QString, label);
    Wizard w;
    QVERIFY(w.exposed);
    frmWizard& f = *w.form;
    const WizardControls c(f);
    const QString folder = makeFolder(w.store.folder(), QStringLiteral("sounds"));
    w.goTo(5);
    if (!sound.isEmpty()) {
        // Picked once (any name is taken), then "No Sound" ticked again.
        const QString path = folder + "/" + sound;
        if (sound == QLatin1String("folder.wav"))
            QDir().mkpath(path);
        else if (sound != QLatin1String("gone.wav"))
            writeFile(path, readFile(dataFile(QStringLiteral("chime.wav"))));
        // The button for choosing a sound is shown only while "No Sound" is clear, so the box must
        // be cleared before that button can be clicked.
        QTest::mouseClick(c.chkNoSound, Qt::LeftButton);
        w.ui.openAnswers = {path};
        QTest::mouseClick(c.cmdSelectSound, Qt::LeftButton);
        // The dialog's answer is taken even for the deleted file and the folder. Whether the file
        // can be found counts only when "No Sound" is cleared again below.
        QCOMPARE(f.Sound().SoundName(), path);
        QTest::mouseClick(c.chkNoSound, Qt::LeftButton);
        QCOMPARE(c.chkNoSound->Value(), 1);
    }
    // The step under test. The remembered name is looked at afresh: a file that is found brings
    // back its label and the test controls, anything else leaves only the button for choosing.
    QTest::mouseClick(c.chkNoSound, Qt::LeftButton);
    QCOMPARE(c.chkNoSound->Value(), 0);
    QVERIFY(drawnAt(&f, c.cmdSelectSound));
    QCOMPARE(drawnAt(&f, c.cmdTestSound), testShown);
    QCOMPARE(drawnAt(&f, c.chkRepeatSound), testShown);
    QCOMPARE(c.lblSoundSelectionName->Caption(), label.arg(f.Sound().SoundName()));
    QVERIFY(w.ui.messages.isEmpty());

    // Ticked again: only the box and the label remain.
    QTest::mouseClick(c.chkNoSound, Qt::LeftButton);
    // The label falls back to "No Sound Selected" even when a name is still remembered; it tells
    // what the screen saver will do, not which file was last picked.
    QCOMPARE(c.chkNoSound->Value(), 1);
    QVERIFY(!drawnAt(&f, c.cmdSelectSound));
    QVERIFY(!drawnAt(&f, c.cmdTestSound));
    QVERIFY(!drawnAt(&f, c.chkRepeatSound));
    QCOMPARE(c.lblSoundSelectionName->Caption(), QStringLiteral("No Sound Selected"));
}

void TestEffectsPasswordSound::soundAndMovieExcludeEachOther()
{
    Wizard w;
    QVERIFY(w.exposed);
    frmWizard& f = *w.form;
    const WizardControls c(f);
    const QString sound = writeFile(w.store.folder() + "/chime.wav", readFile(dataFile("chime.wav")));

    // A movie first: "No Sound" cannot be cleared.
    w.goTo(3);
    w.chooseForeground(QStringLiteral("movie"));
    QVERIFY(c.optForeMovie->Value());
    w.goTo(5);
    QTest::mouseClick(c.chkNoSound, Qt::LeftButton);
    QCOMPARE(w.ui.messages.size(), 1);
    QCOMPARE(w.ui.messages[0].text, QStringLiteral("You cannot have both Sound and Movie"));
    QCOMPARE(w.ui.messages[0].title, QStringLiteral("Error"));
    // The click is taken back: the box must be ticked again after the message, or the page would
    // promise a sound beside the movie.
    QCOMPARE(c.chkNoSound->Value(), 1);
    QVERIFY(!drawnAt(&f, c.cmdSelectSound));
    QVERIFY(!drawnAt(&f, c.cmdTestSound));
    QCOMPARE(c.lblSoundSelectionName->Caption(), QStringLiteral("No Sound Selected"));

    // Then no foreground and a sound: "Movie" cannot be selected.
    w.goTo(3);
    // Giving up the movie lifts the ban, and the same click that was refused above now clears the
    // box.
    w.chooseForeground(QStringLiteral("nothing"));
    w.goTo(5);
    QTest::mouseClick(c.chkNoSound, Qt::LeftButton);
    QCOMPARE(c.chkNoSound->Value(), 0);
    w.ui.openAnswers = {sound};
    QTest::mouseClick(c.cmdSelectSound, Qt::LeftButton);
    QVERIFY(drawnAt(&f, c.cmdTestSound));
    w.goTo(3);
    w.ui.openAnswers.clear();
    // The number of dialogs so far. It must be the same after the refusal, which shows that the
    // conflict is found before the user is asked for a movie file.
    const auto asked = w.ui.openRequests.size();
    c.optForeMovie->setValue(true);
    QCOMPARE(w.ui.messages.size(), 2);
    QCOMPARE(w.ui.messages[1].text, QStringLiteral("Cannot have both Movie and Sound"));
    QCOMPARE(w.ui.messages[1].title, QStringLiteral("Error"));
    // The refused option springs back to the one chosen before, so the group is never left without
    // a choice.
    QVERIFY(c.optForeNothing->Value());
    QCOMPARE(w.ui.openRequests.size(), asked);
    // The sound stays chosen.
    QCOMPARE(c.chkNoSound->Value(), 0);
    QCOMPARE(f.Sound().SoundName(), sound);
}

void TestEffectsPasswordSound::selectSound_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("cancel");
    const QByteArray wave = readFile(dataFile("chime.wav"));
    QTest::newRow("wave") << "sounds" << "chime.wav" << wave << false;
    QTest::newRow("midi") << "sounds" << "tune.mid" << readFile(dataFile("tune.mid")) << false;
    // Picking looks at neither ending nor content. Whether such a file plays comes out only in the
    // test, see unplayableSoundStopsByButton().
    QTest::newRow("text file taken as picked") << "sounds" << "notes.txt" << QByteArray("no sound\n") << false;
    QTest::newRow("zero bytes") << "sounds" << "empty.wav" << QByteArray() << false;
    // Folder and file name carry characters that a settings file or a label might mangle; path,
    // stored folder and caption must all come back unchanged.
    QTest::newRow("blanks, letters, quotes, commas")
        << "my sounds, \"best\" – Größe" << "chime «é», 'o'.wav" << wave << false;
    QTest::newRow("cancel") << "sounds" << "chime.wav" << wave << true;
}

void TestEffectsPasswordSound::selectSound()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, cancel);
    Wizard w;
    QVERIFY(w.exposed);
    frmWizard& f = *w.form;
    const WizardControls c(f);
    const QString path = writeFile(makeFolder(w.store.folder(), folder) + "/" + name, content);
    w.goTo(5);
    QTest::mouseClick(c.chkNoSound, Qt::LeftButton);
    if (!cancel)
        w.ui.openAnswers = {path};
    QTest::mouseClick(c.cmdSelectSound, Qt::LeftButton);
    QCOMPARE(w.ui.openRequests.size(), 1);
    QCOMPARE(w.ui.openRequests[0].title, QStringLiteral("Select a Sound File"));
    QVERIFY(w.ui.messages.isEmpty());
    // Read with a default no folder can have, so a cancelled dialog that wrote an empty folder
    // would still be noticed.
    const QString storedFolder = ReadSetting(QStringLiteral("Settings"), QStringLiteral("SoundDir"),
                                             QStringLiteral("<none>"));
    if (cancel) {
        QVERIFY(f.Sound().SoundName().isEmpty());
        QCOMPARE(storedFolder, QStringLiteral("<none>"));
        QCOMPARE(c.lblSoundSelectionName->Caption(), QStringLiteral("No Sound Selected"));
        QVERIFY(!drawnAt(&f, c.cmdTestSound));
        return;
    }
    QCOMPARE(f.Sound().SoundName(), path);
    QCOMPARE(storedFolder, QFileInfo(path).absolutePath());
    QCOMPARE(c.lblSoundSelectionName->Caption(), QStringLiteral("Selected Sound is ") + path);
    QVERIFY(drawnAt(&f, c.cmdTestSound));
    QVERIFY(drawnAt(&f, c.chkRepeatSound));
    QCOMPARE(c.chkNoSound->Value(), 0);

    // The next dialog opens where this file was taken; Cancel there keeps it.
    QTest::mouseClick(c.cmdSelectSound, Qt::LeftButton);
    // No new answer was scripted, so this second dialog is cancelled. The paths are compared in
    // absolute form, as the folder handed to the dialog may be written differently.
    QCOMPARE(QDir(w.ui.openRequests[1].initDir).absolutePath(), QFileInfo(path).absolutePath());
    QCOMPARE(f.Sound().SoundName(), path);
    QCOMPARE(c.lblSoundSelectionName->Caption(), QStringLiteral("Selected Sound is ") + path);
}

void TestEffectsPasswordSound::selectSoundUnwritableStore()
{
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(5);
    c.chkNoSound->setValue(0);
    // A folder where the store file should be: no write can succeed.
    // (Start-up has written the file already.)
    QVERIFY(QFile::remove(w.store.iniPath()));
    // A folder of that name keeps the settings file from being created. Removing the file first is
    // necessary, because a folder cannot be made where a file exists.
    QVERIFY(QDir().mkpath(w.store.iniPath()));
    w.ui.openAnswers = {dataFile("chime.wav")};
    c.cmdSelectSound->press();
    QCOMPARE(w.ui.messages.size(), 1);
    QCOMPARE(w.ui.messages[0].text, QStringLiteral("Unknown Sound File Type"));
    QCOMPARE(w.ui.messages[0].title, QStringLiteral("Error"));
    // The picked file exists and would play, but its folder could not be stored, and so the choice
    // as a whole is dropped: no name, no new label, no test button.
    QVERIFY(f.Sound().SoundName().isEmpty());
    QCOMPARE(c.lblSoundSelectionName->Caption(), QStringLiteral("No Sound Selected"));
    QVERIFY(c.cmdTestSound->isHidden());
}

void TestEffectsPasswordSound::testSoundDeviceAndStop_data()
{
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("plays");
    QTest::newRow("wav") << "" << "chime.wav" << "chime.wav" << "WaveAudio" << true;
    QTest::newRow("mid") << "" << "tune.mid" << "tune.mid" << "Sequencer" << true;
    // The ending in capitals names the Sequencer here, while "song.rmi" in the last row leaves the
    // device as it was. The content comes from the MIDI fixture, so only the name differs.
    QTest::newRow("RMI") << "" << "song.RMI" << "tune.mid" << "Sequencer" << true;
    // With no device named, the control finds one in the file.
    QTest::newRow("WAV, no earlier test") << "" << "CHIME.WAV" << "chime.wav" << "" << true;
    // The earlier test's device stays, and refuses a file of the other kind.
    QTest::newRow("WAV after a MIDI test") << "tune.mid" << "CHIME.WAV" << "chime.wav" << "Sequencer" << false;
    // The ending names no device, so the WaveAudio of the earlier test is still set when the MIDI
    // file is opened, and nothing plays.
    QTest::newRow("rmi after a wave test") << "chime.wav" << "song.rmi" << "tune.mid" << "WaveAudio" << false;
}

void TestEffectsPasswordSound::testSoundDeviceAndStop()
{
    QFETCH(QString, earlier);
    QFETCH(QString, name);
    QFETCH(QString, fixture);
    QFETCH(QString, device);
    QFETCH(bool, plays);
    Wizard w;
    QVERIFY(w.exposed);
    frmWizard& f = *w.form;
    const WizardControls c(f);
    const QString folder = makeFolder(w.store.folder(), QStringLiteral("sounds"));
    w.goTo(5);
    c.chkNoSound->setValue(0);
    // Plays and stops the earlier sound only for the device name it leaves behind. The recorded
    // commands are then cleared, so that the lists below start with the test that counts.
    if (!earlier.isEmpty()) {
        w.ui.openAnswers = {writeFile(folder + "/" + earlier, readFile(dataFile(earlier)))};
        c.cmdSelectSound->press();
        QTest::mouseClick(c.cmdTestSound, Qt::LeftButton);
        QTest::mouseClick(c.cmdTestSound, Qt::LeftButton);
        w.commands.clear();
    }
    w.ui.openAnswers = {writeFile(folder + "/" + name, readFile(dataFile(fixture)))};
    c.cmdSelectSound->press();
    c.chkRepeatSound->setValue(1);

    QTest::mouseClick(c.cmdTestSound, Qt::LeftButton);
    // The caption changes even when the device refuses the file: the button follows the user's
    // click, not the state of the device.
    QCOMPARE(c.cmdTestSound->text(), QStringLiteral("&Stop Sound"));
    QCOMPARE(c.MMControl1->DeviceType, device);
    QCOMPARE(c.MMControl1->FileName, f.Sound().SoundName());
    // Both commands are issued in every row, refused or not; whether they worked shows only in the
    // mode checked next.
    QCOMPARE(w.commands, QStringList({"Open", "Play"}));
    QCOMPARE(c.MMControl1->Mode(), plays ? MMControl::MediaMode::Playing : MMControl::MediaMode::NotOpen);
    QVERIFY(w.ui.messages.isEmpty());

    // Stop stops and closes the device; "Repeat the Sound" stays the user's
    // choice, and Finish writes it.
    QTest::mouseClick(c.cmdTestSound, Qt::LeftButton);
    QCOMPARE(c.cmdTestSound->text(), QStringLiteral("&Play Sound"));
    QCOMPARE(c.chkRepeatSound->Value(), 1);
    // Stop comes before Close, and both are sent even if the device never opened. Closing matters,
    // as a device left open would still hold the file.
    QCOMPARE(w.commands, QStringList({"Open", "Play", "Stop", "Close"}));
    QCOMPARE(c.MMControl1->Mode(), MMControl::MediaMode::NotOpen);
}

void TestEffectsPasswordSound::testSoundEndsOrRepeats_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("repeat");
    QTest::newRow("wave once") << "chime.wav" << false;
    QTest::newRow("wave repeated") << "chime.wav" << true;
    QTest::newRow("midi repeated") << "tune.mid" << true;
}

void TestEffectsPasswordSound::testSoundEndsOrRepeats()
{
    QFETCH(QString, fixture);
    QFETCH(bool, repeat);
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(5);
    c.chkNoSound->setValue(0);
    w.ui.openAnswers = {writeFile(w.store.folder() + "/" + fixture, readFile(dataFile(fixture)))};
    c.cmdSelectSound->press();
    c.chkRepeatSound->setValue(repeat ? 1 : 0);
    c.cmdTestSound->press();

    if (!repeat) {
        w.media->EndPlays();
        QVERIFY(w.done->wait());
        QCOMPARE(c.cmdTestSound->text(), QStringLiteral("&Play Sound"));
        // No Stop here: the sound ended by itself, and only the device had to be closed.
        QCOMPARE(w.commands, QStringList({"Open", "Play", "Close"}));
        QCOMPARE(c.MMControl1->Mode(), MMControl::MediaMode::NotOpen);
        return;
    }
    // Each end closes the device and plays the sound again, until stopped.
    for (int end = 1; end <= 2; ++end) {
        // The sound must be playing again before it can be ended again; ending it too early would
        // do nothing, and the second Done would never come.
        QTRY_COMPARE(w.media->Playing(), 1);
        w.media->EndPlays();
        QTRY_COMPARE(w.done->count(), end);
    }
    const QStringList again = {"Close", "Open", "Play"};
    // The first two commands and twice three more make the eight compared: Open, Play, then Close,
    // Open, Play for each of the two ends.
    QCOMPARE(w.commands.mid(0, 8), QStringList({"Open", "Play"}) + again + again);
    QCOMPARE(c.cmdTestSound->text(), QStringLiteral("&Stop Sound"));
    QCOMPARE(c.chkRepeatSound->Value(), 1);

    c.cmdTestSound->press();
    QCOMPARE(c.cmdTestSound->text(), QStringLiteral("&Play Sound"));
    QCOMPARE(c.chkRepeatSound->Value(), 1); // the user's choice, kept
    QCOMPARE(w.commands.mid(w.commands.size() - 2), QStringList({"Stop", "Close"}));
    // Nothing plays, and nothing starts again: a Done already on its way
    // would come within the shortest play.
    const int commandsAtStop = w.commands.size();
    QCOMPARE(w.media->Playing(), 0);
    w.media->EndPlays();
    // Twice the shortest play gives a late Done time to arrive. The counts below would betray a
    // sound that it had started again.
    QTest::qWait(2 * MMControl::MinimumPlayMs);
    QCOMPARE(w.commands.size(), commandsAtStop);
    QCOMPARE(w.media->Playing(), 0);
    QCOMPARE(c.cmdTestSound->text(), QStringLiteral("&Play Sound"));
    // The store keeps the choice the user made.
    w.goTo(6);
    f.cmdNav(4)->press();
    QFile written(w.store.iniPath());
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The leading line break ties the match to the start of a line, so a longer key that merely
    // ends in RepeatSound would not pass.
    QVERIFY(written.readAll().contains("\nRepeatSound=True"));
}

void TestEffectsPasswordSound::unplayableSoundStopsByButton_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("text file named wav") << "notes.wav" << QByteArray("This is no sound at all.\n");
    QTest::newRow("zero bytes, mid") << "empty.mid" << QByteArray();
    QTest::newRow("text file, no device") << "notes.txt" << QByteArray("still no sound\n");
    // The content does not matter: the file is there when it is picked and is removed before the
    // test button is clicked.
    QTest::newRow("missing since picked") << "gone.wav" << QByteArray("x");
}

void TestEffectsPasswordSound::unplayableSoundStopsByButton()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    Wizard w;
    QVERIFY(w.exposed);
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(5);
    c.chkNoSound->setValue(0);
    const QString path = writeFile(w.store.folder() + "/" + name, content);
    w.ui.openAnswers = {path};
    c.cmdSelectSound->press();
    QCOMPARE(f.Sound().SoundName(), path);
    c.chkRepeatSound->setValue(1);
    if (name == QLatin1String("gone.wav"))
        QFile::remove(path);

    QTest::mouseClick(c.cmdTestSound, Qt::LeftButton);
    // Nothing plays, yet the button offers Stop and no message appears, just as for a sound that
    // does play.
    QCOMPARE(c.cmdTestSound->text(), QStringLiteral("&Stop Sound"));
    QVERIFY(w.ui.messages.isEmpty());
    QCOMPARE(c.MMControl1->Mode(), MMControl::MediaMode::NotOpen);
    // The wizard goes on answering the user while the test is "playing".
    QTest::mouseClick(f.cmdNav(2), Qt::LeftButton);
    // Leaving the page and coming back does not stop the test either; the exact list of commands
    // below would show an extra Stop or Close.
    QCOMPARE(f.CurrentStep, int16_t(4));
    QTest::mouseClick(f.cmdNav(3), Qt::LeftButton);
    QCOMPARE(f.CurrentStep, int16_t(5));
    // A sound that never opened never ends, so no Done arrives. That is why "Repeat the Sound"
    // does not try it over and over, and why only the button ends the test.
    QCOMPARE(w.done->count(), 0);

    QTest::mouseClick(c.cmdTestSound, Qt::LeftButton);
    QCOMPARE(c.cmdTestSound->text(), QStringLiteral("&Play Sound"));
    QCOMPARE(w.commands, QStringList({"Open", "Play", "Stop", "Close"}));
    QVERIFY(w.ui.messages.isEmpty());
}

void TestEffectsPasswordSound::leavingStopsTheSound_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("window manager") << "close";
}

void TestEffectsPasswordSound::leavingStopsTheSound()
{
    QFETCH(QString, how);
    Wizard w;
    QVERIFY(w.exposed);
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(5);
    c.chkNoSound->setValue(0);
    w.ui.openAnswers = {writeFile(w.store.folder() + "/chime.wav", readFile(dataFile("chime.wav")))};
    c.cmdSelectSound->press();
    // With repeating on, a window that closed without ending the test would start the sound again,
    // and the counts at the end would show it.
    c.chkRepeatSound->setValue(1);
    c.cmdTestSound->press();
    QCOMPARE(c.MMControl1->Mode(), MMControl::MediaMode::Playing);

    // Three ways out that must all have the same effect. Esc goes to the widget with the focus, or
    // to the form when the application has none, as happens when the window is not active.
    if (how == QLatin1String("cancel"))
        QTest::mouseClick(f.cmdNav(1), Qt::LeftButton);
    else if (how == QLatin1String("esc"))
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f, Qt::Key_Escape);
    else
        f.close();
    QVERIFY(!f.isVisible());
    QCOMPARE(c.MMControl1->Mode(), MMControl::MediaMode::NotOpen);
    // Only the last command is checked: the device must end up closed, whatever was sent before
    // that.
    QCOMPARE(w.commands.last(), QStringLiteral("Close"));

    const int commandsAtClose = w.commands.size();
    QCOMPARE(w.media->Playing(), 0);
    // The form object lives on after its window is gone, so the control could still act. Waiting
    // twice the shortest play shows that it does not.
    QTest::qWait(2 * MMControl::MinimumPlayMs);
    QCOMPARE(w.commands.size(), commandsAtClose);
    QCOMPARE(w.media->Playing(), 0);
    QCOMPARE(c.MMControl1->Mode(), MMControl::MediaMode::NotOpen);
}

// Creates the QApplication that widgets need and runs the slots. The moc file must be included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestEffectsPasswordSound)
#include "tst_effectspasswordsound.moc"
