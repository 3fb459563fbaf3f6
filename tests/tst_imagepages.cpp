// The wizard's Background and Foreground pages: what each option and button
// shows, hides and records, the failure rule for files that cannot be taken,
// the movie preview, the movie/sound exclusion, the seconds box's key filter,
// and what the previews show on screen.
#include "controls/checkbox.h"
#include "controls/commandbutton.h"
#include "controls/frame.h"
#include "controls/label.h"
#include "controls/optionbutton.h"
#include "controls/textbox.h"
#include "fakemedia.h"
#include "frmwizard.h"
#include "hungshare.h"
#include "media/activemovie.h"
#include "picturefixtures.h"
#include "pictures/picturebox.h"
#include "settingsstore.h"
#include "storekeys.h"
#include "testsupport.h"
#include "uiservice.h"
#include "wizardcontrols.h"
#include "wizardfixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QtTest>

#include <memory>

namespace {



// A shown wizard with a store of its own and dialogs that never block.
struct Wizard : WizardFixture {
    // `saved`: a colour screen saver with these keys over it, for start-up to
    // restore; none, a first run. No playback is tested here.
    explicit Wizard(const QMap<QString, QString>& saved = {}) : WizardFixture(true)
    {
        load(saved);
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    // A file in a folder of the test's own.
    QString file(const QString& folder, const QString& name, const QByteArray& bytes) const
    {
        const QString path = makeFolder(store.folder(), folder) + QLatin1Char('/') + name;
        fixtures::writeFile(path, bytes);
        return path;
    }
    QString copy(const QString& folder, const QString& name, const QString& from) const
    {
        QFile source(from);
        source.open(QIODevice::ReadOnly);
        return file(folder, name, source.readAll());
    }
};

QString setting(const char* key)
{
    return ReadSetting(QStringLiteral("Settings"), QString::fromLatin1(key), QStringLiteral("<none>"));
}

// Shown within its page (the page itself may lie outside the window).
bool shown(const QWidget* w) { return !w->isHidden(); }
bool enabled(const QWidget* w) { return !w->testAttribute(Qt::WA_Disabled); }

// The colour of the window's pixel at the centre of a control, as grabbed.
QColor centreColour(frmWizard& form, const QWidget* control)
{
    // Pending layout and paint events are handled first, otherwise the grab could show the state
    // before the last click.
    QApplication::processEvents();
    const QImage shot = form.grab().toImage();
    const QPoint centre = control->mapTo(&form, control->rect().center());
    return shot.pixelColor(centre);
}

// The size matters to backgroundOptions(): 640 by 480 is wider than the box's shape, so it fills
// the width and leaves bands above and below. The blue one is taller than wide.
QByteArray redJpeg() { return fixtures::jpeg(fixtures::marked(QSize(640, 480), Qt::red)); }
QByteArray blueJpeg() { return fixtures::jpeg(fixtures::marked(QSize(300, 400), Qt::blue)); }

// The files a user may pick that are no picture.
QByteArray badPicture(const QString& kind)
{
    if (kind == QLatin1String("text"))
        return fixtures::damaged("jpg", fixtures::Fault::RenamedText);
    if (kind == QLatin1String("zero-byte"))
        return fixtures::damaged("jpg", fixtures::Fault::ZeroBytes);
    if (kind == QLatin1String("truncated"))
        return fixtures::damaged("jpg", fixtures::Fault::Truncated);
    // Whatever is not named above ends here. Of the list below that is the fourth entry, and a
    // misspelt kind would silently be tested as this one.
    return fixtures::damaged("jpg", fixtures::Fault::HugeSize);
}

// These texts are both the names in the test rows and the values badPicture() compares with, so a
// change has to be made in both places.
const QStringList kBadKinds = {"text", "zero-byte", "truncated", "huge declared size"};

} // namespace

class TestImagePages : public QObject {
    Q_OBJECT
private slots:
    void designState();
    void backgroundOptions();
    void backgroundTiledKeepsColourButtonAway();
    void backgroundImageChangedSinceTaken_data();
    void backgroundImageChangedSinceTaken();
    void backgroundBadFile_data();
    void backgroundBadFile();
    void colourDialog();
    void foregroundImage();
    void foregroundImageShortcutShowsRecordedImage();
    void foregroundBadFile_data();
    void foregroundBadFile();
    void slideFolderChosenDirectly();
    void slideFolderOnAHungShare();
    void slideShow();
    void slideFolderSaysWhatItHolds();
    void libraryFolderPicked();
    void slideCancelStillChangesFolder();
    void movieOption_data();
    void movieOption();
    void movieRefused_data();
    void movieRefused();
    void movieCancelFallsBackToNothing();
    void movieAndSoundExclude();
    void moviePreviewButton();
    void closingStopsMovie();
    void secondsKeyFilter_data();
    void secondsKeyFilter();
    void awkwardPaths_data();
    void awkwardPaths();
};

void TestImagePages::designState()
{
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    QVERIFY(c.optBkgColor->Value());
    QVERIFY(c.optBkgCenteredImage->Value());
    QVERIFY(c.optForeNothing->Value());
    QVERIFY(!shown(c.FrameSlideShow));
    for (QWidget* b : {(QWidget*)c.cmdSlideImages, (QWidget*)c.cmdForeImage, (QWidget*)c.cmdForeMovie,
                       (QWidget*)c.cmdPreviewMovie})
        QVERIFY(!shown(b));
    // Ten seconds for a new slide show, not the design's one.
    QCOMPARE(c.txtSlideShowSeconds->Text(), QStringLiteral("10"));
    QCOMPARE(c.lblSeconds->Caption(), QStringLiteral("Seconds Between "));
    // A new slide show fits each photo whole.
    QCOMPARE(c.chkSlideShowFit->Value(), 1);
    QCOMPARE(c.chkSlideShowWhole->Value(), 1);
    // Design places, 15 twips a pixel.
    QCOMPARE(c.ImageBackground->geometry(), QRect(8, 8, 161, 201));
    QCOMPARE(c.ImageForeground->geometry(), QRect(16, 16, 153, 201));
    QCOMPARE(c.cmdBkgImage->geometry(), QRect(336, 240, 113, 33));
    QCOMPARE(c.optForeMovie->geometry(), QRect(16, 120, 73, 13));
    QCOMPARE(c.cmdColor->text(), QStringLiteral("Choose &Color..."));
    QCOMPARE(c.cmdPreviewMovie->toolTip(), QStringLiteral("Press here to preview the selected movie"));
}

// The first click on "Image" asks for a file; Cancel goes back to the colour,
// a picked picture shows with its controls; back and forth shows it again
// without a dialog.
void TestImagePages::backgroundOptions()
{
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(2);
    // No answer is queued, and the service then acts as if the user had pressed Cancel. The
    // request itself is still recorded.
    c.optBkgImage->click();
    QCOMPARE(w.ui.openRequests.size(), 1);
    QVERIFY(c.optBkgColor->Value());
    QVERIFY(f.Background().BackgroundName().isEmpty());
    QVERIFY(shown(c.PictureBoxColor) && shown(c.cmdColor) && enabled(c.cmdColor));
    QVERIFY(!shown(c.cmdBkgImage) && !enabled(c.cmdBkgImage));
    QVERIFY(!shown(c.ImageBackground) && !shown(c.FrameBackgroundImage));
    // The folder is remembered only when a picture has been taken, so a cancelled dialog leaves
    // the key unwritten.
    QCOMPARE(setting(storekeys::kBackgroundDir), QStringLiteral("<none>"));

    const QString red = w.file("pictures", "red.jpg", redJpeg());
    w.ui.openAnswers = {red};
    c.optBkgImage->click();
    QVERIFY(c.optBkgImage->Value());
    QCOMPARE(f.Background().BackgroundName(), red);
    // The image is centred by default and does not cover the whole screen, so the colour controls
    // stay available beside it.
    QVERIFY(shown(c.PictureBoxColor) && shown(c.cmdColor) && enabled(c.cmdColor));
    QVERIFY(shown(c.cmdBkgImage) && enabled(c.cmdBkgImage));
    QVERIFY(shown(c.ImageBackground) && shown(c.FrameBackgroundImage));
    QCOMPARE(setting(storekeys::kBackgroundDir), QFileInfo(red).absolutePath());
    QVERIFY(near(centreColour(f, c.ImageBackground), Qt::red));
    // Decoded at the size it is shown, never whole: a 4:3 photo keeps its
    // proportions, centred in the box, the page showing above and below.
    QCOMPARE(c.ImageBackground->Picture().image.size(), QSize(161, 120));
    // The picture is 161 wide and 161 * 3 / 4 = 120 high in a box of 161 by 201. Half of the 81
    // rows left over is about 40, so it covers roughly rows 40 to 160.
    const QImage shot = f.grab().toImage();
    const QColor page = f.Background().palette().color(QPalette::Window);
    auto at = [&](int x, int y) { return shot.pixelColor(c.ImageBackground->mapTo(&f, QPoint(x, y))); };
    // Rows 20 and 180 lie in the bands outside the picture and must show the page's own colour,
    // while the checks below probe just inside its left, right, top and bottom edges.
    QVERIFY(near(at(80, 20), page, 8) && near(at(80, 180), page, 8));
    QVERIFY(near(at(3, 100), Qt::red) && near(at(157, 100), Qt::red));
    QVERIFY(near(at(80, 42), Qt::red) && near(at(80, 158), Qt::red));

    // Choosing the colour hides the picture but keeps its name. That name is what lets the next
    // click on "Image" show it again without asking.
    c.optBkgColor->click();
    QVERIFY(!shown(c.ImageBackground) && !shown(c.cmdBkgImage) && !shown(c.FrameBackgroundImage));
    QCOMPARE(f.Background().BackgroundName(), red);
    c.optBkgImage->click();
    QCOMPARE(w.ui.openRequests.size(), 2); // no new dialog
    QVERIFY(shown(c.ImageBackground) && shown(c.FrameBackgroundImage));
    QVERIFY(near(centreColour(f, c.ImageBackground), Qt::red));

    // The button replaces the image; Cancel there changes nothing.
    const QString blue = w.file("more pictures", "blue.jpg", blueJpeg());
    // An empty optional in the list is a scripted Cancel, so the first press of the button takes
    // the blue picture and the second takes nothing.
    w.ui.openAnswers = {blue, std::nullopt};
    c.cmdBkgImage->click();
    QCOMPARE(f.Background().BackgroundName(), blue);
    QVERIFY(near(centreColour(f, c.ImageBackground), Qt::blue));
    // The dialog opens in the folder of the picture taken last, here that of the red one.
    QCOMPARE(w.ui.openRequests.last().initDir, QFileInfo(red).absolutePath());
    c.cmdBkgImage->click();
    // Cancel from the button keeps the option and the picture, unlike Cancel at the first click,
    // which falls back to the colour.
    QCOMPARE(f.Background().BackgroundName(), blue);
    QVERIFY(near(centreColour(f, c.ImageBackground), Qt::blue));
    QVERIFY(w.ui.messages.isEmpty());
}

void TestImagePages::backgroundTiledKeepsColourButtonAway()
{
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(2);
    w.ui.openAnswers = {w.file("pictures", "red.jpg", redJpeg())};
    c.optBkgImage->click();
    // Tiling leaves no part of the screen for the colour, so both the colour box and its button go
    // away.
    c.optBkgTiledImage->click();
    QVERIFY(!shown(c.PictureBoxColor) && !shown(c.cmdColor) && !enabled(c.cmdColor));
    QVERIFY(shown(c.cmdBkgImage) && shown(c.ImageBackground));
    c.optBkgColor->click();
    QVERIFY(shown(c.PictureBoxColor) && shown(c.cmdColor) && enabled(c.cmdColor));
    c.optBkgImage->click();
    // The tiled choice outlives the visit to "Color", and so coming back has to hide the colour
    // button again without another click on "Tiled".
    QVERIFY(c.optBkgTiledImage->Value());
    // This way back differs from clicking "Tiled" itself: the colour box stays visible and just
    // its button is hidden and disabled.
    QVERIFY(shown(c.PictureBoxColor) && !shown(c.cmdColor) && !enabled(c.cmdColor));
    c.optBkgCenteredImage->click();
    QVERIFY(shown(c.PictureBoxColor) && shown(c.cmdColor) && enabled(c.cmdColor));
}

// "Image" loads the recorded file again: one deleted since it was taken is
// reported and the preview keeps what it showed; one replaced since shows
// its new picture.
void TestImagePages::backgroundImageChangedSinceTaken_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::newRow("deleted") << true;
    QTest::newRow("replaced by another picture") << false;
}

void TestImagePages::backgroundImageChangedSinceTaken()
{
    QFETCH(bool, deleted);
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(2);
    const QString red = w.file("pictures", "red.jpg", redJpeg());
    // Older than any rewrite, however quick.
    QFile file(red);
    // The file time can be set only on an open file, and it is closed again below before the file
    // is removed.
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Putting the time a minute back ensures that the file written later has a different one. Both
    // could otherwise fall within the same tick of the file system's clock and look like the same
    // file.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    file.close();
    w.ui.openAnswers = {red};
    c.optBkgImage->click();
    c.optBkgColor->click();
    // Done in both rows. For the replaced one the blue picture is then written as a new file under
    // the same path, so the recorded name stays right while the contents change.
    QFile::remove(red);
    if (!deleted)
        w.file("pictures", "red.jpg", blueJpeg());
    c.optBkgImage->click();
    QCOMPARE(w.messages(), deleted ? QStringList{"Unknown Image File Type"} : QStringList());
    // Still the one request from the first click: a file that has gone is reported, but no dialog
    // opens to ask for another.
    QCOMPARE(w.ui.openRequests.size(), 1);
    // The recorded name is kept even when the file behind it is gone, and the option stays
    // selected with its button ready for a new choice.
    QCOMPARE(f.Background().BackgroundName(), red);
    QVERIFY(c.optBkgImage->Value());
    QVERIFY(shown(c.cmdBkgImage) && enabled(c.cmdBkgImage));
    if (deleted)
        QVERIFY(!c.ImageBackground->Picture().isNull());
    else
        QVERIFY(near(centreColour(f, c.ImageBackground), Qt::blue));
}

void TestImagePages::backgroundBadFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("viaButton");
    // Two rows for each of the four kinds, eight in all: one where the bad file is the first
    // choice, one where it would replace a good picture.
    for (const QString& kind : kBadKinds) {
        QTest::addRow("first click, %s", qPrintable(kind)) << kind << false;
        QTest::addRow("button, %s", qPrintable(kind)) << kind << true;
    }
}

void TestImagePages::backgroundBadFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, viaButton);
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(2);
    // Stays empty in the rows for a first click, so the comparison of names below then means that
    // nothing was recorded.
    QString before;
    if (viaButton) {
        before = w.file("pictures", "red.jpg", redJpeg());
        w.ui.openAnswers = {before};
        c.optBkgImage->click();
    }
    // Read after the good picture has been taken, if there is one. The bad file lies in another
    // folder, so a wrongly stored folder would show.
    const QString storedDir = setting(storekeys::kBackgroundDir);
    // The name ends in .jpg in every row, so it is the contents alone that can get the file
    // refused.
    const QString bad = w.file("bad", "notes.jpg", badPicture(kind));
    w.ui.openAnswers = {bad};
    if (viaButton)
        c.cmdBkgImage->click();
    else
        c.optBkgImage->click();
    QCOMPARE(w.messages(), QStringList{"Unknown Image File Type"});
    QCOMPARE(f.Background().BackgroundName(), before);
    QCOMPARE(setting(storekeys::kBackgroundDir), storedDir);
    QVERIFY(c.optBkgImage->Value()); // stays selected, so another file can be tried
    QVERIFY(shown(c.cmdBkgImage) && enabled(c.cmdBkgImage));
    if (viaButton) {
        QVERIFY(near(centreColour(f, c.ImageBackground), Qt::red));
        return;
    }
    // With no earlier picture the preview has nothing to fall back on and must be empty, not show
    // a partly decoded image.
    QVERIFY(c.ImageBackground->Picture().isNull());
    // A good picture through the button then shows, with the layout frame.
    const QImage without = f.grab().toImage();
    const QString blue = w.file("pictures", "blue.jpg", blueJpeg());
    w.ui.openAnswers = {blue};
    c.cmdBkgImage->click();
    QCOMPARE(f.Background().BackgroundName(), blue);
    QVERIFY(near(centreColour(f, c.ImageBackground), Qt::blue));
    // The frame's rectangle is converted to window coordinates, as the grabs cover the whole form.
    // The same piece of both grabs must differ, which proves the frame is really painted and not
    // merely marked as shown.
    const QRect frame(c.FrameBackgroundImage->mapTo(&f, QPoint(0, 0)), c.FrameBackgroundImage->size());
    QVERIFY(f.grab().toImage().copy(frame) != without.copy(frame));
}

void TestImagePages::colourDialog()
{
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(2);
    const QColor chosen(10, 200, 30);
    // The first press takes the colour, the second is cancelled and must leave it alone. Both
    // dialogs are still counted.
    w.ui.colorAnswers = {chosen, std::nullopt};
    c.cmdColor->click();
    QCOMPARE(c.PictureBoxColor->BackColor(), chosen);
    // Checks what is painted as well as the property, since a control could hold the new colour
    // without having been redrawn.
    QVERIFY(near(centreColour(f, c.PictureBoxColor), chosen, 2));
    c.cmdColor->click();
    QCOMPARE(w.ui.colorRequests.size(), 2);
    QCOMPARE(c.PictureBoxColor->BackColor(), chosen);
    QVERIFY(near(centreColour(f, c.PictureBoxColor), chosen, 2));
}

void TestImagePages::foregroundImage()
{
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(3);
    c.optForeImage->click();
    QCOMPARE(w.ui.openRequests.size(), 1);
    QCOMPARE(w.ui.openRequests[0].title, QStringLiteral("Select an Image File"));
    // Cancel at the first click falls back to "Nothing", the counterpart of falling back to the
    // colour on the Background page.
    QVERIFY(c.optForeNothing->Value());
    QVERIFY(f.Foreground().ForegroundName().isEmpty());
    QVERIFY(!shown(c.cmdForeImage) && !enabled(c.cmdForeImage) && !shown(c.ImageForeground));

    const QString red = w.file("pictures", "red.jpg", redJpeg());
    w.ui.openAnswers = {red};
    c.optForeImage->click();
    QCOMPARE(f.Foreground().ForegroundName(), red);
    QVERIFY(shown(c.cmdForeImage) && enabled(c.cmdForeImage) && shown(c.ImageForeground));
    QVERIFY(!shown(c.FrameSlideShow) && !shown(c.cmdSlideImages) && !shown(c.ActiveMovie1));
    QVERIFY(!shown(c.cmdForeMovie) && !shown(c.cmdPreviewMovie));
    QCOMPARE(setting(storekeys::kForegroundDir), QFileInfo(red).absolutePath());
    QVERIFY(near(centreColour(f, c.ImageForeground), Qt::red));

    // "Nothing" hides the picture and its button but not the recorded name, so the option shows
    // the picture again with no third dialog.
    c.optForeNothing->click();
    QVERIFY(!shown(c.ImageForeground) && !shown(c.cmdForeImage) && !enabled(c.cmdForeImage));
    QCOMPARE(f.Foreground().ForegroundName(), red);
    c.optForeImage->click();
    QCOMPARE(w.ui.openRequests.size(), 2);
    QVERIFY(near(centreColour(f, c.ImageForeground), Qt::red));

    const QString blue = w.file("pictures", "blue.jpg", blueJpeg());
    // Cancel comes first this time: the button must leave the red picture recorded, and the next
    // press must still work and take the blue one.
    w.ui.openAnswers = {std::nullopt, blue};
    c.cmdForeImage->click();
    QCOMPARE(f.Foreground().ForegroundName(), red);
    c.cmdForeImage->click();
    QCOMPARE(f.Foreground().ForegroundName(), blue);
    QVERIFY(near(centreColour(f, c.ImageForeground), Qt::blue));
    QVERIFY(w.ui.messages.isEmpty());
}

// After a slide was picked (or a movie chosen) the Image option shows the
// picture Finish stores, not whatever the preview held last.
void TestImagePages::foregroundImageShortcutShowsRecordedImage()
{
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(3);
    const QString red = w.file("pictures", "red.jpg", redJpeg());
    const QString blueSlide = w.file("slides", "blue.jpg", blueJpeg());
    // The two answers are used in order, red by "Image" and blue by the slide show. The colours
    // differ so that a preview left over from the slide would be seen.
    w.ui.openAnswers = {red, blueSlide};
    c.optForeImage->click();
    c.optForeSlideShow->click();
    QVERIFY(shown(c.FrameSlideShow));
    c.optForeImage->click();
    QCOMPARE(w.ui.openRequests.size(), 2);
    // The slide show keeps its folder apart from the picture's name, so picking a slide does not
    // overwrite the red file recorded here.
    QCOMPARE(f.Foreground().ForegroundName(), red);
    QVERIFY(near(centreColour(f, c.ImageForeground), Qt::red));

    // A movie replaces the recorded name: "Image" then asks again.
    w.ui.openAnswers = {w.copy("movies", "red.avi", dataFile("red.avi")), std::nullopt};
    c.optForeMovie->click();
    QVERIFY(f.Foreground().ForegroundName().endsWith("red.avi"));
    c.optForeImage->click();
    // Counts all dialogs so far: the picture, the slide, the movie and now "Image" again, because
    // the recorded name is a movie's. The last one is cancelled, hence "Nothing" below.
    QCOMPARE(w.ui.openRequests.size(), 4);
    QVERIFY(c.optForeNothing->Value());
}

void TestImagePages::foregroundBadFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("handler");
    // Four kinds of file through four controls give sixteen rows. The control's name is passed as
    // text and also decides which message and which stored folder to expect.
    for (const QString& kind : kBadKinds)
        for (const char* handler : {"optForeImage", "cmdForeImage", "optForeSlideShow", "cmdSlideImages"})
            QTest::addRow("%s, %s", handler, qPrintable(kind)) << kind << QString::fromLatin1(handler);
}

void TestImagePages::foregroundBadFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, handler);
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(3);
    // True for both "optForeSlideShow" and "cmdSlideImages". Slides have a message and a stored
    // folder of their own.
    const bool slide = handler.contains("Slide");
    const char* key = slide ? storekeys::kSlideShowDir : storekeys::kForegroundDir;
    const QString red = w.file("pictures", "red.jpg", redJpeg());
    // Used up only by the two rows for buttons, whose option has to be chosen first for the button
    // to be there. In the other rows the next assignment throws it away unread.
    w.ui.openAnswers = {red};
    if (handler == "cmdForeImage")
        c.optForeImage->click();
    else if (handler == "cmdSlideImages")
        c.optForeSlideShow->click();
    // The name, the stored folder and the picture are noted just before the bad file, so one set
    // of checks fits rows with an earlier choice and rows without.
    const QString nameBefore = f.Foreground().ForegroundName();
    const QString keyBefore = setting(key);
    const QImage pictureBefore = c.ImageForeground->Picture().image;

    const QString bad = w.file("bad", "notes.jpg", badPicture(kind));
    w.ui.openAnswers = {bad};
    if (handler == "optForeImage") {
        c.optForeImage->click();
    } else if (handler == "cmdForeImage") {
        c.cmdForeImage->click();
    } else if (handler == "optForeSlideShow") {
        c.optForeSlideShow->click();
    } else {
        c.cmdSlideImages->click();
    }
    QCOMPARE(w.messages(), QStringList{slide ? "Unknown Slide Image File Type" : "Unknown Image File Type"});
    QCOMPARE(f.Foreground().ForegroundName(), nameBefore);
    QCOMPARE(setting(key), keyBefore);
    // Compares the image itself, which also covers the rows where the preview was empty before and
    // must still be.
    QCOMPARE(c.ImageForeground->Picture().image, pictureBefore);
    if (handler == "cmdForeImage")
        QVERIFY(near(centreColour(f, c.ImageForeground), Qt::red));
    if (handler == "optForeImage") {
        // A good picture through the button then shows.
        const QString blue = w.file("pictures", "blue.jpg", blueJpeg());
        w.ui.openAnswers = {blue};
        c.cmdForeImage->click();
        QCOMPARE(f.Foreground().ForegroundName(), blue);
        QVERIFY(near(centreColour(f, c.ImageForeground), Qt::blue));
    }
}

// A new slide show asks for the folder itself: one that holds only the
// years' folders is taken with its subfolders, and its first photo shows.
void TestImagePages::slideFolderChosenDirectly()
{
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(3);
    const QString first = w.file("Pictures/2019", "june.jpg", blueJpeg());
    w.file("Pictures/2020", "snow.jpg", redJpeg());
    const QString library = QFileInfo(QFileInfo(first).absolutePath()).absolutePath();
    w.ui.openAnswers = {library};
    c.optForeSlideShow->click();
    QCOMPARE(w.ui.openRequests.size(), 1);
    QVERIFY(w.ui.openRequests.last().folder);
    QVERIFY(w.ui.messages.isEmpty());
    QCOMPARE(f.Foreground().SlideShowDir(), library);
    QCOMPARE(setting(storekeys::kSlideShowDir), library);
    QCOMPARE(c.chkSlideShowSubfolders->Value(), 1);
    QVERIFY(shown(c.FrameSlideShow) && shown(c.cmdSlideImages));
    auto* count = f.Foreground().findChild<QLabel*>("lblSlideCount");
    QTRY_COMPARE(count->text(), QString("2 pictures"));

    // The folder button, any time: a folder of photos of its own leaves
    // "Include subfolders" as it is; one without any is refused.
    c.chkSlideShowSubfolders->setValue(0);
    const QString trip = QFileInfo(w.file("Trip", "sea.jpg", redJpeg())).absolutePath();
    const QString empty = QFileInfo(w.file("Empty", "notes.txt", "nothing")).absolutePath();
    auto* button = f.Foreground().findChild<CommandButton*>("cmdSlideFolder");
    QVERIFY(button && shown(button));
    w.ui.openAnswers = {trip};
    button->click();
    QCOMPARE(f.Foreground().SlideShowDir(), trip);
    QCOMPARE(c.chkSlideShowSubfolders->Value(), 0);
    QTRY_VERIFY(near(centreColour(f, c.ImageForeground), Qt::red));
    w.ui.openAnswers = {empty};
    button->click();
    QCOMPARE(w.messages(), QStringList{"There is no picture in this folder or in the folders inside it"});
    QCOMPARE(f.Foreground().SlideShowDir(), trip);
}

// A folder picked on a share that stopped answering (a NAS away from home):
// the page answers all the same, the folder counting as one without
// pictures, and the slide show keeps the folder it had.
void TestImagePages::slideFolderOnAHungShare()
{
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    HungShare share(w.store.folder() + "/nas");
    if (!share.mounted())
        QSKIP("no FUSE here (needs root and /dev/fuse): a share that hangs cannot be made");
    w.goTo(3);
    const QString trip = QFileInfo(w.file("Trip", "sea.jpg", redJpeg())).absolutePath();
    w.ui.openAnswers = {trip};
    c.optForeSlideShow->click();
    QCOMPARE(f.Foreground().SlideShowDir(), trip);
    auto* button = f.Foreground().findChild<CommandButton*>("cmdSlideFolder");
    for (const QString& picked : {share.path("photos"), share.path("photos/beach.jpg")}) {
        w.ui.messages.clear();
        w.ui.openAnswers = {picked};
        button->click();
        QCOMPARE(w.messages(), QStringList{"There is no picture in this folder or in the folders inside it"});
        QCOMPARE(f.Foreground().SlideShowDir(), trip);
        QCOMPARE(setting(storekeys::kSlideShowDir), trip);
    }
}

void TestImagePages::slideShow()
{
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(3);
    const QString slide = w.file("slides", "one.jpg", blueJpeg());
    w.ui.openAnswers = {slide};
    c.optForeSlideShow->click();
    const QString folder = QFileInfo(slide).absolutePath();
    QCOMPARE(f.Foreground().SlideShowDir(), folder);
    QCOMPARE(setting(storekeys::kSlideShowDir), folder);
    QVERIFY(f.Foreground().ForegroundName().isEmpty());
    QVERIFY(shown(c.FrameSlideShow) && shown(c.cmdSlideImages));
    QVERIFY(!shown(c.ImageForeground) && !shown(c.cmdForeImage) && !enabled(c.cmdForeImage));
    QVERIFY(!shown(c.ActiveMovie1) && !shown(c.cmdForeMovie) && !shown(c.cmdPreviewMovie));
    QVERIFY(c.txtSlideShowSeconds->hasFocus());

    // The library's choices: whole captions inside their frame, above the
    // button; access keys that clash with no other button the user can reach.
    const QRect frame = c.FrameSlideShow->geometry();
    for (CheckBox* box : {c.chkSlideShowFit, c.chkSlideShowWhole, c.chkSlideShowShuffle,
                          c.chkSlideShowSubfolders, c.chkSlideShowFade, c.chkSlideShowAllMonitors}) {
        QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(box->text()));
        QVERIFY(c.FrameSlideShow->rect().contains(box->geometry()));
    }
    QVERIFY(frame.bottom() < c.cmdSlideImages->y());
    QVERIFY(c.cmdSlideImages->parentWidget()->rect().contains(c.cmdSlideImages->geometry()));
    QVERIFY(!frame.intersects(PageControl<Frame>(f.Foreground(), "FrameForeground")->geometry()));
    const QList<QWidget*> otherPages{&f.Introduction(), &f.Password(), &f.Background(),
                                     &f.Effects(), &f.Sound(), &f.Finished()};
    QMap<QChar, QString> keys;
    for (QAbstractButton* button : f.findChildren<QAbstractButton*>()) {
        const bool elsewhere = std::any_of(otherPages.begin(), otherPages.end(),
                                           [button](QWidget* page) { return page->isAncestorOf(button); });
        const qsizetype amp = button->text().indexOf('&');
        if (elsewhere || amp < 0 || amp + 1 >= button->text().size())
            continue;
        const QChar key = button->text().at(amp + 1).toLower();
        QVERIFY2(!keys.contains(key), qPrintable(button->text() + " and " + keys.value(key)));
        keys.insert(key, button->text());
    }

    // With a folder chosen: no dialog, the focus in the seconds box.
    c.optForeNothing->click();
    QVERIFY(!shown(c.FrameSlideShow) && !shown(c.cmdSlideImages));
    c.optForeSlideShow->click();
    QCOMPARE(w.ui.openRequests.size(), 1);
    QVERIFY(shown(c.FrameSlideShow));
    QVERIFY(c.txtSlideShowSeconds->hasFocus());

    // The button takes another folder; the preview shows its first picture.
    const QString other = w.file("other slides", "two.jpg", redJpeg());
    w.ui.openAnswers = {other};
    c.cmdSlideImages->click();
    QCOMPARE(f.Foreground().SlideShowDir(), QFileInfo(other).absolutePath());
    QCOMPARE(setting(storekeys::kSlideShowDir), QFileInfo(other).absolutePath());
    QTRY_VERIFY(near(centreColour(f, c.ImageForeground), Qt::red));
    QVERIFY(w.ui.messages.isEmpty());
}

// After a folder is chosen the page says which, how many pictures the show
// will hold (counted as it would list them) and shows the first; a folder
// that holds none says so before Finish.
void TestImagePages::slideFolderSaysWhatItHolds()
{
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    auto* folderLabel = PageControl<QLabel>(f.Foreground(), "lblSlideFolder");
    auto* countLabel = PageControl<QLabel>(f.Foreground(), "lblSlideCount");
    w.goTo(3);
    const QString name = QString("photo library of the family ").repeated(4).trimmed();
    const QString library = makeFolder(w.store.folder(), name);
    w.file(name + "/2019", "a.jpg", blueJpeg());
    w.file(name + "/2019/june", "b.jpg", redJpeg());
    w.file(name + "/2020", "c.jpg", redJpeg());
    w.ui.openAnswers = {w.file("start", "one.jpg", redJpeg())};
    c.optForeSlideShow->click();
    c.chkSlideShowSubfolders->click();
    w.ui.openAnswers = {library};
    c.cmdSlideImages->click();
    QTRY_COMPARE(countLabel->text(), QStringLiteral("3 pictures"));
    QVERIFY(shown(folderLabel) && shown(countLabel));
    // Too long for the page: both ends kept, the middle left out.
    const QString path = folderLabel->text();
    QVERIFY2(path.contains(QChar(0x2026)) && library.startsWith(path.section(QChar(0x2026), 0, 0)) &&
                 library.endsWith(path.section(QChar(0x2026), 1)),
             qPrintable(path));
    QVERIFY(folderLabel->fontMetrics().horizontalAdvance(path) <= folderLabel->width());
    // The show's first slide, by name order, each folder before those inside it.
    QTRY_VERIFY(near(centreColour(f, c.ImageForeground), Qt::blue));

    // Without subfolders the library holds nothing of its own: said at once.
    c.chkSlideShowSubfolders->click();
    QTRY_COMPARE(countLabel->text(), QStringLiteral("No picture in this folder. Tick \"Include subfolders\" "
                                                    "to show the pictures of the folders inside it."));
    QVERIFY(!shown(c.ImageForeground));
    QVERIFY(w.ui.messages.isEmpty());

    // Another kind of foreground leaves no word of the folder.
    c.optForeNothing->click();
    QVERIFY(!shown(folderLabel) && !shown(countLabel));
}

// With subfolders ticked the button asks for the folder itself: a library
// whose pictures all lie in folders below is taken; a folder with no picture
// anywhere below is refused.
void TestImagePages::libraryFolderPicked()
{
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(3);
    w.ui.openAnswers = {w.file("slides", "one.jpg", blueJpeg())};
    c.optForeSlideShow->click();
    c.chkSlideShowSubfolders->click();
    QCOMPARE(c.chkSlideShowSubfolders->Value(), 1);

    const QString library = makeFolder(w.store.folder(), "library");
    // The only picture lies two levels down and the library folder itself holds none, so looking
    // in the chosen folder alone would refuse it.
    w.file("library/2019/june", "sea.jpg", redJpeg());
    w.ui.openAnswers = {library};
    c.cmdSlideImages->click();
    // The request must be for a folder. A file dialog could not return one whose pictures all lie
    // deeper.
    QVERIFY(w.ui.openRequests.last().folder);
    QCOMPARE(f.Foreground().SlideShowDir(), library);
    QCOMPARE(setting(storekeys::kSlideShowDir), library);
    QVERIFY(w.ui.messages.isEmpty());

    // absolutePath() of ".../empty/below" is ".../empty", so the answer is a folder that has a
    // folder inside it but no picture in either.
    const QString empty = makeFolder(w.store.folder(), "empty/below");
    w.ui.openAnswers = {QFileInfo(empty).absolutePath()};
    c.cmdSlideImages->click();
    QCOMPARE(w.ui.messages.size(), 1);
    QCOMPARE(w.ui.messages.first().text,
             QString("There is no picture in this folder or in the folders inside it"));
    // The refused folder is not stored, the library taken before remains.
    QCOMPARE(setting(storekeys::kSlideShowDir), library);

    // Without subfolders the button picks a picture, as it always did.
    c.chkSlideShowSubfolders->click();
    w.ui.openAnswers = {w.file("other", "two.jpg", redJpeg())};
    c.cmdSlideImages->click();
    QVERIFY(!w.ui.openRequests.last().folder);
    // Calling file() again just rebuilds the same path, from which the expected folder is taken.
    QCOMPARE(f.Foreground().SlideShowDir(), QFileInfo(w.file("other", "two.jpg", redJpeg())).absolutePath());
}

void TestImagePages::slideCancelStillChangesFolder()
{
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(3);
    const QString stored = makeFolder(w.store.folder(), "stored slides");
    // Stored after the form has loaded, so the page can know this folder only by reading the store
    // when the option is clicked.
    WriteSetting("Settings", "SlideShowDir", stored);
    // Cancel in the option's dialog: "Nothing", but the folder is the stored one.
    c.optForeSlideShow->click();
    QVERIFY(c.optForeNothing->Value());
    QVERIFY(!shown(c.FrameSlideShow));
    QCOMPARE(f.Foreground().SlideShowDir(), stored);
    // The cancelled dialog has still set the folder, so this second click finds one and opens no
    // dialog. The count of 1 below is the one from before.
    c.optForeSlideShow->click();
    QCOMPARE(w.ui.openRequests.size(), 1);
    QVERIFY(shown(c.FrameSlideShow));
    // Cancel in the button's dialog also reloads the folder from the store.
    const QString storedSince = makeFolder(w.store.folder(), "slides stored since");
    WriteSetting("Settings", "SlideShowDir", storedSince);
    // No answer is queued, so this is a Cancel. The folder must still change to the one stored in
    // the meantime.
    c.cmdSlideImages->click();
    QCOMPARE(f.Foreground().SlideShowDir(), storedSince);
    QVERIFY(w.ui.messages.isEmpty());
}

void TestImagePages::movieOption_data()
{
    QTest::addColumn<QString>("recorded");
    QTest::addColumn<bool>("dialog");
    QTest::newRow("avi") << "red.avi" << false;
    QTest::newRow("mov") << "blue.mov" << false;
    QTest::newRow("mpg") << "green.mpg" << false;
    // In capitals this name is not taken for a movie's, and the user is asked. GREEN.MKV two rows
    // down is accepted as it stands, so the two endings are treated differently.
    QTest::newRow("AVI, upper case") << "RED.AVI" << true;
    QTest::newRow("mp4") << "red.mp4" << false;
    QTest::newRow("MKV, upper case") << "GREEN.MKV" << false;
    QTest::newRow("webm") << "blue.webm" << false;
    QTest::newRow("an image") << "red.jpg" << true;
    QTest::newRow("nothing recorded") << "" << true;
}

// "Movie" with a recorded movie shows it without a dialog; anything else asks.
void TestImagePages::movieOption()
{
    QFETCH(QString, recorded);
    QFETCH(bool, dialog);
    // Recorded by the screen saver start-up restores: an image as the
    // floating picture, a movie as the movie, whose option start-up selects.
    QTemporaryDir media;
    // The media folder is separate from the Wizard's store, because the files must exist before
    // the Wizard is built: its start-up already looks at them.
    QMap<QString, QString> saved;
    const bool image = recorded.endsWith("jpg");
    if (!recorded.isEmpty()) {
        const QString file = media.filePath(recorded);
        // The fixtures have names in lower case. RED.AVI is therefore read from red.avi and
        // written under the capitals the row wants.
        QFile source(dataFile(recorded.toLower()));
        // For an image the fixture is not opened at all, the picture is made in memory instead.
        fixtures::writeFile(file, image ? redJpeg() : (source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray()));
        saved = {{"Foreground", image ? "Image" : "Movie"}, {"ForegroundImageFileName", file},
                 {"ImageSpeed", "10"}, {"ImageStep", "5"}};
    }
    Wizard w(saved);
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(3);
    // A restored name that is no movie's asked already at start-up, and was
    // cancelled there: "Nothing".
    const qsizetype asked = w.ui.openRequests.size();
    const QString picked = w.copy("picked movies", "green.mpg", dataFile("green.mpg"));
    w.ui.openAnswers = {picked};
    // A restored movie has already selected the option at start-up, so it is not clicked again.
    // The other rows need the click: nothing recorded, an image, or a name start-up asked about
    // and got a Cancel for.
    if (recorded.isEmpty() || image || asked > 0)
        c.optForeMovie->click();
    QVERIFY(c.optForeMovie->Value());
    // Dialogs from start-up are subtracted. For RED.AVI the earlier, cancelled request does not
    // count, only the one opened by the click.
    QCOMPARE(w.ui.openRequests.size() - asked, dialog ? 1 : 0);
    if (dialog) {
        QCOMPARE(w.ui.openRequests[asked].title, QStringLiteral("Select a Movie File"));
        QCOMPARE(f.Foreground().ForegroundName(), picked);
        QCOMPARE(setting(storekeys::kMovieDir), QFileInfo(picked).absolutePath());
    }
    // The player must hold the recorded file in every row, whether it came from the store or from
    // the dialog.
    QCOMPARE(c.ActiveMovie1->FileName(), f.Foreground().ForegroundName());
    QVERIFY(shown(c.ActiveMovie1) && shown(c.cmdForeMovie) && shown(c.cmdPreviewMovie));
    QVERIFY(!shown(c.ImageForeground) && !shown(c.cmdForeImage) && !enabled(c.cmdForeImage));
    QVERIFY(!shown(c.FrameSlideShow) && !shown(c.cmdSlideImages));
    // The movie sits in its box at the page's top left.
    QVERIFY(c.ActiveMovie1->width() <= 156 && c.ActiveMovie1->height() <= 132);
    QCOMPARE(c.ActiveMovie1->pos(), QPoint(16, 16));
    QVERIFY(w.ui.messages.isEmpty());
}

void TestImagePages::movieRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("viaButton");
    // The bytes go into a file named clip.avi, so it passes by its ending and has to be refused
    // for what it contains.
    QTest::newRow("text, option") << QByteArray("not a movie at all\n") << false;
    QTest::newRow("zero-byte, option") << QByteArray() << false;
    QTest::newRow("text, button") << QByteArray("not a movie at all\n") << true;
    QTest::newRow("zero-byte, button") << QByteArray() << true;
}

void TestImagePages::movieRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, viaButton);
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(3);
    QString before;
    if (viaButton) {
        before = w.copy("movies", "red.avi", dataFile("red.avi"));
        w.ui.openAnswers = {before};
        c.optForeMovie->click();
    }
    const QString storedDir = setting(storekeys::kMovieDir);
    w.ui.openAnswers = {w.file("bad", "clip.avi", bytes)};
    if (viaButton)
        c.cmdForeMovie->click();
    else
        c.optForeMovie->click();
    QCOMPARE(w.messages(), QStringList{"Unknown Movie File Type"});
    QCOMPARE(f.Foreground().ForegroundName(), before);
    QCOMPARE(setting(storekeys::kMovieDir), storedDir);
    // As with pictures, a refused file leaves the option selected, so the user can try another at
    // once.
    QVERIFY(c.optForeMovie->Value());
    // The preview button on a movie that cannot run does nothing.
    if (shown(c.cmdPreviewMovie) && !viaButton) {
        c.cmdPreviewMovie->click();
        // The caption doubles as the state of the player, so it must not change to "&Stop Movie"
        // when nothing started.
        QCOMPARE(c.cmdPreviewMovie->text(), QStringLiteral("&Preview Movie"));
    }
    if (viaButton)
        QCOMPARE(c.ActiveMovie1->FileName(), before); // the control keeps its movie
}

void TestImagePages::movieCancelFallsBackToNothing()
{
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(3);
    const QString movie = w.copy("movies", "red.avi", dataFile("red.avi"));
    w.ui.openAnswers = {movie, std::nullopt};
    c.optForeMovie->click();
    // Cancel here falls back to "Nothing", unlike the image button, where Cancel leaves everything
    // as it was.
    c.cmdForeMovie->click();
    QVERIFY(c.optForeNothing->Value());
    // The movie's name outlives the fallback, so choosing "Movie" again shows it without a third
    // dialog.
    QCOMPARE(f.Foreground().ForegroundName(), movie);
    QVERIFY(!shown(c.ActiveMovie1) && !shown(c.cmdPreviewMovie) && !shown(c.cmdForeMovie));
    c.optForeMovie->click();
    QCOMPARE(w.ui.openRequests.size(), 2);
    QVERIFY(shown(c.ActiveMovie1) && shown(c.cmdPreviewMovie));
}

void TestImagePages::movieAndSoundExclude()
{
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(3);
    c.chkNoSound->setValue(0);
    c.optForeMovie->click();
    QCOMPARE(w.messages(), QStringList{"Cannot have both Movie and Sound"});
    QVERIFY(c.optForeNothing->Value());
    QVERIFY(w.ui.openRequests.isEmpty());
    QVERIFY(!shown(c.ActiveMovie1) && !shown(c.cmdForeMovie) && !shown(c.ImageForeground));

    // A foreground chosen before stays as it was, its picture shown: the
    // refused Movie asks for nothing again.
    w.ui.messages.clear();
    const QString picture = w.file("pictures", "float.png", {});
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(picture));
    w.ui.openAnswers = {picture};
    c.optForeImage->click();
    QVERIFY(c.optForeImage->Value() && shown(c.ImageForeground));
    const int asked = w.ui.openRequests.size();
    c.optForeMovie->click();
    QCOMPARE(w.messages(), QStringList{"Cannot have both Movie and Sound"});
    QVERIFY(c.optForeImage->Value() && !c.optForeMovie->Value());
    QVERIFY(shown(c.ImageForeground) && shown(c.cmdForeImage) && !shown(c.cmdForeMovie));
    QCOMPARE(w.ui.openRequests.size(), asked);
    QCOMPARE(f.Foreground().Kind(), ForegroundKind::Image);

    // With "No Sound" ticked the movie is taken and the sound controls cleared.
    w.ui.messages.clear();
    c.chkNoSound->setValue(1);
    c.cmdTestSound->show();
    c.lblSoundSelectionName->setCaption("Selected Sound is x.wav");
    w.ui.openAnswers = {w.copy("movies", "red.avi", dataFile("red.avi"))};
    c.optForeMovie->click();
    QVERIFY(c.optForeMovie->Value());
    QVERIFY(!shown(c.cmdTestSound) && !shown(c.chkRepeatSound) && !shown(c.cmdSelectSound));
    QCOMPARE(c.lblSoundSelectionName->Caption(), QStringLiteral("No Sound Selected"));
    QVERIFY(w.ui.messages.isEmpty());
}

void TestImagePages::moviePreviewButton()
{
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(3);
    w.ui.openAnswers = {w.copy("movies", "red.avi", dataFile("red.avi"))};
    c.optForeMovie->click();
    QCOMPARE(c.cmdPreviewMovie->text(), QStringLiteral("&Preview Movie"));
    c.cmdPreviewMovie->click();
    QCOMPARE(c.ActiveMovie1->CurrentState(), ActiveMovie::State::Running);
    QCOMPARE(c.cmdPreviewMovie->text(), QStringLiteral("&Stop Movie"));
    c.cmdPreviewMovie->click();
    QCOMPARE(c.ActiveMovie1->CurrentState(), ActiveMovie::State::Paused);
    QCOMPARE(c.cmdPreviewMovie->text(), QStringLiteral("&Preview Movie"));
    c.cmdPreviewMovie->click();
    QCOMPARE(c.ActiveMovie1->CurrentState(), ActiveMovie::State::Running);
    QCOMPARE(c.cmdPreviewMovie->text(), QStringLiteral("&Stop Movie"));
    // The movie shows in the preview; at its end the button offers it again.
    QTRY_VERIFY(near(centreColour(f, c.ActiveMovie1), Qt::red));
    w.media->EndPlays();
    QTRY_COMPARE(c.ActiveMovie1->CurrentState(), ActiveMovie::State::Stopped);
    QCOMPARE(c.cmdPreviewMovie->text(), QStringLiteral("&Preview Movie"));
    // Another option hides the preview and pauses a playing movie.
    c.cmdPreviewMovie->click();
    c.optForeNothing->click();
    QVERIFY(c.ActiveMovie1->CurrentState() != ActiveMovie::State::Running);
    QCOMPARE(c.cmdPreviewMovie->text(), QStringLiteral("&Preview Movie"));
}

void TestImagePages::closingStopsMovie()
{
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(3);
    w.ui.openAnswers = {w.copy("movies", "red.avi", dataFile("red.avi"))};
    c.optForeMovie->click();
    c.cmdPreviewMovie->click();
    QCOMPARE(c.ActiveMovie1->CurrentState(), ActiveMovie::State::Running);
    // Esc closes the wizard while the movie runs. The form object still exists afterwards, merely
    // hidden, so the player can still be asked for its state, which has to be stopped and not just
    // paused.
    QTest::keyClick(&f, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
    QCOMPARE(c.ActiveMovie1->CurrentState(), ActiveMovie::State::Stopped);
}

void TestImagePages::secondsKeyFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");
    QTest::newRow("digits, point, plus") << "2.5+" << "2.5+" << 0;
    QTest::newRow("letter") << "a" << "" << 1;
    // One beep for each key turned away: the minus and the blank give two, and the 3 gets through.
    QTest::newRow("minus and blank") << "- 3" << "3" << 2;
    QTest::newRow("comma") << "1,5" << "15" << 1;
}

void TestImagePages::secondsKeyFilter()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    w.goTo(3);
    w.ui.openAnswers = {w.file("slides", "one.jpg", blueJpeg())};
    c.optForeSlideShow->click();
    // The box starts with "1", which would otherwise stand in front of what is typed.
    c.txtSlideShowSeconds->setText(QString());
    QTest::keyClicks(c.txtSlideShowSeconds, typed);
    QCOMPARE(c.txtSlideShowSeconds->Text(), text);
    QCOMPARE(w.ui.beeps, beeps);
    // Backspace is a control key and must get past the filter silently, or the user could not
    // correct an entry.
    QTest::keyClick(c.txtSlideShowSeconds, Qt::Key_Backspace);
    QCOMPARE(w.ui.beeps, beeps);
    // Pasted or set text is taken as it is.
    c.txtSlideShowSeconds->setText("ten");
    // The filter looks at keys and not at the text, so the box can hold something that is no
    // number. Finish has to cope with that.
    QCOMPARE(c.txtSlideShowSeconds->Text(), QStringLiteral("ten"));
}

void TestImagePages::awkwardPaths_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("blanks") << "my holiday pictures";
    QTest::newRow("non-ASCII") << "Bilder Größe ĳ 写真";
    QTest::newRow("quotes and commas") << "it's \"best\", 2024";
}

void TestImagePages::awkwardPaths()
{
    QFETCH(QString, folder);
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    const QString red = w.file(folder, "red, \"one\".jpg", redJpeg());
    const QString blue = w.file(folder, "blue é.jpg", blueJpeg());
    // The contents are those of red.avi. Only the name is awkward, so a failure points at the
    // handling of the path.
    const QString movie = w.copy(folder, "clip 'one', é.avi", dataFile("red.avi"));
    w.goTo(2);
    // The answers are used in the order of the clicks below: background, floating image, slide,
    // movie. The blue file serves twice, once for its name and once for its folder.
    w.ui.openAnswers = {red, blue, blue, movie};
    c.optBkgImage->click();
    QCOMPARE(f.Background().BackgroundName(), red);
    QCOMPARE(setting(storekeys::kBackgroundDir), QFileInfo(red).absolutePath());
    QVERIFY(near(centreColour(f, c.ImageBackground), Qt::red));
    w.goTo(3);
    c.optForeImage->click();
    QCOMPARE(f.Foreground().ForegroundName(), blue);
    QVERIFY(near(centreColour(f, c.ImageForeground), Qt::blue));
    // Records the folder with the awkward name, both in the page and in the store, where it has to
    // read back exactly as written.
    c.optForeSlideShow->click();
    QCOMPARE(f.Foreground().SlideShowDir(), QFileInfo(blue).absolutePath());
    QCOMPARE(setting(storekeys::kSlideShowDir), QFileInfo(blue).absolutePath());
    c.optForeMovie->click();
    QCOMPARE(f.Foreground().ForegroundName(), movie);
    QCOMPARE(c.ActiveMovie1->FileName(), movie);
    QVERIFY(w.ui.messages.isEmpty());
}

// A QApplication is created for the tests here, as they need widgets. The included .moc file holds
// the meta-object code for the class defined above.
QTEST_MAIN(TestImagePages)
#include "tst_imagepages.moc"
