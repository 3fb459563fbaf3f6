// Finish: every write in its order and condition, the number patterns, the
// password kept or replaced, closing the wizard, and the confirmation box.
#include "controls/checkbox.h"
#include "controls/commandbutton.h"
#include "controls/hscrollbar.h"
#include "controls/label.h"
#include "controls/optionbutton.h"
#include "controls/textbox.h"
#include "copyright.h"
#include "enginepreview.h"
#include "fakemedia.h"
#include "frmabout.h"
#include "frmconfirm.h"
#include "frmwizard.h"
#include "password.h"
#include "pictures/picturebox.h"
#include "settingsstore.h"
#include "testsupport.h"
#include "uiservice.h"
#include "valueforms.h"
#include "wizardcontrols.h"
#include "wizardfixture.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

using Write = StoreWrite;
using Writes = StoreWrites;

// Fixes the section to "Data", where most of the writes go. The two writes outside it are spelled
// out in head().
Write data(const char* key, const QString& text) { return {"Data", QString::fromLatin1(key), text}; }

// A new slide show's writes up to its effects.
Writes newSlideShow()
{
    // Rows append either noSlideEffects() or their own effects and then the sound, because the
    // lists are compared in order. writes() replaces the mark <slides> with the real folder.
    return {data("Background", "Color"),        data("BackgroundColor", "0"),
            data("Foreground", "Slideshow"),     data("SlideShowSeconds", "10"),
            data("ForegroundImageFileName", "<slides>"), data("SlideShowFit", "True"),
            data("SlideShowWhole", "True"),      data("SlideShowOrder", "Name"),
            data("SlideShowSubfolders", "False"), data("SlideShowTransition", "None"),
            data("SlideShowMonitors", "Primary")};
}

// A slide show's effects as a new slide show writes them: none.
Writes noSlideEffects()
{
    // Effects that are off are still written, each with its own "off" value: "False", "Color" for
    // the fill and "0" for the rating. A later Finish therefore overwrites effects that an earlier
    // one had stored.
    return {data("SlideShowCaption", "False"), data("SlideShowCaptionFile", "False"),
            data("SlideShowClock", "False"),   data("SlideShowClockDate", "False"),
            data("SlideShowPanZoom", "False"), data("SlideShowPairs", "False"),
            data("SlideShowFill", "Color"),
            data("SlideShowMinRating", "0")};
}

// A wizard on a first-run store, or on a colour screen saver with the given
// keys written over it.
struct Wizard : WizardFixture {
    QString picture;
    // A folder holding a.jpg. Tests pick that file in the dialog, but the setting expected in the
    // store is this folder, not the file.
    QString slides;

    // No playback is tested here.
    explicit Wizard(const QMap<QString, QString>& saved = {}) : WizardFixture(true)
    {
        // The picture files are on disk before load() runs, so they can be opened from then on.
        picture = store.folder() + "/picture.jpg";
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        image.save(picture, "JPG");
        slides = makeFolder(store.folder(), "slides");
        image.save(slides + "/a.jpg", "JPG");
        load(saved);
    }
    // The user's choices, made through the pages' own handlers; a file
    // dialog gets the scripted answer.
    void pick(const QString& path) { ui.openAnswers.append(path); }
    // Works from whichever page the wizard is on, so a test may have walked some of the way
    // already. The "sound" row arrives at step 5 and needs one more press.
    void finish()
    {
        // A button takes a click only while its page is shown, so the pages are walked one by one
        // until the last, step 6. The loop relies on each press moving forward.
        while (form->CurrentStep < 6)
            form->cmdNav(3)->press();
        // The button that finishes. Its effects are complete when press() returns, since callers
        // look at the store and the confirmation box straight away.
        form->cmdNav(4)->press();
    }
};

// The writes every Finish begins with.
Writes head()
{
    // These two come first, which puts the password pair at positions 2 and 3. password() reads
    // the list by those positions.
    return {{"Copyright", "Copyright", QString::fromLatin1(kCopyrightMarker)},
            {"Version", "Version", "Version 1.0.2"}};
}

// No password is stored as a single blank, not as an empty string.
const Write kNoPassword[] = {data("Password", "False"), data("PasswordValue", " ")};

// What a wizard's Preview runs: a colour screen saver.
Writes previewWrites()
{
    // A full set in the order Finish uses: head, password, background, foreground, sound. Both the
    // preview started inside a test and the one run by the --preview-child process use it.
    return head() + Writes{data("Password", "False"), data("PasswordValue", " "),
                           data("Background", "Color"), data("BackgroundColor", "255"),
                           data("Foreground", "None"), data("Sound", "False")};
}

// The engine is looked for beside the test program, so both must be in the same folder.
QString engineProgram() { return QCoreApplication::applicationDirPath() + "/Lumifram"; }

// Whether the process has ended (at most a zombie not yet reaped).
bool gone(qint64 pid)
{
    // A process that is gone has no status file, so failing to open it counts as ended. A killed
    // one whose parent has not yet collected it still has the file, with a line such as "State:\tZ
    // (zombie)", and counts as ended too.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    return !status.open(QIODevice::ReadOnly) || status.readAll().contains("State:\tZ");
}

// The engines a process started, by their process numbers.
QList<qint64> enginesOf(qint64 parent) { return childProcesses(parent, "Lumifram"); }

} // namespace

// Lets a list of writes be a test data column, which Qt keeps in a QVariant. The macro specialises
// a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Writes)

class TestFinish : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs each private slot as a test, in this order. A slot ending in _data is not a
    // test itself: it fills the table, and the slot of the same name without the ending runs once
    // per row.
    void patterns_data();
    void patterns();
    void writes_data();
    void writes();
    void password_data();
    void password();
    void confirmation();
    void confirmationSuppressed();
    void dontShowAgainWritesAtOnce();
    void aboutBoxClosedFirst();
    void previewGivesWayToTheScreenSaver();
    void previewEndsWithTheWizard();
};

void TestFinish::patterns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("leading zeros") << "007" << "7";
    QTest::newRow("fraction up") << "2.7" << "3";
    // Tells the rounding apart from half to even, which would give 2.
    QTest::newRow("half away from zero") << "2.5" << "3";
    // The mirror of the row above: rounding half up would give -2 here.
    QTest::newRow("negative half") << "-2.5" << "-3";
    // Empty text is not taken as zero, whereas "000" in the next row keeps one digit.
    QTest::newRow("empty stays empty") << "" << "";
    QTest::newRow("zero") << "000" << "0";
    QTest::newRow("blanks around") << " 12 " << "12";
    // The text is read as a number and not digit by digit, so an exponent is worked out: 1 times
    // 10 to the third is 1000.
    QTest::newRow("exponent") << "1e3" << "1000";
    // Text that cannot be read as a number comes back unchanged, neither cut to "1" nor emptied.
    QTest::newRow("not a number: as typed") << "1+" << "1+";
    QTest::newRow("lone point") << "." << ".";
}

void TestFinish::patterns()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QCOMPARE(FormatHashHashZero(text), written);
}

void TestFinish::writes_data()
{
    // Most keys are matched whole, but those starting with "slide effects" or "movie" are matched
    // by that start. A new key beginning that way would land in those branches.
    QTest::addColumn<QString>("choices"); // what the user does, see writes()
    QTest::addColumn<Writes>("expected"); // after the head and the password

    // This key has no branch in writes(), so the row shows what an untouched first-run wizard
    // writes.
    QTest::newRow("colour") << "colour" << Writes{data("Background", "Color"), data("BackgroundColor", "0"),
                                                  data("Foreground", "None"), data("Sound", "False")};
    // Only the image option is chosen for this row, so "Centered" is the wizard's own default. The
    // colour is still written, after the picture's keys.
    QTest::newRow("centred image")
        << "centred" << Writes{data("Background", "Image"), data("BackgroundImageFileName", "<picture>"),
                               data("BackgroundImage", "Centered"), data("BackgroundColor", "0"),
                               data("Foreground", "None"), data("Sound", "False")};
    QTest::newRow("tiled image: no colour")
        << "tiled" << Writes{data("Background", "Image"), data("BackgroundImageFileName", "<picture>"),
                             data("BackgroundImage", "Tiled"), data("Foreground", "None"), data("Sound", "False")};
    // The step is typed as "012" and written as "12", having gone through the number pattern. It
    // stands before the trail setting here, while a bouncing movie has its step after the
    // centring.
    QTest::newRow("floating image with trail")
        << "floating" << Writes{data("Background", "Color"), data("BackgroundColor", "0"),
                                data("Foreground", "Image"), data("ForegroundImageFileName", "<picture>"),
                                data("ImageSpeed", "40"), data("ImageStep", "12"),
                                data("ForegroundVaporTrail", "True"), data("Sound", "False")};
    // Clearing the "whole" box changes SlideShowWhole alone: SlideShowFit stays "True".
    QTest::newRow("slide show, seconds 005")
        << "slides" << Writes{data("Background", "Color"), data("BackgroundColor", "0"),
                              data("Foreground", "Slideshow"), data("SlideShowSeconds", "5"),
                              data("ForegroundImageFileName", "<slides>"), data("SlideShowFit", "True"),
                              data("SlideShowWhole", "False"), data("SlideShowOrder", "Name"), data("SlideShowSubfolders", "False"),
                              data("SlideShowTransition", "None"), data("SlideShowMonitors", "Primary"),
                              } + noSlideEffects() + Writes{data("Sound", "False")};
    // Four ticked boxes give four different kinds of value: "Shuffle" instead of "Name", "True",
    // "Fade" instead of "None", and "All" instead of "Primary".
    QTest::newRow("slide show of a library")
        << "library" << Writes{data("Background", "Color"), data("BackgroundColor", "0"),
                               data("Foreground", "Slideshow"), data("SlideShowSeconds", "10"),
                               data("ForegroundImageFileName", "<slides>"), data("SlideShowFit", "True"),
                               data("SlideShowWhole", "True"), data("SlideShowOrder", "Shuffle"), data("SlideShowSubfolders", "True"),
                               data("SlideShowTransition", "Fade"), data("SlideShowMonitors", "All"),
                               } + noSlideEffects() + Writes{data("Sound", "False")};
    // Only the fit box is cleared. SlideShowWhole would otherwise be "True", as in newSlideShow(),
    // so the "False" here follows from the fit being off.
    QTest::newRow("slide show at its own size: not whole")
        << "slides own size" << Writes{data("Background", "Color"), data("BackgroundColor", "0"),
                                       data("Foreground", "Slideshow"), data("SlideShowSeconds", "10"),
                                       data("ForegroundImageFileName", "<slides>"), data("SlideShowFit", "False"),
                                       data("SlideShowWhole", "False"), data("SlideShowOrder", "Name"),
                                       data("SlideShowSubfolders", "False"), data("SlideShowTransition", "None"),
                                       data("SlideShowMonitors", "Primary"), } + noSlideEffects() + Writes{data("Sound", "False")};
    QTest::newRow("slide show with every effect")
        << "slide effects"
        << newSlideShow() + Writes{data("SlideShowCaption", "True"), data("SlideShowCaptionFile", "True"),
                                   data("SlideShowClock", "True"), data("SlideShowClockDate", "True"),
                                   data("SlideShowPanZoom", "True"), data("SlideShowPairs", "True"),
                                   data("SlideShowFill", "Blur"),
                                   data("SlideShowMinRating", "3"), data("Sound", "False")};
    // Both the file name and the clock's date are ticked while the caption and the clock are not.
    // A dependent setting is written "False" whatever its own box says, which makes the result
    // equal to no effects.
    QTest::newRow("slide show: a file name without its caption is not written as chosen")
        << "slide effects dependent only" << newSlideShow() + noSlideEffects() + Writes{data("Sound", "False")};
    QTest::newRow("centred movie: no step")
        << "movie centred" << Writes{data("Background", "Color"), data("BackgroundColor", "0"),
                                     data("Foreground", "Movie"), data("ForegroundImageFileName", "<movie>"),
                                     data("ImageSpeed", "1"), data("ForegroundMovieCentered", "True"),
                                     data("Sound", "False")};
    // The only difference from the centred movie is the "False" and the ImageStep that follows it.
    // A centred movie does not move, so it has no step to write.
    QTest::newRow("bouncing movie: step last")
        << "movie bouncing" << Writes{data("Background", "Color"), data("BackgroundColor", "0"),
                                      data("Foreground", "Movie"), data("ForegroundImageFileName", "<movie>"),
                                      data("ImageSpeed", "1"), data("ForegroundMovieCentered", "False"),
                                      data("ImageStep", "1"), data("Sound", "False")};
    QTest::newRow("sound, repeated")
        << "sound" << Writes{data("Background", "Color"), data("BackgroundColor", "0"), data("Foreground", "None"),
                             data("Sound", "True"), data("SelectedSound", "<sound>"), data("RepeatSound", "True")};
    // Clearing the "no sound" box is enough for Sound to be "True", even with no file chosen. The
    // file name is then written empty rather than left out.
    QTest::newRow("no sound chosen, box cleared")
        << "sound cleared only" << Writes{data("Background", "Color"), data("BackgroundColor", "0"),
                                          data("Foreground", "None"), data("Sound", "True"),
                                          data("SelectedSound", ""), data("RepeatSound", "False")};
}

void TestFinish::writes()
{
    QFETCH(QString, choices);
    QFETCH(Writes, expected);
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    const QString movie = QStringLiteral(LUMIFRAME_TEST_DATA "/red.avi");
    const QString sound = QStringLiteral(LUMIFRAME_TEST_DATA "/chime.wav");
    if (choices == "centred" || choices == "tiled") {
        // The answer is queued before the option is set, because setting it runs the page's
        // handler, which asks for the file. The same order holds in the branches below.
        w.pick(w.picture);
        c.optBkgImage->setValue(true);
        if (choices == "tiled")
            c.optBkgTiledImage->setValue(true);
    } else if (choices == "floating") {
        w.pick(w.picture);
        c.optForeImage->setValue(true);
        c.HScrollSpeed->setValue(40);
        c.txtImageStep->setText("012");
        c.optForeVaporTrail->setValue(true);
    } else if (choices == "slides") {
        // A file inside the folder is picked, yet the row expects the folder itself to be written.
        w.pick(w.slides + "/a.jpg");
        c.optForeSlideShow->setValue(true);
        c.txtSlideShowSeconds->setText("005");
        c.chkSlideShowWhole->setValue(0); // filling the screen, as the design did
    } else if (choices == "slides own size") {
        w.pick(w.slides + "/a.jpg");
        c.optForeSlideShow->setValue(true);
        c.chkSlideShowFit->setValue(0);
    } else if (choices == "library") {
        w.pick(w.slides + "/a.jpg");
        c.optForeSlideShow->setValue(true);
        for (CheckBox* box : {c.chkSlideShowShuffle, c.chkSlideShowSubfolders, c.chkSlideShowFade,
                              c.chkSlideShowAllMonitors})
            box->setValue(1);
    } else if (choices.startsWith("slide effects")) {
        w.pick(w.slides + "/a.jpg");
        c.optForeSlideShow->setValue(true);
        // False for "slide effects dependent only", which shares this branch but leaves the
        // caption and the clock unticked.
        const bool all = choices == "slide effects";
        // The dependent boxes are ticked before the ones they depend on. With every effect on, the
        // row expects them as "True", so a tick made early must not be lost when its parent is
        // ticked later.
        for (CheckBox* box : {c.chkSlideCaptionFile, c.chkSlideClockDate})
            box->setValue(1);
        if (all) {
            for (CheckBox* box : {c.chkSlideCaption, c.chkSlideClock, c.chkSlidePanZoom, c.chkSlidePairs,
                                  c.chkSlideBlurFill})
                box->setValue(1);
            c.spnSlideRating->setValue(3);
        }
    } else if (choices.startsWith("movie")) {
        w.pick(movie);
        c.optForeMovie->setValue(true);
        (choices == "movie centred" ? c.optMovieCenter : c.optMovieBounce)->setValue(true);
    } else if (choices == "sound") {
        w.pick(sound);
        while (f.CurrentStep < 5) // a button on a page not shown takes no click
            f.cmdNav(3)->press();
        c.chkNoSound->setValue(0);
        // This press, not the clearing of the box above, asks for the file and uses up the queued
        // answer.
        c.cmdSelectSound->press();
        c.chkRepeatSound->setValue(1);
    } else if (choices == "sound cleared only") {
        // Setting a value works on a page that is not shown, unlike a press, so the wizard need
        // not be moved to the sound page first.
        c.chkNoSound->setValue(0);
    }
    // None of the choices may bring up a message. This is checked before Finish, so a message here
    // comes from the choices themselves.
    QCOMPARE(w.ui.messages.size(), 0);

    Writes full = head();
    full << kNoPassword[0] << kNoPassword[1];
    // Each write is copied, so filling in the paths leaves the row's data alone. The paths are
    // filled in here because the store's folder is known only once the wizard exists.
    for (Write write : expected) {
        write.text.replace("<picture>", w.picture).replace("<slides>", w.slides);
        write.text.replace("<movie>", movie).replace("<sound>", sound);
        full << write;
    }
    // The whole lists are compared, so a write that is extra, missing or out of order fails. They
    // are asked for before Finish is pressed, whatever page the wizard is on.
    QCOMPARE(f.FinishWrites(), full);

    // And the store holds them after Finish.
    w.finish();
    for (const Write& write : full)
        QCOMPARE(ReadSetting(write.section, write.key, "<none>"), write.text);
}

void TestFinish::password_data()
{
    // Empty means no password was stored, and the wizard then starts on a first-run store.
    QTest::addColumn<QString>("stored"); // the digest start-up found
    QTest::addColumn<int>("ticked");
    QTest::addColumn<QString>("typed");
    // The single blank also decides the Password flag: it goes with "False", anything else with
    // "True".
    QTest::addColumn<QString>("expected"); // "<digest of X>", the stored one, or " "
    QTest::newRow("typed") << "" << 1 << "  secret " << "<digest of secret>";
    // A ticked box alone does not turn the password on. The blanks are trimmed to nothing and
    // there is no digest to keep, so the result is the same as with the box clear.
    QTest::newRow("only blanks, none stored") << "" << 1 << "   " << " ";
    // An empty box means "unchanged": the digest is written back exactly as it was found, not
    // digested again.
    QTest::newRow("empty box keeps the stored one") << "$argon2id$stored" << 1 << "" << "$argon2id$stored";
    QTest::newRow("typed replaces the stored one") << "$argon2id$stored" << 1 << "new" << "<digest of new>";
    QTest::newRow("cleared: typed ignored") << "" << 0 << "secret" << " ";
    // Clearing the box overwrites the old digest with a blank, so ticking it again later does not
    // bring the old password back.
    QTest::newRow("cleared: stored dropped") << "$argon2id$stored" << 0 << "" << " ";
}

void TestFinish::password()
{
    QFETCH(QString, stored);
    QFETCH(int, ticked);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    Wizard w(stored.isEmpty() ? QMap<QString, QString>{}
                              : QMap<QString, QString>{{"Password", "True"}, {"PasswordValue", stored}});
    frmWizard& f = *w.form;
    const WizardControls c(f);
    QCOMPARE(f.Password().StoredPasswordDigest(), stored);
    c.chkPassword->setValue(ticked);
    c.txtPassword->setText(typed);
    const Writes writes = f.FinishWrites();
    // By the time the writes exist, the box itself holds the trimmed text: "  secret " has become
    // "secret".
    QCOMPARE(c.txtPassword->Text(), typed.trimmed());
    QCOMPARE(writes[2].key, QString("Password"));
    QCOMPARE(writes[3].key, QString("PasswordValue"));
    QCOMPARE(writes[2].text, QString(expected == " " ? "False" : "True"));
    if (expected.startsWith("<digest of ")) {
        // "<digest of " is 11 characters long, so mid(11) leaves "secret>" and chopped(1) takes
        // off the ">".
        const QString password = expected.mid(11).chopped(1);
        // The digest is tested by matching rather than by its text. Lower and upper case must both
        // match, so case does not count in a password.
        QVERIFY(PasswordMatches(password.toLower(), writes[3].text));
        QVERIFY(PasswordMatches(password.toUpper(), writes[3].text));
        QVERIFY(!writes[3].text.contains(password));
    } else {
        QCOMPARE(writes[3].text, expected);
    }
}

void TestFinish::confirmation()
{
    Wizard w;
    w.form->Show();
    // Set up before Finish, so that an end signalled too early, with the box still open, would be
    // counted.
    QSignalSpy ended(w.form.get(), &frmWizard::ended);
    w.finish();
    // Finish hides the wizard but does not end it: the end is signalled only once the box is
    // answered.
    QVERIFY(!w.form->isVisible());
    frmConfirm* box = w.form->Confirmation();
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QCOMPARE(ended.count(), 0);
    QCOMPARE(box->windowTitle(), QString("Screen Saver Created"));
    QCOMPARE(box->lblConfirm->Caption(), QString("The Screen Saver has been created!"));
    // The blank at the end is part of the expected text.
    QCOMPARE(box->chkDontShowAgain->text(), QString("Don't show this dialog in the future. "));
    QCOMPARE(box->cmdOK->text(), QString("OK"));
    QCOMPARE(box->chkDontShowAgain->Value(), 0);
    // Centred on the screen.
    const QRect screen = box->screen()->availableGeometry();
    // Two pixels either way are allowed, since an even width or height has no exact middle pixel.
    QVERIFY(qAbs(box->frameGeometry().center().x() - screen.center().x()) <= 2);
    QVERIFY(qAbs(box->frameGeometry().center().y() - screen.center().y()) <= 2);
    // What the user sees: the picture and the text are drawn.
    const QImage shown = box->grab().toImage();
    const QPoint picture = box->Image1->geometry().center();
    // Compares the middle of the picture with a spot near the box's corner. Were the picture not
    // drawn, both would show the same background.
    QVERIFY(shown.pixel(picture) != shown.pixel(2, 2));

    // Esc does nothing; Enter is OK and ends the run.
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(box->isVisible());
    // OK may delete the box as well as hide it. The guarded pointer turns null in that case, where
    // the plain one would dangle.
    QPointer<frmConfirm> guard = box;
    QTest::keyClick(box->cmdOK, Qt::Key_Return);
    QVERIFY(guard.isNull() || !guard->isVisible());
    QCOMPARE(ended.count(), 1);
    // Answering OK with the box unticked stores nothing, not even an empty value.
    QCOMPARE(ReadSetting("Settings", "ConfirmScreen", "<none>"), QString("<none>"));
}

void TestFinish::confirmationSuppressed()
{
    Wizard w;
    // Written after the wizard is set up, so Finish has to look at the setting when it is pressed
    // and not rely on a value read at start-up.
    WriteSetting("Settings", "ConfirmScreen", "DontShow");
    QSignalSpy ended(w.form.get(), &frmWizard::ended);
    w.finish();
    QVERIFY(!w.form->Confirmation());
    // With no box to answer, Finish itself signals the end, and the settings are written all the
    // same.
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ReadSetting("Version", "Version"), QString("Version 1.0.2"));
}

void TestFinish::dontShowAgainWritesAtOnce()
{
    Wizard w;
    w.finish();
    frmConfirm* box = w.form->Confirmation();
    QVERIFY(box);
    // Each click writes at once, so the choice is stored before OK is pressed.
    box->chkDontShowAgain->click();
    QCOMPARE(ReadSetting("Settings", "ConfirmScreen"), QString("DontShow"));
    box->chkDontShowAgain->click();
    QCOMPARE(ReadSetting("Settings", "ConfirmScreen", "<none>"), QString());
    box->cmdOK->press();
    // Cleared again before OK: the box comes back after the next Finish.
    w.form = std::make_unique<frmWizard>(w.ui);
    // The new wizard runs on the same store, so it meets the empty value left by the first.
    QVERIFY(w.form->Form_Load());
    w.finish();
    QVERIFY(w.form->Confirmation());
}

void TestFinish::aboutBoxClosedFirst()
{
    Wizard w;
    w.form->Show();
    w.form->cmdNav(0)->press();
    // Guarded because closing the about box may delete it. The check after Finish accepts either a
    // deleted box or a hidden one.
    QPointer<frmAbout> about = w.form->About();
    QVERIFY(about && about->isVisible());
    w.finish();
    QVERIFY(about.isNull() || !about->isVisible());
    QVERIFY(w.form->Confirmation()->isVisible());
}

// A running Preview never keeps the real screen saver out (a start by
// xss-lock, a session lock, a suspend): the preview gives way, the screen
// saver runs.
void TestFinish::previewGivesWayToTheScreenSaver()
{
    TestStore store;
    // The settings for the real screen saver. The preview gets its own from previewWrites(), with
    // a different colour.
    store.writeColourSaver({{"BackgroundColor", "65280"}});
    EnginePreview preview;
    QSignalSpy ended(&preview, &EnginePreview::ended);
    QString problem;
    QVERIFY2(preview.Start(previewWrites(), problem), qPrintable(problem));
    // The preview's engine has to be running before the real one starts, or there would be nothing
    // to give way.
    QTRY_COMPARE(enginesOf(QCoreApplication::applicationPid()).size(), 1);
    QProcess real;
    real.start(engineProgram(), {"/s"});
    QVERIFY(real.waitForStarted());
    QVERIFY(ended.wait(10000));
    // The real screen saver gets half a second more after the preview has ended, so that one which
    // also quits is caught by the next check.
    QTest::qWait(500);
    QCOMPARE(real.state(), QProcess::Running);
    // The real engine runs until it is stopped, so the test has to end it.
    killEngine(real);
}

// However the wizard ends (killed at logout), its preview ends with it, and
// the preview's store folder is gone.
void TestFinish::previewEndsWithTheWizard()
{
    TestStore store;
    QTemporaryDir temporary;
    QProcess wizard; // this program, as a wizard that runs a preview
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Temporary folders are made under TMPDIR, so the child's go into a folder of their own. That
    // folder being empty then proves that the preview's store is gone.
    environment.insert("TMPDIR", temporary.path());
    wizard.setProcessEnvironment(environment);
    // The argument sends the new process down the first branch of main(), where it runs a preview
    // instead of the tests.
    wizard.start(QCoreApplication::applicationFilePath(), {"--preview-child"});
    QVERIFY(wizard.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(enginesOf(wizard.processId()).size(), 1, 10000);
    // The number is taken while the wizard lives: once it is dead, the engine is no longer its
    // child and enginesOf() would not find it.
    const qint64 engine = enginesOf(wizard.processId()).first();
    // Its store goes once the engine has read it.
    QTRY_VERIFY_WITH_TIMEOUT(QDir(temporary.path()).isEmpty(), 10000);
    // On Unix this is SIGKILL, so no destructor or handler runs in the wizard. The engine has to
    // end without being told by it, and the store folder must have been removed already.
    wizard.kill();
    QVERIFY(wizard.waitForFinished());
    QTRY_VERIFY_WITH_TIMEOUT(gone(engine), 10000);
    QVERIFY(QDir(temporary.path()).isEmpty());
}

int main(int argc, char* argv[])
{
    // The wizard of previewEndsWithTheWizard: a preview, until it is killed.
    if (argc > 1 && qstrcmp(argv[1], "--preview-child") == 0) {
        QApplication app(argc, argv);
        EnginePreview preview;
        QString problem;
        // If the preview cannot start, the child leaves with 1, and the test waiting for its
        // engine runs into the time limit.
        if (!preview.Start(previewWrites(), problem))
            return 1;
        // The event loop keeps the child and its preview alive until the test kills it.
        return QApplication::exec();
    }
    QApplication app(argc, argv);
    TestFinish test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_finish.moc"
