// The builder's start-up: the first run, the first step, every page restored
// from the last Finish, the restore error handler for each step that fails,
// the window's placement, a second builder, damaged stores, and closing.
#include "controls/checkbox.h"
#include "controls/commandbutton.h"
#include "controls/frame.h"
#include "controls/hscrollbar.h"
#include "controls/label.h"
#include "controls/optionbutton.h"
#include "controls/textbox.h"
#include "copyright.h"
#include "fakemedia.h"
#include "files/systemname.h"
#include "frmabout.h"
#include "frmconfirm.h"
#include "frmwizard.h"
#include "hungshare.h"
#include "pictures/picturebox.h"
#include "previewloader.h"
#include "settingsstore.h"
#include "storekeys.h"
#include "testsupport.h"
#include "twips.h"
#include "uiservice.h"
#include "wizardcontrols.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

// Tests compare the shown messages with this text as whole lists. QStringList(2, kRestoreMessage)
// stands for two failed steps and a count of 0 gives the empty list, so an extra or a different
// message fails the test too.
const QString kRestoreMessage = QStringLiteral(
    "Can't Find Drive - Probably CD-ROM with Images not in Drive - To prevent trouble resetting your Choices");

// Files a restored store can point at, made in the test's own folder.
struct Media {
    // Set by the constructor as absolute or test-data paths. Tables name them through
    // placeholders, because a data function runs before the folder of its test exists.
    QString picture; // a small red JPEG
    QString noPicture; // text with a picture's name
    QString slides; // a folder with two pictures
    QString emptyFolder;
    QString library; // pictures only in a folder below
    QString movie;
    QString sound;
    QString missing;
    QString linkLoop; // a file test that fails: a loop of links

    // Makes the files below root, which must exist already. The one red image is saved first and
    // then reused for the slides and the library, so a red pixel in a preview proves that a
    // picture from here was loaded.
    explicit Media(const QString& root)
    {
        picture = root + "/red picture.jpg";
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(picture, "JPG");
        noPicture = root + "/not a picture.jpg";
        // The words reach the disk at the latest when this object closes at the end of the
        // constructor; nothing reads the file before that. The name ends in .jpg, so a check by
        // name or by existence passes and only loading the picture fails.
        QFile text(noPicture);
        text.open(QIODevice::WriteOnly);
        text.write("this is no picture\n");
        slides = makeFolder(root, "slides");
        image.save(slides + "/one.jpg", "JPG");
        image.save(slides + "/two.jpg", "JPG");
        emptyFolder = makeFolder(root, "empty");
        library = makeFolder(root, "library");
        // The picture lies one level down, in 2019, and none beside it. The library therefore
        // holds a slide only when subfolders are searched.
        image.save(makeFolder(library, "2019") + "/one.jpg", "JPG");
        // The macro has to be a string literal, since it is joined to the file name at compile
        // time. Movie and sound come from the test data folder and are not copied, so a test must
        // not change them.
        movie = QStringLiteral(LUMIFRAME_TEST_DATA "/red.avi");
        sound = QStringLiteral(LUMIFRAME_TEST_DATA "/chime.wav");
        // Only the name is set; no file is made under it. It gives a plain "not there", as opposed
        // to linkLoop, where the question itself ends in an error.
        missing = root + "/gone.jpg";
        linkLoop = root + "/loop/picture.jpg";
        // The link points to itself. Looking up anything below it makes the system give up with an
        // error about too many links, which is not the same answer as "no such file".
        QFile::link(root + "/loop", root + "/loop");
    }

    // "<picture>" and the like stand for the files above.
    QString expand(QString value) const
    {
        value.replace("<picture>", picture);
        value.replace("<noPicture>", noPicture);
        value.replace("<slides>", slides);
        value.replace("<emptyFolder>", emptyFolder);
        value.replace("<library>", library);
        value.replace("<movie>", movie);
        value.replace("<sound>", sound);
        value.replace("<missing>", missing);
        value.replace("<linkLoop>", linkLoop);
        return value;
    }
};

using Keys = QMap<QString, QString>;

// A store, the files it names, and a wizard loaded from it.
struct Builder {
    RecordingMediaPlayers players; // no playback is tested here: outlives the form
    TestStore store;
    Media media{store.folder()};
    RecordingUiService ui;
    std::unique_ptr<frmWizard> form;
    // Reads through form, so it can be called only once load() or the test itself has made the
    // wizard.
    WizardControls controls() const { return WizardControls(*form); }
    // What Form_Load returned. It stays false until load() has run, and secondBuilder shows the
    // case where the wizard itself answers false.
    bool loaded = false;

    // Data keys (placeholders expanded) behind the copyright marker, and
    // Settings keys; then the wizard loads.
    void load(const Keys& dataKeys, const Keys& settingsKeys = {}, bool marker = true)
    {
        if (marker)
            store.writeMarker();
        for (auto it = dataKeys.cbegin(); it != dataKeys.cend(); ++it)
            WriteSetting("Data", it.key(), media.expand(it.value()));
        for (auto it = settingsKeys.cbegin(); it != settingsKeys.cend(); ++it)
            WriteSetting("Settings", it.key(), it.value());
        form = std::make_unique<frmWizard>(ui);
        loaded = form->Form_Load();
    }
    QStringList messages() const
    {
        QStringList texts;
        for (const auto& m : ui.messages)
            texts << m.text;
        return texts;
    }
    // What the user sees of a page: the wizard on that step, grabbed.
    QImage page(int step)
    {
        form->Show();
        while (form->CurrentStep < step)
            form->cmdNav(3)->press();
        while (form->CurrentStep > step)
            form->cmdNav(2)->press();
        // Restored pictures arrive from their thread through the event loop.
        if (!QTest::qWaitFor([this] { return !form->Previews().busy(); }, 10000))
            qWarning("the previews are still on their way");
        return form->grab().toImage();
    }
};

QString data(const char* key) { return ReadSetting("Data", QString::fromLatin1(key), "<none>"); }

// The centre of a control, in the wizard's coordinates.
QPoint centreIn(const QWidget* control, const QWidget* window)
{
    return control->mapTo(window, control->rect().center());
}

// JPEG does not keep colours exactly, so each channel may be off by up to 39. Against red (255, 0,
// 0) a pixel of (220, 20, 10) passes and one of (215, 0, 0) does not. Transparency is ignored.
bool nearColour(QRgb pixel, QColor expected)
{
    return qAbs(qRed(pixel) - expected.red()) < 40 && qAbs(qGreen(pixel) - expected.green()) < 40 &&
           qAbs(qBlue(pixel) - expected.blue()) < 40;
}

// The option of the foreground group that is selected, by name.
QString foregroundChoice(const frmWizard& w)
{
    const WizardControls c(w);
    if (c.optForeImage->Value())
        return "Image";
    if (c.optForeSlideShow->Value())
        return "Slideshow";
    if (c.optForeMovie->Value())
        return "Movie";
    if (c.optForeNothing->Value())
        return "Nothing";
    // No row expects this text, so a page left without a selected option fails the comparison with
    // a readable reason.
    return "none selected";
}

// Centred or tiled counts only while the image option is on. "Tiled" here means that the image
// option is on and the centred one is off.
QString backgroundChoice(const frmWizard& w)
{
    const WizardControls c(w);
    if (c.optBkgColor->Value())
        return "Color";
    if (c.optBkgImage->Value())
        return c.optBkgCenteredImage->Value() ? "Centered" : "Tiled";
    return "none selected";
}

// Packs the colour the way BackgroundColor is stored, with red in the lowest byte: (255, 0, 0)
// gives 255, green (0, 255, 0) gives 65280 and white 16777215. Rows can thus use the same number
// for the stored and the expected colour.
qint64 swatch(const frmWizard& w)
{
    const WizardControls c(w);
    const QColor colour = c.PictureBoxColor->BackColor();
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

} // namespace

// Qt Test runs the private slots in this order and a test once for each row of the slot with the
// same name and _data. The class has no fields: every test makes its own Builder, so no store or
// wizard carries over from one row to the next.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void firstRun();
    void firstStep_data();
    void firstStep();
    void password_data();
    void password();
    void background_data();
    void background();
    void foreground_data();
    void foreground();
    void slideShowChoices_data();
    void slideShowChoices();
    void sound_data();
    void sound();
    void movieAndSoundTogether();
    void failingStep_data();
    void failingStep();
    void pictureBehindClosedFolder();
    void rememberedFilesOnAHungShare();
    void pictureBrokenAfterItsHeader();
    void pictureNamedInAnotherEncoding();
    void placement_data();
    void placement();
    void secondBuilder();
    void damagedStore_data();
    void damagedStore();
    void closing();
};

void TestStartup::firstRun()
{
    Builder b;
    b.load({}, {}, false);
    QVERIFY(b.loaded);
    frmWizard& w = *b.form;
    const WizardControls c(w);
    QVERIFY(b.ui.messages.isEmpty());
    QCOMPARE(w.CurrentStep, int16_t(0));

    QCOMPARE(backgroundChoice(w), QString("Color"));
    // A store without a colour gives black, not the colour the page was designed with.
    QCOMPARE(swatch(w), 0);
    QCOMPARE(foregroundChoice(w), QString("Nothing"));
    QCOMPARE(c.chkNoSound->Value(), 1);
    QCOMPARE(c.chkPassword->Value(), 0);
    QCOMPARE(c.HScrollSpeed->Value(), 1);

    // Only the install folder is stored; closing adds the placement.
    QSettings ini(b.store.iniPath(), QSettings::IniFormat);
    QCOMPARE(ini.allKeys(), QStringList{"Installation/Location"});
    QCOMPARE(ini.value("Installation/Location").toString(),
             QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    // Unload writes the place and size; loading alone must not. The keys are therefore compared
    // once before and once after it.
    w.Unload();
    // Makes this QSettings object take in what the wizard has written to the file since; without
    // it the count could still be the old one.
    ini.sync();
    QCOMPARE(ini.allKeys().size(), 5);
    // The design's place and size in twips. At 96 dots an inch a pixel is 15 twips, so the left
    // edge of 1965 is pixel 131 and the width of 7155 is 477 pixels.
    QCOMPARE(ReadSetting("Settings", "MainLeft"), QString("1965"));
    QCOMPARE(ReadSetting("Settings", "MainTop"), QString("1815"));
    QCOMPARE(ReadSetting("Settings", "MainWidth"), QString("7155"));
    QCOMPARE(ReadSetting("Settings", "MainHeight"), QString("5055"));
}

void TestStartup::firstStep_data()
{
    QTest::addColumn<QString>("stored"); // "<none>": no value
    QTest::addColumn<int>("step");
    QTest::newRow("skip asked for") << "DontShowIntro" << 1;
    QTest::newRow("show asked for") << "ShowIntro" << 0;
    // The stored word is compared with its letter case, so this spelling counts as no request to
    // skip and the introduction shows.
    QTest::newRow("other letter case") << "dontshowintro" << 0;
    QTest::newRow("no value") << "<none>" << 0;
}

void TestStartup::firstStep()
{
    QFETCH(QString, stored);
    QFETCH(int, step);
    Builder b;
    Keys settings;
    if (stored != "<none>")
        settings.insert("IntroductionScreen", stored);
    b.load({}, settings, false);
    QCOMPARE(int(b.form->CurrentStep), step);
    // The step doubles as the expected tick: the box is ticked (1) exactly when start-up went past
    // the introduction to step 1.
    QCOMPARE(b.controls().chkShowIntro->Value(), step);
    QVERIFY(b.ui.messages.isEmpty());
}

void TestStartup::password_data()
{
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<int>("ticked");
    QTest::addColumn<QString>("digest");
    QTest::newRow("stored password") << Keys{{"Password", "True"}, {"PasswordValue", "$argon2id$x"}} << 1
                                     << "$argon2id$x";
    QTest::newRow("no password") << Keys{{"Password", "False"}, {"PasswordValue", " "}} << 0 << "";
    // The digest counts only together with the flag "True" in that letter case. Without it the
    // wizard holds an empty digest, so a leftover value cannot bring a password back.
    QTest::newRow("digest without the flag") << Keys{{"PasswordValue", "$argon2id$x"}} << 0 << "";
    QTest::newRow("flag in other letter case") << Keys{{"Password", "true"}, {"PasswordValue", "$a"}} << 0
                                               << "";
}

void TestStartup::password()
{
    QFETCH(Keys, keys);
    QFETCH(int, ticked);
    QFETCH(QString, digest);
    Builder b;
    b.load(keys);
    QCOMPARE(b.controls().chkPassword->Value(), ticked);
    QCOMPARE(b.form->Password().StoredPasswordDigest(), digest);
    // The stored digest is kept apart from the text box, which starts empty even when a password
    // is set.
    QCOMPARE(b.controls().txtPassword->Text(), QString());
    QVERIFY(b.ui.messages.isEmpty());
    // The box shows (empty) only when a password is required.
    b.page(1);
    QCOMPARE(b.controls().txtPassword->isVisible(), ticked == 1);
}

void TestStartup::background_data()
{
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<qint64>("colour");
    QTest::addColumn<QString>("name"); // BackgroundName afterwards
    QTest::addColumn<QColor>("preview"); // the preview's centre, or invalid: not shown

    // A default QColor is invalid, and the test reads that as "no preview expected".
    const QColor none;
    QTest::newRow("colour") << Keys{{"Background", "Color"}, {"BackgroundColor", "255"}} << "Color"
                            << qint64(255) << "" << none;
    QTest::newRow("colour white") << Keys{{"Background", "Color"}, {"BackgroundColor", "16777215"}}
                                  << "Color" << qint64(16777215) << "" << none;
    QTest::newRow("centred image")
        << Keys{{"Background", "Image"}, {"BackgroundImage", "Centered"}, {"BackgroundColor", "65280"},
                {"BackgroundImageFileName", "<picture>"}}
        << "Centered" << qint64(65280) << "<picture>" << QColor(Qt::red);
    QTest::newRow("tiled image, no colour stored")
        << Keys{{"Background", "Image"}, {"BackgroundImage", "Tiled"}, {"BackgroundImageFileName", "<picture>"}}
        << "Tiled" << qint64(0) << "<picture>" << QColor(Qt::red);
    // When the picture is gone the page falls back to the colour option, but the name stays. The
    // expected name is still the missing path while the choice is "Color".
    QTest::newRow("image deleted since: the stored colour")
        << Keys{{"Background", "Image"}, {"BackgroundImage", "Centered"}, {"BackgroundColor", "255"},
                {"BackgroundImageFileName", "<missing>"}}
        << "Color" << qint64(255) << "<missing>" << none;
    QTest::newRow("image deleted, no colour: black")
        << Keys{{"Background", "Image"}, {"BackgroundImageFileName", "<missing>"}} << "Color" << qint64(0)
        << "<missing>" << none;
    QTest::newRow("image name empty")
        << Keys{{"Background", "Image"}, {"BackgroundImageFileName", ""}} << "Color" << qint64(0) << ""
        << none;
    // The path exists here, so a mere existence test would take it. A folder has to count like a
    // missing file, without a message.
    QTest::newRow("a folder is no image")
        << Keys{{"Background", "Image"}, {"BackgroundImageFileName", "<slides>"}} << "Color" << qint64(0)
        << "<slides>" << none;
}

void TestStartup::background()
{
    QFETCH(Keys, keys);
    QFETCH(QString, choice);
    QFETCH(qint64, colour);
    QFETCH(QString, name);
    QFETCH(QColor, preview);
    Builder b;
    b.load(keys);
    frmWizard& w = *b.form;
    const WizardControls c(w);
    // A missing picture is an ordinary case: neither the restore message nor a file dialog may
    // appear. The errors that do speak up are in failingStep.
    QCOMPARE(b.messages(), QStringList());
    QVERIFY(b.ui.openRequests.isEmpty());
    QCOMPARE(backgroundChoice(w), choice);
    QCOMPARE(swatch(w), colour);
    QCOMPARE(w.Background().BackgroundName(), b.media.expand(name));

    const QImage shown = b.page(2);
    if (preview.isValid())
        QVERIFY(nearColour(shown.pixel(centreIn(c.ImageBackground, &w)), preview));
    else
        QVERIFY(!c.ImageBackground->isVisible());
    // The swatch shows the colour except for a tiled image.
    if (choice == "Tiled") {
        QVERIFY(!c.PictureBoxColor->isVisible());
    } else {
        // Undoes the packing done by swatch(). For 65280 the low byte is 0, the next is 255 and
        // the rest is 0, which gives green.
        const QColor expected(int(colour & 0xFF), int((colour >> 8) & 0xFF), int(colour >> 16));
        QVERIFY(nearColour(shown.pixel(centreIn(c.PictureBoxColor, &w)), expected));
    }
}

void TestStartup::foreground_data()
{
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("effect"); // "trail", "no trail", "centre", "bounce" or ""

    QTest::newRow("image with trail")
        << Keys{{"Foreground", "Image"}, {"ForegroundImageFileName", "<picture>"}, {"ImageSpeed", "37"},
                {"ImageStep", "5"}, {"ForegroundVaporTrail", "True"}}
        << "Image" << 37 << "5" << "trail";
    // The speed and the step come back as stored, even an empty step: it must not be replaced by
    // the default "1".
    QTest::newRow("image without trail")
        << Keys{{"Foreground", "Image"}, {"ForegroundImageFileName", "<picture>"}, {"ImageSpeed", "99"},
                {"ImageStep", ""}, {"ForegroundVaporTrail", "False"}}
        << "Image" << 99 << "" << "no trail";
    // Speed and step belong to the chosen kind. Once the image is gone and the page falls back to
    // "Nothing", the stored 37 and 5 are not applied and the page keeps 1 and "1".
    QTest::newRow("image deleted") << Keys{{"Foreground", "Image"}, {"ForegroundImageFileName", "<missing>"},
                                           {"ImageSpeed", "37"}, {"ImageStep", "5"}}
                                   << "Nothing" << 1 << "1" << "";
    QTest::newRow("slide show") << Keys{{"Foreground", "Slideshow"}, {"ForegroundImageFileName", "<slides>"},
                                        {"SlideShowSeconds", "7"}, {"SlideShowFit", "True"}}
                                << "Slideshow" << 1 << "1" << "";
    QTest::newRow("slide folder now empty")
        << Keys{{"Foreground", "Slideshow"}, {"ForegroundImageFileName", "<emptyFolder>"}} << "Nothing" << 1
        << "1" << "";
    // A movie in the centre does not move, so the stored speed 50 and step 9 are passed over. The
    // bouncing movie in the next row has the same two values and does take them.
    QTest::newRow("centred movie: no speed, no step")
        << Keys{{"Foreground", "Movie"}, {"ForegroundImageFileName", "<movie>"}, {"ImageSpeed", "50"},
                {"ImageStep", "9"}, {"ForegroundMovieCentered", "True"}}
        << "Movie" << 1 << "1" << "centre";
    QTest::newRow("bouncing movie")
        << Keys{{"Foreground", "Movie"}, {"ForegroundImageFileName", "<movie>"}, {"ImageSpeed", "50"},
                {"ImageStep", "9"}, {"ForegroundMovieCentered", "False"}}
        << "Movie" << 50 << "9" << "bounce";
    QTest::newRow("movie deleted") << Keys{{"Foreground", "Movie"}, {"ForegroundImageFileName", "<missing>"}}
                                   << "Nothing" << 1 << "1" << "";
    QTest::newRow("none") << Keys{{"Foreground", "None"}, {"ImageSpeed", "50"}} << "Nothing" << 1 << "1" << "";
    // Kinds are compared with their letter case, so "image" matches none of them. The page stays
    // as it is on a first run and no message appears.
    QTest::newRow("unknown kind leaves the page") << Keys{{"Foreground", "image"}} << "Nothing" << 1 << "1"
                                                  << "";
}

void TestStartup::foreground()
{
    QFETCH(Keys, keys);
    QFETCH(QString, choice);
    QFETCH(int, speed);
    QFETCH(QString, step);
    QFETCH(QString, effect);
    Builder b;
    b.load(keys);
    frmWizard& w = *b.form;
    const WizardControls c(w);
    QCOMPARE(b.messages(), QStringList());
    QVERIFY(b.ui.openRequests.isEmpty());
    QCOMPARE(foregroundChoice(w), choice);
    QCOMPARE(c.HScrollSpeed->Value(), speed);
    QCOMPARE(c.txtImageStep->Text(), step);
    if (effect == "trail")
        QVERIFY(c.optForeVaporTrail->Value());
    if (effect == "no trail")
        QVERIFY(c.optForeNoVaporTrail->Value());
    if (effect == "centre")
        QVERIFY(c.optMovieCenter->Value());
    if (effect == "bounce")
        QVERIFY(c.optMovieBounce->Value());
    if (choice == "Image") {
        QCOMPARE(w.Foreground().ForegroundName(), b.media.picture);
        const QImage shown = b.page(3);
        QVERIFY(nearColour(shown.pixel(centreIn(c.ImageForeground, &w)), Qt::red));
    }
    // Seconds and fit are fixed here because a single row ends as a slide show. Another such row
    // with different values would need columns of its own.
    if (choice == "Slideshow") {
        QCOMPARE(w.Foreground().SlideShowDir(), b.media.slides);
        QCOMPARE(c.txtSlideShowSeconds->Text(), QString("7"));
        QCOMPARE(c.chkSlideShowFit->Value(), 1);
        // Written before "whole" was a choice: the screen filled, as it was.
        QCOMPARE(c.chkSlideShowWhole->Value(), 0);
    }
    if (choice == "Movie")
        QCOMPARE(w.Foreground().ForegroundName(), b.media.movie);
}

void TestStartup::slideShowChoices_data()
{
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QString>("choice");
    // Shuffle, subfolders, fade, every monitor; then the effects: caption,
    // file name, clock, date, pairs, blurred fill, stars.
    QTest::addColumn<QList<int>>("ticks");
    QTest::addColumn<int>("messages");
    // Eight zeros: seven tick boxes and, last, the number of stars. Joined to the four choices
    // before them they make the twelve values that the test compares in order.
    const QList<int> noEffects{0, 0, 0, 0, 0, 0, 0, 0};
    const Keys slides{{"Foreground", "Slideshow"}, {"ForegroundImageFileName", "<slides>"}};
    QTest::newRow("written before the choices: the design's")
        << slides << "Slideshow" << QList<int>{0, 0, 0, 0} + noEffects << 0;
    Keys all = slides;
    all.insert({{"SlideShowOrder", "Shuffle"}, {"SlideShowSubfolders", "True"},
                {"SlideShowTransition", "Fade"}, {"SlideShowMonitors", "All"}});
    QTest::newRow("all four") << all << "Slideshow" << QList<int>{1, 1, 1, 1} + noEffects << 0;
    Keys effects = slides;
    effects.insert({{"SlideShowCaption", "True"}, {"SlideShowCaptionFile", "True"}, {"SlideShowClock", "True"},
                    {"SlideShowClockDate", "True"}, {"SlideShowPanZoom", "True"}, {"SlideShowPairs", "True"},
                    {"SlideShowFill", "Blur"}, {"SlideShowMinRating", "4"}});
    QTest::newRow("every effect") << effects << "Slideshow" << QList<int>{0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 4} << 0;
    // Each value is close to a valid one but differs in letter case, by a trailing space or by
    // another word for yes. None is accepted and none is reported; the page shows its defaults.
    Keys garbage = slides;
    garbage.insert({{"SlideShowOrder", "shuffle"}, {"SlideShowSubfolders", "yes"},
                    {"SlideShowTransition", "Fade "}, {"SlideShowMonitors", "ALL"}, {"SlideShowCaption", "true"},
                    {"SlideShowClock", "1"}, {"SlideShowPanZoom", "true"}, {"SlideShowPairs", "Yes"},
                    {"SlideShowFill", "blur"}});
    QTest::newRow("garbage counts as the default") << garbage << "Slideshow" << QList<int>{0, 0, 0, 0} + noEffects << 0;
    // The stars are read as a number, so unlike the words above a bad value is an error: one
    // restore message, and the box stays at 0, which lets every photo through. 6 and -1 are
    // numbers out of range and "three" is no number.
    for (const char* stars : {"6", "-1", "three"}) {
        Keys damaged = slides;
        damaged.insert("SlideShowMinRating", stars);
        QTest::addRow("stars %s: reported, every photo", stars)
            << damaged << "Slideshow" << QList<int>{0, 0, 0, 0} + noEffects << 1;
    }
    // The subfolder choice has to be known when the folder is tested for slides. With it the
    // picture in 2019 is found; the next row has the same folder without it and ends at "Nothing".
    QTest::newRow("library with pictures only below")
        << Keys{{"Foreground", "Slideshow"}, {"ForegroundImageFileName", "<library>"}, {"SlideShowSubfolders", "True"}}
        << "Slideshow" << QList<int>{0, 1, 0, 0} + noEffects << 0;
    QTest::newRow("the same folder without subfolders holds no slide")
        << Keys{{"Foreground", "Slideshow"}, {"ForegroundImageFileName", "<library>"}} << "Nothing"
        << QList<int>{0, 0, 0, 0} + noEffects << 0;
}

void TestStartup::slideShowChoices()
{
    QFETCH(Keys, keys);
    QFETCH(QString, choice);
    QFETCH(QList<int>, ticks);
    QFETCH(int, messages);
    Builder b;
    b.load(keys);
    const WizardControls c(*b.form);
    QCOMPARE(b.messages(), QStringList(messages, kRestoreMessage));
    QCOMPARE(foregroundChoice(*b.form), choice);
    // The order must match the lists in the data function, value for value. A new choice goes into
    // both at the same position.
    const QList<int> shown{c.chkSlideShowShuffle->Value(), c.chkSlideShowSubfolders->Value(),
                           c.chkSlideShowFade->Value(),    c.chkSlideShowAllMonitors->Value(),
                           c.chkSlideCaption->Value(),     c.chkSlideCaptionFile->Value(),
                           c.chkSlideClock->Value(),       c.chkSlideClockDate->Value(),
                           c.chkSlidePanZoom->Value(),     c.chkSlidePairs->Value(),       c.chkSlideBlurFill->Value(),
                           c.spnSlideRating->value()};
    QCOMPARE(shown, ticks);
}

void TestStartup::sound_data()
{
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<int>("noSound");
    QTest::addColumn<bool>("controlsShown");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<QString>("caption");
    QTest::newRow("sound, repeated") << Keys{{"Sound", "True"}, {"SelectedSound", "<sound>"}, {"RepeatSound", "True"}}
                                     << 0 << true << 1 << "Selected Sound is <sound>";
    QTest::newRow("sound once") << Keys{{"Sound", "True"}, {"SelectedSound", "<sound>"}, {"RepeatSound", "False"}}
                                << 0 << true << 0 << "Selected Sound is <sound>";
    // With the file gone "No Sound" is ticked and the caption says that none is selected, yet the
    // test still expects the wizard to hold the stored name.
    QTest::newRow("sound file deleted") << Keys{{"Sound", "True"}, {"SelectedSound", "<missing>"}} << 1 << false
                                        << 0 << "No Sound Selected";
    QTest::newRow("no sound") << Keys{{"Sound", "False"}, {"SelectedSound", "<sound>"}} << 1 << false << 0
                              << "No Sound Selected";
}

void TestStartup::sound()
{
    QFETCH(Keys, keys);
    QFETCH(int, noSound);
    QFETCH(bool, controlsShown);
    QFETCH(int, repeat);
    QFETCH(QString, caption);
    Builder b;
    b.load(keys);
    frmWizard& w = *b.form;
    const WizardControls c(w);
    QCOMPARE(b.messages(), QStringList());
    QCOMPARE(c.chkNoSound->Value(), noSound);
    QCOMPARE(c.chkRepeatSound->Value(), repeat);
    QCOMPARE(c.lblSoundSelectionName->Caption(), b.media.expand(caption));
    // Holds for every row, even with the sound off: the name is restored on its own and does not
    // depend on whether the sound is in use.
    QCOMPARE(w.Sound().SoundName(), b.media.expand(keys.value("SelectedSound")));
    b.page(5);
    QCOMPARE(c.cmdTestSound->isVisible(), controlsShown);
    QCOMPARE(c.chkRepeatSound->isVisible(), controlsShown);
}

void TestStartup::movieAndSoundTogether()
{
    // Finish never writes both; start-up shows the page's own refusal and
    // ends with "No Sound" ticked.
    Builder b;
    b.load({{"Foreground", "Movie"}, {"ForegroundImageFileName", "<movie>"}, {"ForegroundMovieCentered", "True"},
            {"Sound", "True"}, {"SelectedSound", "<sound>"}});
    // Compares the whole list, so this one refusal must be the only message and the restore error
    // must not join it.
    QCOMPARE(b.messages(), QStringList{"You cannot have both Sound and Movie"});
    QCOMPARE(b.controls().chkNoSound->Value(), 1);
    QCOMPARE(foregroundChoice(*b.form), QString("Movie"));
}

void TestStartup::failingStep_data()
{
    QTest::addColumn<Keys>("dataKeys");
    QTest::addColumn<Keys>("settingsKeys");
    QTest::addColumn<QString>("failing"); // what fails first
    QTest::addColumn<int>("messages");

    const Keys imageForeground{{"Foreground", "Image"}, {"ForegroundImageFileName", "<picture>"},
                               {"ImageStep", "6"}, {"ForegroundVaporTrail", "True"}};
    QTest::newRow("left edge not a number") << Keys{{"Background", "Color"}, {"BackgroundColor", "255"}}
                                            << Keys{{"MainLeft", "abc"}} << "left edge" << 1;
    // An empty value is a value that is no number and so an error. A key that is absent is no
    // error: firstRun has none of the four and shows no message.
    QTest::newRow("height empty") << Keys{} << Keys{{"MainHeight", ""}} << "height" << 1;
    Keys speedTooHigh = imageForeground;
    speedTooHigh.insert("ImageSpeed", "150");
    QTest::newRow("speed out of range") << speedTooHigh << Keys{} << "speed" << 1;
    // With a colour background the colour is needed, so its absence is reported. With an image it
    // may be missing without a message, as the tiled row in background_data shows.
    QTest::newRow("colour missing with a colour background")
        << Keys{{"Background", "Color"}} << Keys{} << "colour" << 1;
    QTest::newRow("colour not a number with an image")
        << Keys{{"Background", "Image"}, {"BackgroundColor", "red"}, {"BackgroundImageFileName", "<picture>"}}
        << Keys{} << "colour" << 1;
    QTest::newRow("background that is no picture")
        << Keys{{"Background", "Image"}, {"BackgroundImageFileName", "<noPicture>"}} << Keys{}
        << "background picture" << 1;
    // Two messages for one file: testing whether it exists fails, start-up goes on as if it were
    // there, and then loading it fails as well. The text file in the row before passes the first
    // test and gives one message.
    QTest::newRow("background test fails: loop of links")
        << Keys{{"Background", "Image"}, {"BackgroundImageFileName", "<linkLoop>"}} << Keys{}
        << "background picture" << 2;
    QTest::newRow("slide folder test fails")
        << Keys{{"Foreground", "Slideshow"}, {"ForegroundImageFileName", "<linkLoop>"}} << Keys{}
        << "slide folder" << 1;
    QTest::newRow("sound test fails") << Keys{{"Sound", "True"}, {"SelectedSound", "<linkLoop>"}} << Keys{}
                                      << "sound" << 1;
}

// The checks up to the install folder and the caption hold for every row. The name in "failing"
// then picks the extra ones; a name without a block of its own, such as "height", gets only the
// common checks.
void TestStartup::failingStep()
{
    QFETCH(Keys, dataKeys);
    QFETCH(Keys, settingsKeys);
    QFETCH(QString, failing);
    QFETCH(int, messages);
    Builder b;
    b.load(dataKeys, settingsKeys);
    frmWizard& w = *b.form;
    const WizardControls c(w);
    QVERIFY(b.loaded);
    QCOMPARE(b.messages(), QStringList(messages, kRestoreMessage));
    // The comparison before it has already ended the test if the list were empty, since each row
    // expects at least one message.
    QCOMPARE(b.ui.messages.first().title, QString("Error"));
    // The resets hold for the pages only: the store keeps the user's screen
    // saver (a drive missing today may be back tomorrow).
    for (auto it = dataKeys.cbegin(); it != dataKeys.cend(); ++it)
        QCOMPARE(data(it.key().toLatin1().constData()), b.media.expand(it.value()));
    if (!dataKeys.contains("Sound"))
        QCOMPARE(data("Sound"), QString("<none>"));
    // Start-up went on to its end: the install folder is recorded, the
    // pages' texts are in place.
    QCOMPARE(ReadSetting("Installation", "Location"), QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    QVERIFY(!c.lblSoundSelectionName->Caption().isEmpty());
    if (failing == "slide folder") {
        // A test that could not be made goes on as if the folder were there.
        QCOMPARE(foregroundChoice(w), QString("Slideshow"));
    }
    if (failing == "left edge") {
        // Reset before the pages read the store: a colour background in the
        // stored colour, nothing, no sound; the window keeps its design left
        // edge.
        QCOMPARE(w.pos().x(), qRound(1965 / twips::perPixel(&w)));
        QCOMPARE(backgroundChoice(w), QString("Color"));
        QCOMPARE(swatch(w), 255);
        QCOMPARE(foregroundChoice(w), QString("Nothing"));
    }
    if (failing == "colour") {
        // No stored colour reads: black, not the page's design grey.
        QCOMPARE(swatch(w), 0);
    }
    if (failing == "speed") {
        // The steps after the failed one still restore the step and trail.
        QCOMPARE(foregroundChoice(w), QString("Image"));
        QCOMPARE(c.txtImageStep->Text(), QString("6"));
        QVERIFY(c.optForeVaporTrail->Value());
    }
    if (failing == "background picture") {
        // The Image option came without a picture: its handler asked for one
        // and the user cancelled.
        QCOMPARE(b.ui.openRequests.size(), 1);
        QCOMPARE(backgroundChoice(w), QString("Color"));
    }
    // Ticked by the handler; a failed sound test then goes on as if the file
    // were there, and clears it again.
    QCOMPARE(c.chkNoSound->Value(), failing == "sound" ? 0 : 1);
}

// The background, the slide folder and the sound on a share that stopped
// answering (a NAS away from home): the wizard opens all the same, each
// counted as not there, and the store keeps them for when the share is back.
void TestStartup::rememberedFilesOnAHungShare()
{
    Builder b;
    // Mounted inside the store's folder and declared after the builder, so it is destroyed before
    // the folder's owner is.
    HungShare share(b.store.folder() + "/nas");
    if (!share.mounted())
        QSKIP("no FUSE here (needs root and /dev/fuse): a share that hangs cannot be made");
    const Keys keys{{"Background", "Image"},          {"BackgroundImageFileName", share.path("beach.jpg")},
                    {"Foreground", "Slideshow"},      {"ForegroundImageFileName", share.path("photos")},
                    {"SlideShowSubfolders", "True"},  {"Sound", "True"},
                    {"SelectedSound", share.path("waves.wav")}};
    b.load(keys);
    QVERIFY(b.loaded);
    // A share that does not answer is treated like a missing file and gives no message, whereas a
    // test that returns an error, like the loop of links, does.
    QCOMPARE(b.messages(), QStringList());
    QCOMPARE(backgroundChoice(*b.form), QString("Color"));
    QCOMPARE(foregroundChoice(*b.form), QString("Nothing"));
    const WizardControls c(*b.form);
    QVERIFY(!c.lblSoundSelectionName->Caption().contains("waves.wav"));
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        QCOMPARE(data(it.key().toLatin1().constData()), it.value());
}

void TestStartup::pictureBehindClosedFolder()
{
    // The effective user decides, because it is the one the system checks permissions for.
    if (::geteuid() == 0)
        QSKIP("running as root: a folder without permission still lets root in");
    Builder b;
    const QString closed = makeFolder(b.store.folder(), "closed");
    QFile::copy(b.media.picture, closed + "/picture.jpg");
    // An empty set takes away every permission, so even asking whether the picture exists fails.
    // The copy has to be made before this.
    QFile::setPermissions(closed, QFileDevice::Permissions());
    b.load({{"Background", "Image"}, {"BackgroundImageFileName", closed + "/picture.jpg"}});
    // Reopened before the checks: a failed QCOMPARE leaves the function at once, and the folder
    // would then stay closed when the test's folder is cleared.
    QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The test fails, then the load: two messages, then the Image option's
    // handler finds no picture and asks for one (the user cancels).
    QCOMPARE(b.messages(), QStringList(2, kRestoreMessage));
    QCOMPARE(b.ui.openRequests.size(), 1);
    QCOMPARE(backgroundChoice(*b.form), QString("Color"));
}

// Start-up reads a restored picture's header and decodes it once the window
// is open: a file that fails only then restores quietly, with an empty
// preview, and "Image" then asks for another picture.
// A picture in a folder named in Latin-1 long ago (the byte 0xE9, no
// UTF-8): restored and shown as any other, and written back with its bytes.
void TestStartup::pictureNamedInAnotherEncoding()
{
    Builder b;
    // The character 0xDCE9 is half of a surrogate pair on its own, which no proper text contains.
    // It stands for the raw byte 0xE9 in the file name, so the name can travel as a QString and be
    // turned back into its bytes.
    const QString name = b.store.folder() + "/caf" + QChar(0xDCE9) + ".jpg";
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "JPG"));
    // The picture is encoded in memory and written through fopen because fopen takes the name as
    // bytes. The test thus decides the exact name on the disk and does not depend on how Qt would
    // encode it.
    FILE* file = std::fopen(SystemNameBytes(name).constData(), "wb");
    QVERIFY(file);
    QCOMPARE(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file), size_t(bytes.size()));
    std::fclose(file);
    b.load({{"Background", "Image"}, {"BackgroundImage", "Centered"}, {"BackgroundImageFileName", name}});
    QVERIFY(b.ui.messages.isEmpty());
    QCOMPARE(backgroundChoice(*b.form), QString("Centered"));
    QCOMPARE(b.form->Background().BackgroundName(), name);
    const QImage page = b.page(2);
    const QWidget* preview = b.controls().ImageBackground;
    QVERIFY(nearColour(page.pixel(centreIn(preview, b.form.get())), Qt::blue));

    b.page(6);
    // Button 4 on the last step is Finish, which writes the store. The file is then read as raw
    // bytes, since reading it back as settings would decode the name and hide a changed byte.
    b.form->cmdNav(4)->press();
    QFile store(b.store.iniPath());
    QVERIFY(store.open(QIODevice::ReadOnly));
    QVERIFY(store.readAll().contains("BackgroundImageFileName=" + SystemNameBytes(name) + "\n"));
}

void TestStartup::pictureBrokenAfterItsHeader()
{
    Builder b;
    // A download cut short: the header whole, the pixels missing.
    const QString broken = b.store.folder() + "/cut short.png";
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(broken, "PNG"));
    // A PNG's signature and header chunk fill the first 33 bytes, so 80 bytes keep the size of the
    // picture readable while the file has lost its end.
    QVERIFY(QFile::resize(broken, 80));
    b.load({{"Background", "Image"}, {"BackgroundImage", "Centered"}, {"BackgroundColor", "65280"},
            {"BackgroundImageFileName", broken}});
    frmWizard& w = *b.form;
    const WizardControls c(w);
    QCOMPARE(b.messages(), QStringList());
    QCOMPARE(backgroundChoice(w), QString("Centered"));
    const QImage shown = b.page(2);
    QVERIFY(!nearColour(shown.pixel(centreIn(c.ImageBackground, &w)), Qt::red));
    QCOMPARE(w.Background().BackgroundName(), broken);

    // Going to the colour and back makes the image option's handler run with no usable picture.
    // The count of one also shows that restoring asked for nothing.
    c.optBkgColor->click();
    c.optBkgImage->click();
    QCOMPARE(b.ui.openRequests.size(), 1);
}

void TestStartup::placement_data()
{
    QTest::addColumn<Keys>("stored");
    QTest::addColumn<QPoint>("expected"); // twips
    QTest::newRow("stored place") << Keys{{"MainLeft", "3000"}, {"MainTop", "1500"}} << QPoint(3000, 1500);
    // Spaces around the number and a fraction are accepted. At 15 twips to the pixel, 3000.5 and
    // 3000 both land on pixel 200, so the half twip makes no difference.
    QTest::newRow("fraction") << Keys{{"MainLeft", "3000.5"}, {"MainTop", "  1500  "}} << QPoint(3000, 1500);
    QTest::newRow("minimised place of old") << Keys{{"MainLeft", "-32000"}, {"MainTop", "-32000"}}
                                            << QPoint(1965, 1815);
    // 90000 twips is pixel 6000 at 15 to the pixel. A place where the window could not be seen is
    // given up for the design's place, both edges together: the stored top of 100 is not kept
    // either.
    QTest::newRow("far right of a screen since removed") << Keys{{"MainLeft", "90000"}, {"MainTop", "100"}}
                                                         << QPoint(1965, 1815);
    // A size of zero must not give a window without an area; the test checks that width and height
    // are above 0.
    QTest::newRow("no size") << Keys{{"MainWidth", "0"}, {"MainHeight", "0"}} << QPoint(1965, 1815);
}

void TestStartup::placement()
{
    QFETCH(Keys, stored);
    QFETCH(QPoint, expected);
    Builder b;
    b.load({}, stored, false);
    frmWizard& w = *b.form;
    QVERIFY(b.ui.messages.isEmpty());
    const double tpp = twips::perPixel(&w);
    QCOMPARE(w.pos(), QPoint(qRound(expected.x() / tpp), qRound(expected.y() / tpp)));
    QVERIFY(w.width() > 0 && w.height() > 0);
    // Closing and opening again keeps the place.
    w.Unload();
    const QString left = ReadSetting("Settings", "MainLeft");
    auto again = std::make_unique<frmWizard>(b.ui);
    // The old form has to be gone before the new one loads, because a wizard refuses to load
    // beside an open one (see secondBuilder). From here on w refers to nothing; the scale was read
    // into tpp earlier.
    b.form.reset();
    QVERIFY(again->Form_Load());
    QCOMPARE(again->pos(), QPoint(qRound(expected.x() / tpp), qRound(expected.y() / tpp)));
    again->Unload();
    // Places are stored in twips but the window sits on whole pixels. Equal text after a second
    // round shows that the rounding does not make the window creep with each start.
    QCOMPARE(ReadSetting("Settings", "MainLeft"), left);
}

void TestStartup::secondBuilder()
{
    Builder b;
    b.load({}, {}, false);
    QVERIFY(b.loaded);
    // With the file removed, anything the second wizard wrote would bring it back, so its absence
    // afterwards proves that nothing was written.
    QFile::remove(b.store.iniPath());
    frmWizard second(b.ui);
    QVERIFY(!second.Form_Load());
    QVERIFY(!QFile::exists(b.store.iniPath()));
    QVERIFY(b.ui.messages.isEmpty()); // it ended before recording its folder or restoring
}

void TestStartup::damagedStore_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The bytes follow from a formula and so are the same in each run: the first is 13, the second
    // (7919 + 13) % 251 = 151. A failure can therefore be repeated.
    QByteArray random(4096, '\0');
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919 + 13) % 251);
    QTest::newRow("random bytes") << random;
    QTest::newRow("truncated line") << QByteArray("[Copyright]\nCopyright=Scr\n[Data]\nBackground=Im");
    QTest::newRow("marker, then garbage values")
        << (QByteArray("[Copyright]\nCopyright=") + kCopyrightMarker +
            "\n[Data]\nBackground=\"Color\nBackgroundColor=-5\nForeground=Movie\nSound=True\n");
    // Eight megabytes, above the limit of four that the test uses to tell a file the wizard may
    // replace from one it must leave alone.
    QTest::newRow("very large") << QByteArray(8 * 1024 * 1024, 'x');
    // A sign for the test and not a content: it makes a folder at the store's path instead of
    // writing these bytes.
    QTest::newRow("a folder in its place") << QByteArray("<folder>");
}

void TestStartup::damagedStore()
{
    QFETCH(QByteArray, bytes);
    Builder b;
    if (bytes == "<folder>")
        QVERIFY(QDir().mkpath(b.store.iniPath()));
    else
        b.store.writeRaw(bytes);
    // The wizard is made here and not through load(), which would write settings into the damaged
    // store before start-up could meet it.
    b.form = std::make_unique<frmWizard>(b.ui);
    QVERIFY(b.form->Form_Load());
    for (const QString& text : b.messages())
        QCOMPARE(text, kRestoreMessage);
    QVERIFY(b.ui.messages.size() <= 2);

    // A Finish after it writes a screen saver the engine takes, into a store
    // file that is ours to replace. Something else in its place (a folder, a
    // file far too large to be ours) is left alone, and Finish says so: the
    // wizard stays on its last step until the user has made room.
    b.page(6);
    QSignalSpy ended(b.form.get(), &frmWizard::ended);
    const bool ours = bytes != "<folder>" && bytes.size() <= 4 * 1024 * 1024;
    if (!ours) {
        // Messages from start-up are dropped, so the count that follows is about Finish alone.
        b.ui.messages.clear();
        b.form->cmdNav(4)->press();
        QCOMPARE(ended.count(), 0);
        QVERIFY(!b.form->Confirmation());
        QCOMPARE(b.form->CurrentStep, 6);
        QVERIFY(b.form->isVisible());
        QCOMPARE(b.ui.messages.size(), 1);
        const QString message = b.ui.messages.first().text;
        QVERIFY2(message.contains(b.store.iniPath()), qPrintable(message));
        QVERIFY2(message.contains(bytes == "<folder>" ? "not a file" : "too large"), qPrintable(message));
        // After checking that the folder or the big file is still as it was, the test makes room
        // itself, as the user would. The second press of Finish below depends on that.
        if (bytes == "<folder>") {
            QVERIFY(QFileInfo(b.store.iniPath()).isDir());
            QVERIFY(QDir(b.store.iniPath()).removeRecursively());
        } else {
            QCOMPARE(QFileInfo(b.store.iniPath()).size(), qint64(bytes.size()));
            QVERIFY(QFile::remove(b.store.iniPath()));
        }
    }
    // For a replaceable store this is the first Finish, otherwise the second. If a confirmation
    // appears its OK is what closes the wizard; the signal must come once in all, with none from
    // the refused attempt.
    b.form->cmdNav(4)->press();
    if (b.form->Confirmation())
        b.form->Confirmation()->cmdOK->press();
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ReadSetting("Copyright", "Copyright"), QString::fromLatin1(kCopyrightMarker));
    // Whatever the damage was, the outcome is the same plain choice. Even the row that names a
    // movie and a sound ends here, because it gives no file for either.
    QCOMPARE(data("Background"), QString("Color"));
    QCOMPARE(data("Foreground"), QString("None"));
    QCOMPARE(data("Sound"), QString("False"));
}

void TestStartup::closing()
{
    Builder b;
    b.load({}, {}, false);
    frmWizard& w = *b.form;
    w.Show();
    w.MoveWindowTwips(2400, 1200);
    w.cmdNav(0)->press();
    QVERIFY(w.About());
    // A QPointer turns null when its object is deleted. The pointer is taken before Unload, so the
    // check can accept an About box that was destroyed as well as one that was only hidden.
    QPointer<frmAbout> about = w.About();
    w.Unload();
    QVERIFY(about.isNull() || !about->isVisible());
    // The wizard's place, not the About box's.
    QCOMPARE(ReadSetting("Settings", "MainLeft"), QString("2400"));
    QCOMPARE(ReadSetting("Settings", "MainTop"), QString("1200"));
}

// Makes the application object that widgets need and runs the slots. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
