// The builder's wizard: steps and navigation, titles and texts, keys, the
// About box, the introduction's skip box, the file choosers and pick-and-take,
// and the texts by number.
#include "controls/checkbox.h"
#include "controls/commandbutton.h"
#include "controls/frame.h"
#include "controls/label.h"
#include "controls/line.h"
#include "controls/textbox.h"
#include "filedialog.h"
#include "filepicker.h"
#include "files/mediakinds.h"
#include "frmabout.h"
#include "frmwizard.h"
#include "modwizard.h"
#include "picturefixtures.h"
#include "pictures/picturebox.h"
#include "settingsstore.h"
#include "storekeys.h"
#include "testsupport.h"
#include "uiservice.h"
#include "wizardcontrols.h"
#include "wizardfixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSettings>
#include <QtTest>

#include <memory>

namespace {

// A loaded wizard with a store of its own and dialogs that never block.
struct Wizard : WizardFixture {
    // Built from the form on each call and returned by value. The members used through it point at
    // the form's own controls, so a one-off use through the temporary is enough; tests that touch
    // many controls keep one copy.
    WizardControls controls() const { return WizardControls(*form); }

    // The form is loaded before the constructor returns, so a test cannot arrange anything ahead
    // of loading. The outcome is left in loaded, which a test checks where loading itself matters.
    Wizard() : WizardFixture(false) { load(); }
};

QString setting(const char* section, const char* key)
{
    return ReadSetting(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<none>"));
}

// Reads the store file itself rather than going through ReadSetting. A missing file and a missing
// Data section both give an empty list, so isEmpty() means that no screen saver was written.
QStringList dataKeys(const TestStore& store)
{
    QSettings ini(store.iniPath(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Data"));
    return ini.childKeys();
}

// Where a key the user presses in the window arrives: the focus widget.
QWidget* keyTarget(QWidget* window)
{
    // The focus widget belongs to the whole application: with the wizard and the About box both
    // open it may sit in the other window, and with no window active it is null. In both cases the
    // key goes to the window itself.
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == window ? focus : window;
}

// Hidden boxes are left out because a closed window stays among the top-level widgets until it is
// deleted, and would otherwise be counted as still open.
int openAboutBoxes()
{
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmAbout*>(w) && w->isVisible())
            ++count;
    return count;
}

} // namespace

// Qt Test runs a slot once per row of the table its _data namesake fills, and a slot without one
// just once. Tests that need the form or the store make a Wizard of their own, so no settings pass
// between them. The current folder and HOME belong to the whole process, which is why the tests
// that change them put them back at their end.
class TestWizard : public QObject {
    Q_OBJECT
private slots:
    void opensOnIntroductionAtDesignPlace();
    void navigation_data();
    void navigation();
    void finishFollowsTheLastStep();
    void onlyTheCurrentFrameIsShown();
    void stepPageOnScreen();
    void textsFromTheTable();
    void accessKeysMove();
    void f1OpensOneModelessAboutBox();
    void aboutVersionLine_data();
    void aboutVersionLine();
    void cancelEscAndCloseWriteNothing_data();
    void cancelEscAndCloseWriteNothing();
    void skipIntroductionWritesAtOnce();
    void skipIntroductionUnwritableStore();
    void secondBuilderEndsAtOnce();
    void chooserSettings_data();
    void chooserSettings();
    void chooserCancelKeepsFolder();
    void pickAndTake_data();
    void pickAndTake();
    void pickAndTakeUnwritableStore();
    void firstDialogsOpenInStandardFolders_data();
    void firstDialogsOpenInStandardFolders();
    void phonePhotosPreviewed_data();
    void phonePhotosPreviewed();
    void resourceIds_data();
    void resourceIds();
    void applyResourceTextsEachStandsAlone();
    void fillTopicMarkers_data();
    void fillTopicMarkers();
};

void TestWizard::opensOnIntroductionAtDesignPlace()
{
    Wizard w;
    QVERIFY(w.loaded);
    // The cast gives both sides of QCOMPARE the same type, which its template expects; a plain 0
    // would be an int.
    QCOMPARE(w.form->CurrentStep, int16_t(0));
    QCOMPARE(w.form->windowTitle(), QStringLiteral("Screen Saver Lumiframe - Introduction"));
    // Design place and client size in twips, 15 a pixel at 96 DPI.
    QCOMPARE(w.form->pos(), QPoint(131, 121));
    // At 15 twips a pixel, 477 by 337 pixels stand for 7155 by 5055 twips.
    QCOMPARE(w.form->size(), QSize(477, 337));
    QVERIFY(!w.form->FinishAllowed);
    // Loading records only where the builder lives.
    QSettings ini(w.store.iniPath(), QSettings::IniFormat);
    // The whole list is compared, not just the presence of one key, so any further setting written
    // while loading fails here. allKeys() gives section and key joined by a slash.
    QCOMPARE(ini.allKeys(), QStringList{"Installation/Location"});
}

// Back is off on the first step alone; Next is off and Finish on at the last step alone. A step
// added to the wizard needs a row here and a higher bound in onlyTheCurrentFrameIsShown.
void TestWizard::navigation_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("back");
    QTest::addColumn<bool>("next");
    QTest::addColumn<bool>("finish");
    QTest::addColumn<QString>("title");
    const QString base = QStringLiteral("Screen Saver Lumiframe - ");
    QTest::newRow("0") << 0 << false << true << false << base + "Introduction";
    QTest::newRow("1") << 1 << true << true << false << base + "Password";
    QTest::newRow("2") << 2 << true << true << false << base + "Background";
    QTest::newRow("3") << 3 << true << true << false << base + "Foreground";
    QTest::newRow("4") << 4 << true << true << false << base + "Effects";
    QTest::newRow("5") << 5 << true << true << false << base + "Sound";
    QTest::newRow("6") << 6 << true << false << true << base + "Finished!";
}

void TestWizard::navigation()
{
    QFETCH(int, step);
    QFETCH(bool, back);
    QFETCH(bool, next);
    QFETCH(bool, finish);
    QFETCH(QString, title);
    Wizard w;
    w.goTo(step);
    QCOMPARE(w.form->CurrentStep, int16_t(step));
    // The bar's buttons are known by index: 0 About, 1 Cancel, 2 Back, 3 Next, 4 Finish. About and
    // Cancel are enabled on all seven steps.
    QCOMPARE(w.form->cmdNav(2)->isEnabled(), back);
    QCOMPARE(w.form->cmdNav(3)->isEnabled(), next);
    QCOMPARE(w.form->cmdNav(4)->isEnabled(), finish);
    QVERIFY(w.form->cmdNav(0)->isEnabled());
    QVERIFY(w.form->cmdNav(1)->isEnabled());
    QCOMPARE(w.form->windowTitle(), title);
    // A disabled button does nothing when pressed.
    if (!back)
        w.form->cmdNav(2)->press();
    // Steps 1 to 5 press neither button here. Step 0 tries Back and step 6 tries Next, the two
    // presses that would carry CurrentStep outside 0 to 6.
    if (!next)
        w.form->cmdNav(3)->press();
    QCOMPARE(w.form->CurrentStep, int16_t(step));
}

// Walks 6, 5, 6 to show that Finish depends on the step now shown and not on the last step having
// been reached once: going back takes it away, Next returns it.
void TestWizard::finishFollowsTheLastStep()
{
    Wizard w;
    w.goTo(6);
    QVERIFY(w.form->cmdNav(4)->isEnabled());
    w.form->cmdNav(2)->press();
    QCOMPARE(w.form->CurrentStep, int16_t(5));
    QVERIFY(!w.form->FinishAllowed);
    QVERIFY(!w.form->cmdNav(4)->isEnabled());
    w.form->cmdNav(3)->press();
    QVERIFY(w.form->cmdNav(4)->isEnabled());
    // Finish writes the screen saver and closes the window.
    QSignalSpy unloaded(w.form.get(), &Form::unloaded);
    // The spy has to exist before this press, since it counts only signals sent after it was made.
    // Data keys appear here, while cancelEscAndCloseWriteNothing expects none for the other ways
    // out.
    w.form->cmdNav(4)->press();
    QVERIFY(!dataKeys(w.store).isEmpty());
    QCOMPARE(unloaded.count(), 1);
}

void TestWizard::onlyTheCurrentFrameIsShown()
{
    Wizard w;
    // Checks all 49 pairs of step and frame. A frame that is not current is not hidden but parked
    // at x = -667, left of the window, and disabled. The disabling matters as much as the move:
    // otherwise its controls could still take the focus and answer their access keys.
    for (int step = 0; step <= 6; ++step) {
        w.goTo(step);
        for (int i = 0; i <= 6; ++i) {
            QCOMPARE(w.form->fraStep(i)->x(), i == step ? 0 : -667);
            QCOMPARE(w.form->fraStep(i)->isEnabled(), i == step);
        }
    }
}

void TestWizard::stepPageOnScreen()
{
    // What the user sees: the introduction's picture and skip box on step 0,
    // and neither once step 1 is shown.
    Wizard w;
    w.form->show();
    // Both places are measured while step 0 is current and then used on both grabs, so the same
    // spot of the window is compared. Reading widget coordinates as image pixels holds at a device
    // pixel ratio of 1.
    const QRect box = w.controls().chkShowIntro->geometry();
    // The centre pixel is the short test. Should two different step pictures happen to share that
    // one colour, the second half of the condition below compares their whole areas.
    const QPoint picture(w.form->imgStep(0)->geometry().center());
    const QImage intro = w.form->grab().toImage();
    w.goTo(1);
    const QImage password = w.form->grab().toImage();
    QVERIFY(intro.copy(box) != password.copy(box));
    // The step pictures differ: each page shows its own.
    QVERIFY(intro.pixel(picture) != password.pixel(picture) ||
            intro.copy(w.form->imgStep(0)->geometry()) != password.copy(w.form->imgStep(1)->geometry()));
    // The navigation bar's etched line: grey above white, under the pages.
    const int lineY = w.form->picNav->y();
    // The y of the navigation bar is where the line starts: grey on its first row, white two rows
    // further down. The x of 100 is just a point along it.
    QCOMPARE(password.pixelColor(100, lineY), QColor(0x80, 0x80, 0x80));
    QCOMPARE(password.pixelColor(100, lineY + 2), QColor(Qt::white));
}

void TestWizard::textsFromTheTable()
{
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    QCOMPARE(f.lblStep(0)->Caption(),
             QStringLiteral("The Screen Saver Lumiframe will guide you by asking a series of questions.  "
                            "After answering each question press \"Next\".  When you are done press FINISH."));
    QCOMPARE(f.lblStep(1)->Caption(), QStringLiteral("Do you want a password requirement to stop the screen saver?"));
    QCOMPARE(f.lblStep(4)->Caption(), QStringLiteral("What Special Effects do you want for the Foreground Image?"));
    // The line breaks are CR LF pairs and must stay so; the same text is looked up by its number,
    // 3001, in resourceIds_data.
    QCOMPARE(f.lblStep(5)->Caption(),
             QStringLiteral("The Screen Saver Lumiframe is finished collecting information.\r\n\r\n_"));
    QCOMPARE(f.lblStep(6)->Caption(), QStringLiteral("What Sound would you like?"));
    // Indexes 5 and 6 are crossed between the frames and what lies on them: label and picture 5
    // are on frame 6, the finished page, and label and picture 6 on frame 5, the sound page. Code
    // that uses one index for frame, label and picture alike goes wrong on these two steps.
    QCOMPARE(f.lblStep(5)->parentWidget(), f.fraStep(6));
    QCOMPARE(f.lblStep(6)->parentWidget(), f.fraStep(5));
    QCOMPARE(f.imgStep(5)->parentWidget(), f.fraStep(6));
    QCOMPARE(f.imgStep(6)->parentWidget(), f.fraStep(5));
    QCOMPARE(f.fraStep(5)->Caption(), QStringLiteral("Sound"));
    QCOMPARE(c.chkShowIntro->text(), QStringLiteral("&Skip this screen in the future."));
    QCOMPARE(c.chkShowIntro->toolTip(), QStringLiteral("Click here to prevent seeing this screen again"));
    // Both lists are in the button order of cmdNav. The ampersands belong to the text and set the
    // access keys that accessKeysMove checks; About has no tooltip.
    const QStringList captions{"About", "Cancel", "< &Back", "&Next >", "&Finish"};
    const QStringList tips{"", "Cancel what you are doing", "Go back to the previous screen",
                           "Go on to the next screen", "Press here to create the Screen Saver"};
    for (int i = 0; i <= 4; ++i) {
        QCOMPARE(f.cmdNav(i)->text(), captions[i]);
        QCOMPARE(f.cmdNav(i)->toolTip(), tips[i]);
    }
    // The heading is one caption in which 25 blanks part the title from the remark, so the
    // comparison depends on their exact number.
    QCOMPARE(c.Label1->Caption(), QStringLiteral("HOW TO USE YOUR NEW SCREEN SAVER:") + QString(25, ' ') +
                                      QStringLiteral("(Do Only After Pressing the \"Finish\" Button Below!)"));
    // The instructions name the idle starter beside the builder, with its
    // full path, which starts the engine beside it.
    const QString all = c.Label2->Caption() + c.Label3->Caption() + c.Label4->Caption() + c.Label5->Caption() +
                        c.Label6->Caption() + c.Label7->Caption() + c.Label8->Caption() + c.Label9->Caption();
    // The captions are joined first so that the path may stand in any of the instruction labels.
    // It must appear in one piece, in the platform's own separators, because a user copies it as
    // it stands.
    QVERIFY(all.contains(QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + "/lumiframe-idle")));
    QVERIFY(c.Label2->Caption().startsWith(QStringLiteral("1. ")));
}

void TestWizard::accessKeysMove()
{
    // Alt with the underlined letter presses Back, Next and Finish. (The
    // offscreen platform delivers no shortcuts; bench/screenshots.sh drives
    // the real program by these keys under an X server.)
    Wizard w;
    // Qt takes a button's shortcut from the ampersand in its text, so "< &Back" gives Alt+B.
    // "About" and "Cancel" have no ampersand and so an empty sequence. Changing a caption can
    // therefore change a key.
    QCOMPARE(w.form->cmdNav(2)->shortcut(), QKeySequence(QStringLiteral("Alt+B")));
    QCOMPARE(w.form->cmdNav(3)->shortcut(), QKeySequence(QStringLiteral("Alt+N")));
    QCOMPARE(w.form->cmdNav(4)->shortcut(), QKeySequence(QStringLiteral("Alt+F")));
    QCOMPARE(w.form->cmdNav(0)->shortcut(), QKeySequence());
    QCOMPARE(w.form->cmdNav(1)->shortcut(), QKeySequence());
    QCOMPARE(w.controls().chkShowIntro->shortcut(), QKeySequence(QStringLiteral("Alt+S")));
    // No bar button answers Enter.
    QCOMPARE(w.form->DefaultButton(), nullptr);
    // Cancel is the form's cancel button; what Esc then does is tried in
    // cancelEscAndCloseWriteNothing.
    QCOMPARE(w.form->CancelButton(), w.form->cmdNav(1));
}

void TestWizard::f1OpensOneModelessAboutBox()
{
    Wizard w;
    w.form->Show();
    // Keyboard focus exists only in an active window. Without this wait setFocus() below would
    // merely be remembered, and focusWidget() could still be null.
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    // A text box of a page has the focus.
    auto* box = new TextBox(w.form->fraStep(0));
    box->setGeometry(10, 200, 80, 20);
    // A child added to a window that is already shown stays hidden until show() is called, and a
    // hidden widget cannot take the focus. The frame owns the box and deletes it with the form.
    box->show();
    box->setFocus();
    // The key is sent to the text box and not to the form, so this also shows that F1 works from
    // inside a control that handles keys itself.
    QTest::keyClick(box, Qt::Key_F1);
    QVERIFY(w.form->About());
    QCOMPARE(openAboutBoxes(), 1);
    // Again by the button: still one box.
    w.form->cmdNav(0)->press();
    QCOMPARE(openAboutBoxes(), 1);
    // The wizard stays usable while the box is open.
    w.form->cmdNav(3)->press();
    QCOMPARE(w.form->CurrentStep, int16_t(1));
    // Esc in the box closes the box, not the wizard.
    QSignalSpy wizardUnloaded(w.form.get(), &Form::unloaded);
    frmAbout* about = w.form->About();
    about->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(about));
    QTest::keyClick(keyTarget(about), Qt::Key_Escape);
    // Waits, because the box may need a turn of the event loop to close after the key. The count
    // of unloaded signals after it then covers whatever the key set off.
    QTRY_COMPARE(openAboutBoxes(), 0);
    QCOMPARE(wizardUnloaded.count(), 0);
    // Closing the wizard closes an open About box too.
    w.form->cmdNav(0)->press();
    QCOMPARE(openAboutBoxes(), 1);
    w.form->cmdNav(1)->press();
    // No waiting here: the About box has to be gone by the time Cancel's press returns.
    QCOMPARE(openAboutBoxes(), 0);
}

void TestWizard::aboutVersionLine_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // A null string as the stored value means that nothing is written at all. It compares equal to
    // the empty caption expected in that row.
    QTest::newRow("never finished") << QString() << QString();
    QTest::newRow("after a Finish") << "Version 1.0.2" << "Version 1.0.2";
}

void TestWizard::aboutVersionLine()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    Wizard w;
    // The setting is written after the wizard has loaded but before the box is opened, so the
    // version line has to be read when the box opens, not when the builder starts.
    if (!stored.isNull())
        WriteSetting(QStringLiteral("Version"), QStringLiteral("Version"), stored);
    w.form->show();
    w.form->cmdNav_Click(0);
    frmAbout* about = w.form->About();
    QVERIFY(about);
    QCOMPARE(about->lblVersion->Caption(), shown);
    QCOMPARE(about->windowTitle(), QStringLiteral("About Screen Saver Lumiframe"));
    // OK is both the default and the cancel button, so the box has one button for Enter and for
    // Esc.
    QVERIFY(about->DefaultButton() == about->cmdOK && about->CancelButton() == about->cmdOK);
    QVERIFY(!about->isModal());
    // Centred on the wizard.
    QVERIFY(qAbs(about->geometry().center().x() - w.form->geometry().center().x()) <= 2);
    // The icon on its light grey ground shows.
    const QImage shot = about->grab().toImage();
    const QRect icon = about->picIcon->geometry();
    QCOMPARE(icon.size(), QSize(32, 31));
    QVERIFY(shot.copy(icon) != QImage(icon.size(), shot.format()));
    about->cmdOK->press();
    // The press may leave the box to be deleted from the event loop, so the test waits until
    // About() gives null.
    QTRY_VERIFY(!w.form->About());
}

void TestWizard::cancelEscAndCloseWriteNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("Esc in a text box") << "esc-text";
    QTest::newRow("window manager close") << "close";
}

void TestWizard::cancelEscAndCloseWriteNothing()
{
    QFETCH(QString, how);
    Wizard w;
    w.form->Show();
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    // Leaves the introduction first, so that the ways out are tried from the middle of the wizard,
    // after several pages have been entered.
    w.goTo(3);
    QSignalSpy unloaded(w.form.get(), &Form::unloaded);
    if (how == "cancel") {
        QTest::mouseClick(w.form->cmdNav(1), Qt::LeftButton);
    } else if (how == "esc") {
        // Esc goes to the focused control if there is one, as a real key would. The "esc-text" row
        // sends it to a text box instead, which must not swallow it.
        QTest::keyClick(keyTarget(w.form.get()), Qt::Key_Escape);
    } else if (how == "esc-text") {
        auto* box = new TextBox(w.form->fraStep(3));
        box->show();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Escape);
    } else {
        w.form->close();
    }
    QCOMPARE(unloaded.count(), 1);
    QVERIFY(!w.form->isVisible());
    // Only the Data section is checked. The store as a whole is not empty, since loading has
    // already recorded Installation/Location.
    QVERIFY(dataKeys(w.store).isEmpty());
}

void TestWizard::skipIntroductionWritesAtOnce()
{
    Wizard w;
    // The setting is read back straight after the box changes, with no Next or Finish between, so
    // the write has to happen in the box's own change handler.
    w.controls().chkShowIntro->setValue(1);
    QCOMPARE(setting(storekeys::kSettings, storekeys::kIntroductionScreen), QStringLiteral("DontShowIntro"));
    w.controls().chkShowIntro->setValue(0);
    QCOMPARE(setting(storekeys::kSettings, storekeys::kIntroductionScreen), QStringLiteral("ShowIntro"));
    // A user's tick, then Cancel: the choice stays written.
    w.form->show();
    // A point is given because mouseClick would otherwise press the middle of the widget. With
    // modifiers left empty this is a plain click, and it turns the 0 set above into 1.
    QTest::mouseClick(w.controls().chkShowIntro, Qt::LeftButton, {}, QPoint(8, 10));
    QCOMPARE(w.controls().chkShowIntro->Value(), 1);
    w.form->cmdNav(1)->press();
    QCOMPARE(setting(storekeys::kSettings, storekeys::kIntroductionScreen), QStringLiteral("DontShowIntro"));
}

void TestWizard::skipIntroductionUnwritableStore()
{
    // A failed write is ignored: the box keeps its tick, nothing is shown.
    Wizard w;
    // (Start-up has written the file already.)
    QVERIFY(QFile::remove(w.store.iniPath()));
    // A folder in the place of the store file makes writes to it fail whoever runs the test, root
    // included, which taking away permissions would not. The file has to go first, as mkpath
    // cannot make a folder over it.
    QVERIFY(QDir().mkpath(w.store.iniPath()));
    w.controls().chkShowIntro->setValue(1);
    QCOMPARE(w.controls().chkShowIntro->Value(), 1);
    QVERIFY(w.ui.messages.isEmpty());
    QVERIFY(QFileInfo(w.store.iniPath()).isDir());
}

void TestWizard::secondBuilderEndsAtOnce()
{
    Wizard first;
    QVERIFY(first.loaded);
    RecordingUiService ui;
    // Made by hand rather than as another Wizard, so that it shares the first one's store and its
    // loading can be called here and its result seen. Its own recorder keeps its messages apart
    // from the first one's.
    frmWizard second(ui);
    // Loading normally writes the store file. With the file removed beforehand, its absence after
    // Form_Load() shows that the second builder gave up before recording anything. The first one
    // must stay alive until then.
    QFile::remove(first.store.iniPath());
    QVERIFY(!second.Form_Load());
    QVERIFY(!QFile::exists(first.store.iniPath()));
    QVERIFY(ui.messages.isEmpty());
}

void TestWizard::chooserSettings_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filter"); // the design's entries, which come first
    QTest::addColumn<QString>("selected"); // the entry the dialog opens on
    // These lists come from the program, so an ending added there is checked here without a change
    // to the table. The design's entries are written out, because their text and order are fixed.
    QTest::addColumn<QStringList>("todays"); // endings each listed twice: all together, and by family
    QTest::newRow("image") << 0 << "Select an Image File"
                           << "All Files (*.*)|*.*|Bitmaps(*.bmp)|*.bmp|Windows Metafiles (*.wmf)|*.wmf|"
                              "JPEG Files (*.jpg)|*.jpg|GIF Files (*.gif)|*.gif|Icons (*.ico)|*.ico"
                           << "All Pictures" << ModernPictureEndings();
    QTest::newRow("movie") << 1 << "Select a Movie File"
                           << "All Files (*.*)|*.*|QuickTime(*.mov)|*.mov|Video For Windows (*.avi)|*.avi|"
                              "MPEG (*.mpg)|*.mpg"
                           << "All Movies" << ModernMovieEndings();
    QTest::newRow("sound") << 2 << "Select a Sound File"
                           << "All Files (*.*)|*.*|Wave Files(*.wav)|*.wav|Midi (*.mid)|*.mid|RMI (*.RMI)|*.RMI"
                           << "All Sounds" << ModernSoundEndings();
}

void TestWizard::chooserSettings()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, filter);
    QFETCH(QString, selected);
    QFETCH(QStringList, todays);
    Wizard w;
    const QString start = QDir::currentPath();
    // Only the folder is made; the file never exists. The chooser hands back the dialog's answer
    // without looking for the file.
    const QString picked = makeFolder(w.store.folder(), QStringLiteral("my files")) + "/IMG_0001.JPG";
    auto choose = [&](QString& folder) {
        switch (kind) {
        case 0: return w.form->Picker().ChooseImageFile(folder);
        case 1: return w.form->Picker().ChooseMovieFile(folder);
        default: return w.form->Picker().ChooseSoundFile(folder);
        }
    };
    // A blank folder opens the dialog in the current folder; a pick moves
    // the folder and the current folder to the file's.
    w.ui.openAnswers = {picked, std::nullopt};
    QString folder = QStringLiteral("   ");
    QCOMPARE(choose(folder), picked);
    QCOMPARE(folder, QFileInfo(picked).absolutePath());
    QCOMPARE(QDir::currentPath(), QFileInfo(picked).absolutePath());
    // This refers into the list of requests, and the next dialog adds to that list, which may move
    // its elements. It is therefore read only before the second choose(); later checks go through
    // openRequests again.
    const OpenFileRequest& asked = w.ui.openRequests.at(0);
    QCOMPARE(asked.title, title);
    // The bar added after the expected filter makes the match end where an entry ends, so a last
    // pattern that had merely grown longer would not pass.
    QVERIFY(asked.filter.startsWith(filter + "|"));
    const QList<FileFilter> entries = ParseFileFilter(asked.filter);
    for (const QString& ending : todays) {
        // Counts the entries that list this ending. Exactly 2 is wanted: 1 means that the family
        // or the all-together entry lacks it, 3 that it is listed twice over.
        int listing = 0;
        for (const FileFilter& entry : entries)
            listing += entry.patterns.contains("*." + ending);
        QVERIFY2(listing == 2, qPrintable(ending));
    }
    // Today's files are listed from the start, every time the dialog opens.
    QCOMPARE(entries.value(asked.filterIndex - 1).description, selected);
    QCOMPARE(asked.fileName, QString());
    QCOMPARE(asked.initDir, start);
    // The next dialog opens in the folder given.
    QString other = QStringLiteral("/nowhere/at all");
    // The folder does not exist and is still handed to the dialog unchanged. An empty result is
    // how a chooser reports Cancel.
    QCOMPARE(choose(other), QString());
    QCOMPARE(w.ui.openRequests.at(1).initDir, QStringLiteral("/nowhere/at all"));
    QCOMPARE(entries.value(w.ui.openRequests.at(1).filterIndex - 1).description, selected);
    QDir::setCurrent(start);
}

void TestWizard::chooserCancelKeepsFolder()
{
    Wizard w;
    const QString start = QDir::currentPath();
    QString folder = QStringLiteral("/kept");
    QCOMPARE(w.form->Picker().ChooseImageFile(folder), QString()); // no answer scripted: Cancel
    QCOMPARE(folder, QStringLiteral("/kept"));
    QCOMPARE(QDir::currentPath(), start);
}

void TestWizard::pickAndTake_data()
{
    QTest::addColumn<bool>("userPicks");
    QTest::addColumn<bool>("takes");
    QTest::addColumn<bool>("storedFolder");
    QTest::newRow("taken, folder stored before") << true << true << true;
    QTest::newRow("taken, no folder stored") << true << true << false;
    QTest::newRow("cancelled") << false << false << true;
    // The take step refuses the file in this row: the user did pick one, but nothing may stay
    // recorded.
    QTest::newRow("not taken") << true << false << true;
}

void TestWizard::pickAndTake()
{
    QFETCH(bool, userPicks);
    QFETCH(bool, takes);
    QFETCH(bool, storedFolder);
    Wizard w;
    FilePicker& picker = w.form->Picker();
    const QString start = QDir::currentPath();
    const QString stored = makeFolder(w.store.folder(), QStringLiteral("stored"));
    const QString pickedFolder = makeFolder(w.store.folder(), QStringLiteral("picked"));
    const QString picked = pickedFolder + QStringLiteral("/photo.jpg");
    if (storedFolder)
        WriteSetting(QStringLiteral("Settings"), QStringLiteral("BackgroundDir"), stored);
    if (userPicks)
        w.ui.openAnswers = {picked};
    // The page's recorded name and chooser folder.
    QString name = QStringLiteral("/before.jpg");
    QString folder = QStringLiteral("/old");

    // Records which callbacks ran and in what order, since the order is part of what PickAndTake
    // promises its pages.
    QStringList steps;
    FilePicker::Steps pick;
    pick.kind = FilePicker::FileKind::Image;
    // Steps holds pointers to the page's own variables, and PickAndTake changes both through them.
    // They must outlive the call.
    pick.folder = &folder;
    pick.folderKey = storekeys::kBackgroundDir;
    pick.recordedName = &name;
    pick.failureMessage = QStringLiteral("Unknown Image File Type");
    pick.keep = [&](const QString& path) {
        steps << "keep";
        name = path;
    };
    pick.nothingPicked = [&] { steps << "nothing"; };
    pick.take = [&](const QString&) {
        steps << "take";
        // The && keeps a refused file from reaching the store: with takes false the folder is not
        // written. When it is written, it goes under folderKey, and the take step's result becomes
        // PickAndTake's own.
        return takes && FilePicker::WriteFolderSetting(pick);
    };
    QCOMPARE(picker.PickAndTake(pick), userPicks && takes);

    QCOMPARE(w.ui.openRequests.size(), 1);
    // The dialog does not open in "/old", the folder the page held. The folder is first reloaded
    // from the store, and the kind's standard folder stands in when none is stored.
    QCOMPARE(w.ui.openRequests[0].initDir,
             storedFolder ? stored : FilePicker::StandardFolder(FilePicker::FileKind::Image));
    // The keep step runs on Cancel as well, with an empty path, which is how the name ends up
    // empty in that row. The take step runs only after a pick.
    const QStringList expectedSteps = userPicks ? QStringList{"keep", "take"} : QStringList{"keep", "nothing"};
    QCOMPARE(steps, expectedSteps);
    const QString storedNow = setting(storekeys::kSettings, storekeys::kBackgroundDir);
    if (userPicks && takes) {
        QCOMPARE(name, picked);
        QCOMPARE(storedNow, pickedFolder);
        QVERIFY(w.ui.messages.isEmpty());
    } else {
        // Nothing recorded, the stored folder untouched.
        QCOMPARE(storedNow, storedFolder ? stored : QStringLiteral("<none>"));
        if (userPicks) {
            // In the "not taken" row keep has already set the name to the picked file; when take
            // returns false PickAndTake puts "/before.jpg" back and shows the failure message
            // once. The page's folder is not put back: it stays where the user last looked.
            QCOMPARE(name, QStringLiteral("/before.jpg"));
            QCOMPARE(w.ui.messages.size(), 1);
            QCOMPARE(w.ui.messages[0].text, QStringLiteral("Unknown Image File Type"));
            QCOMPARE(w.ui.messages[0].title, QStringLiteral("Error"));
            QCOMPARE(folder, pickedFolder); // the picked file's folder
        } else {
            QCOMPARE(name, QString()); // what the keep step put there
            QVERIFY(w.ui.messages.isEmpty());
            // The page held "/old" before the call. Even a cancelled dialog leaves the reloaded
            // folder behind.
            QCOMPARE(folder, stored); // reloaded from the store
        }
    }
    QDir::setCurrent(start);
}

void TestWizard::pickAndTakeUnwritableStore()
{
    Wizard w;
    const QString start = QDir::currentPath();
    // A folder where the store file should be: no write can succeed.
    QFile::remove(w.store.iniPath());
    QDir().mkpath(w.store.iniPath());
    const QString sound = makeFolder(w.store.folder(), QStringLiteral("sounds")) + "/chime.wav";
    w.ui.openAnswers = {sound};
    QString name = QStringLiteral("/old.wav");
    QString folder;
    FilePicker::Steps pick;
    pick.kind = FilePicker::FileKind::Sound;
    pick.folder = &folder;
    pick.folderKey = storekeys::kSoundDir;
    pick.recordedName = &name;
    pick.failureMessage = QStringLiteral("Unknown Sound File Type");
    pick.keep = [&](const QString& path) { name = path; };
    // The file itself is accepted and the folder write alone fails. That counts as a failed take,
    // so the user gets the same message as for a file of an unknown type and the old name comes
    // back. nothingPicked is left unset because an answer is scripted.
    pick.take = [&](const QString&) { return FilePicker::WriteFolderSetting(pick); };
    QVERIFY(!w.form->Picker().PickAndTake(pick));
    QCOMPARE(w.ui.messages.size(), 1);
    QCOMPARE(w.ui.messages[0].text, QStringLiteral("Unknown Sound File Type"));
    QCOMPARE(w.ui.messages[0].title, QStringLiteral("Error"));
    QCOMPARE(name, QStringLiteral("/old.wav"));
    QCOMPARE(w.ui.openRequests[0].title, QStringLiteral("Select a Sound File"));
    QDir::setCurrent(start);
}

void TestWizard::firstDialogsOpenInStandardFolders_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("xdgName");
    QTest::addColumn<bool>("exists");
    QTest::newRow("picture") << 2 << "XDG_PICTURES_DIR" << true;
    QTest::newRow("movie") << 3 << "XDG_VIDEOS_DIR" << true;
    QTest::newRow("sound") << 5 << "XDG_MUSIC_DIR" << true;
    QTest::newRow("picture, no such folder") << 2 << "XDG_PICTURES_DIR" << false;
    QTest::newRow("sound, no such folder") << 5 << "XDG_MUSIC_DIR" << false;
}

// With no folder stored, a kind's first dialog opens in the desktop's folder
// for it (the home folder when that is missing), not where the program was
// started; a stored folder still wins.
void TestWizard::firstDialogsOpenInStandardFolders()
{
    QFETCH(int, step);
    QFETCH(QString, xdgName);
    QFETCH(bool, exists);
    Wizard w;
    // HOME is changed for the whole process, and so for later tests too; the old value is put back
    // at the end.
    const QByteArray oldHome = qgetenv("HOME");
    const QString home = makeFolder(w.store.folder(), "home");
    qputenv("HOME", home.toLocal8Bit());
    const QString standard = home + "/My Things";
    if (exists)
        QDir().mkpath(standard);
    // An XDG desktop names its folders in this file, and its reader replaces $HOME. HOME is
    // therefore already set to the test's own folder. The blank in "My Things" checks that the
    // quoted path is read whole.
    QFile dirs(w.store.folder() + "/config/user-dirs.dirs");
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write(QStringLiteral("%1=\"$HOME/My Things\"\n").arg(xdgName).toUtf8());
    dirs.close();

    const WizardControls c(*w.form);
    // Opens the page's file dialog once. Going back to step 0 makes the second call enter the page
    // afresh. No answers are scripted, so both dialogs are cancelled and no pick can store a
    // folder between them.
    auto ask = [&] {
        w.goTo(step);
        if (step == 2) {
            c.optBkgImage->click();
        } else if (step == 3) {
            c.optForeMovie->click();
        } else {
            c.chkNoSound->setValue(0);
            c.cmdSelectSound->click();
        }
        w.goTo(0);
    };
    ask();
    QCOMPARE(w.ui.openRequests.size(), 1);
    QCOMPARE(w.ui.openRequests[0].initDir, exists ? standard : home);

    const QString stored = makeFolder(w.store.folder(), "stored");
    const char* key = step == 2 ? storekeys::kBackgroundDir : step == 3 ? storekeys::kMovieDir : storekeys::kSoundDir;
    // From here a folder is stored, and it has to win over the standard folder in the second
    // dialog, whether or not that one exists.
    WriteSetting(QStringLiteral("Settings"), QString::fromLatin1(key), stored);
    ask();
    QCOMPARE(w.ui.openRequests.size(), 2);
    QCOMPARE(w.ui.openRequests[1].initDir, stored);
    qputenv("HOME", oldHome);
}

void TestWizard::phonePhotosPreviewed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("quarter"); // the top-left quarter's colour
    QTest::addColumn<QColor>("rest");
    const QColor blue(Qt::blue), red(Qt::red);
    // The prefix "png:" in the kind column has pngOf draw the picture; a kind without it, plain
    // "png" included, names a ready sample. Both sorts have the top-left quarter in one colour and
    // the rest in another.
    QTest::newRow("heic") << "heic" << "IMG_0001.HEIC" << blue << red;
    QTest::newRow("avif") << "avif" << "web.avif" << blue << red;
    QTest::newRow("webp") << "webp" << "shot.webp" << blue << red;
    QTest::newRow("png") << "png" << "drawing.png" << blue << red;
    // PNGs as screenshots and drawings are often saved: the preview scales
    // them, which must not turn a palette into black-and-white dots.
    const QColor green(0, 0xC0, 0), grey(0x80, 0x80, 0x80), dark(0x20, 0x20, 0x20);
    QTest::newRow("palette png") << "png:indexed" << "palette.png" << blue << red;
    QTest::newRow("1-bit png") << "png:mono" << "mono.png" << blue << green;
    // Both colours are neutral, with equal red, green and blue, so turning the picture to
    // greyscale leaves them as they are and the same values can be looked for in the preview.
    QTest::newRow("grey png") << "png:grey" << "grey.png" << dark << grey;
    QTest::newRow("16-bit png") << "png:16" << "deep.png" << blue << red;
    QTest::newRow("alpha png") << "png:alpha" << "alpha.png" << blue << red;
}

namespace {
// A 160 x 120 PNG of the given pixel format: the rest in one colour, the
// top-left quarter in another.
QByteArray pngOf(const QString& format, const QColor& quarter, const QColor& rest)
{
    // Drawn in 32 bits and converted afterwards. The "alpha" format matches no branch below and is
    // saved as drawn, with an alpha channel that is opaque throughout.
    QImage image(160, 120, QImage::Format_ARGB32);
    image.fill(rest);
    // The painter is a temporary that ends with this statement. An image must not be converted or
    // saved while a painter is still at work on it.
    QPainter(&image).fillRect(0, 0, 80, 60, quarter);
    if (format == "indexed" || format == "mono") {
        const QImage::Format to = format == "mono" ? QImage::Format_Mono : QImage::Format_Indexed8;
        // The colour table is given, so index 0 is the rest and index 1 the quarter. For the 1-bit
        // picture this keeps blue and green where a default table would hold black and white.
        // Threshold dithering picks the nearest entry for a pixel and scatters no dots.
        image = image.convertToFormat(to, {rest.rgb(), quarter.rgb()}, Qt::ThresholdDither);
    } else if (format == "grey") {
        image = image.convertToFormat(QImage::Format_Grayscale8);
    } else if (format == "16") {
        // Sixteen bits a channel in memory make Qt write a PNG of that depth.
        image = image.convertToFormat(QImage::Format_RGBX64);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

// Today's pictures are taken on both pages and previewed. (Here, in a suite
// that plays no media: the leak checker of the sanitizer build cannot stop
// the media threads and a picture helper's process at once.)
void TestWizard::phonePhotosPreviewed()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QColor, quarter);
    QFETCH(QColor, rest);
    Wizard w;
    frmWizard& f = *w.form;
    const WizardControls c(f);
    const QString photo = makeFolder(w.store.folder(), "phone") + "/" + name;
    QVERIFY(fixtures::writeFile(photo, kind.startsWith("png:") ? pngOf(kind.mid(4), quarter, rest)
                                                              : fixtures::sample(kind)));
    // Takes a point in the preview's own coordinates and reads the window as it is drawn at that
    // moment, so the colour is what the user sees and not what the loaded picture holds.
    auto at = [&](ImageBox* preview, int x, int y) {
        return f.grab().toImage().pixelColor(preview->mapTo(&f, QPoint(x, y)));
    };
    const QString start = QDir::currentPath();
    w.goTo(2);
    w.ui.openAnswers = {photo};
    // Choosing the option opens the dialog by itself, so the answer has to be scripted before the
    // click.
    c.optBkgImage->click();
    QCOMPARE(f.Background().BackgroundName(), photo);
    // 160 x 120 as large as fits in 161 x 201: about 161 x 120, 40 down.
    for (const QPoint& p : {QPoint(20, 55), QPoint(21, 56), QPoint(60, 80)})
        QVERIFY2(near(at(c.ImageBackground, p.x(), p.y()), quarter),
                 qPrintable(at(c.ImageBackground, p.x(), p.y()).name()));
    // With the picture 40 pixels down, its top-left quarter ends near x 80 and y 100, and the
    // picture itself near y 160. These points lie beyond the quarter but still inside the picture;
    // the first three lie within the quarter.
    for (const QPoint& p : {QPoint(140, 140), QPoint(141, 141), QPoint(100, 120)})
        QVERIFY2(near(at(c.ImageBackground, p.x(), p.y()), rest),
                 qPrintable(at(c.ImageBackground, p.x(), p.y()).name()));
    w.goTo(3);
    w.ui.openAnswers = {photo};
    c.optForeImage->click();
    QCOMPARE(f.Foreground().ForegroundName(), photo);
    // The same points serve for the foreground preview, so it has to place and scale the picture
    // as the background page does.
    QVERIFY(near(at(c.ImageForeground, 20, 55), quarter));
    QVERIFY(near(at(c.ImageForeground, 141, 141), rest));
    QVERIFY(w.ui.messages.isEmpty());
    QDir::setCurrent(start);
}

void TestWizard::resourceIds_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("caption");
    const QString kept = QStringLiteral("designed");
    QTest::newRow("OK") << "OK" << kept;
    QTest::newRow("empty") << "" << kept;
    QTest::newRow("blanks around 12, no such text") << " 12 " << kept;
    QTest::newRow("blanks around 2008") << " 2008 " << "Sound";
    // 1e3, the hexadecimal &H3E8 and 66536 cut to 16 bits all come to 1000. A laxer reading of the
    // tag would look up text 1000 for them; the designed caption has to stay instead.
    QTest::newRow("exponent is no number") << "1e3" << kept;
    QTest::newRow("-5, no such text") << "-5" << kept;
    QTest::newRow("+2008") << "+2008" << "Sound";
    QTest::newRow("70000 beyond 16 bits") << "70000" << kept;
    QTest::newRow("66536 does not wrap to 1000") << "66536" << kept;
    // Halfway between 2007 and 2008, the even neighbour is 2008, whose text is "Sound"; cutting
    // the fraction off would ask for 2007. In the next row 2008.4 goes down to the same 2008.
    QTest::newRow("2007.5 to the nearest even") << "2007.5" << "Sound";
    QTest::newRow("2008.4 to the nearest") << "2008.4" << "Sound";
    QTest::newRow("hex is no number") << "&H3E8" << kept;
    QTest::newRow("10, the form's own") << "10" << kept;
    QTest::newRow("line break CR LF text") << "3001" << "The Screen Saver Lumiframe is finished collecting information.\r\n\r\n_";
}

void TestWizard::resourceIds()
{
    QFETCH(QString, tag);
    QFETCH(QString, caption);
    QWidget form;
    auto* label = new Label(QStringLiteral("designed"), &form);
    // The tag is the text's number, kept as a string on the control. It must be set before
    // ApplyResourceTexts, which reads it once as it walks the form.
    SetTag(label, tag);
    ApplyResourceTexts(form);
    QCOMPARE(label->Caption(), caption);
}

void TestWizard::applyResourceTextsEachStandsAlone()
{
    QWidget form;
    form.setWindowTitle(QStringLiteral("Form1"));
    SetTag(&form, QStringLiteral("10000"));
    auto* box = new TextBox(&form);
    box->setText(QStringLiteral("text"));
    SetTag(box, QStringLiteral("2008")); // a text box takes no caption ...
    // A tooltip that is itself a number is replaced by the text of that number, here 2006,
    // "Effects". This does not depend on the tag or on whether the control can take a caption.
    box->setToolTip(QStringLiteral("2006")); // ... but its tooltip still changes
    auto* line = new Line(&form);
    // A line has nowhere to show a caption. Its tag must simply be passed over without stopping
    // the walk, as the checks on the frame made after it show.
    SetTag(line, QStringLiteral("2008"));
    auto* frame = new Frame(&form);
    frame->setBorderStyle(0);
    SetTag(frame, QStringLiteral("2008"));
    // Sits inside the frame, so the walk has to go below the form's direct children. Its tooltip
    // is no number and therefore stays.
    auto* inner = new CommandButton(QStringLiteral("cmd"), frame);
    SetTag(inner, QStringLiteral("10003"));
    inner->setToolTip(QStringLiteral("Click here"));
    // A window of its own is not walked.
    auto* owned = new Form(&form);
    auto* ownedLabel = new Label(QStringLiteral("own"), owned);
    SetTag(ownedLabel, QStringLiteral("2008"));

    ApplyResourceTexts(form);
    QCOMPARE(form.windowTitle(), QStringLiteral("Screen Saver Created"));
    QCOMPARE(box->Text(), QStringLiteral("text"));
    QCOMPARE(box->toolTip(), QStringLiteral("Effects"));
    QCOMPARE(frame->Caption(), QStringLiteral("Sound"));
    QCOMPARE(inner->text(), QStringLiteral("OK"));
    QCOMPARE(inner->toolTip(), QStringLiteral("Click here"));
    QCOMPARE(ownedLabel->Caption(), QStringLiteral("own"));

    // The wizard: its own Tag 10 and the About button's 100 keep their texts.
    Wizard w;
    QCOMPARE(w.form->cmdNav(0)->text(), QStringLiteral("About"));
    // Applying the texts a second time must change nothing. The title is set by the current step,
    // and a second walk must not put a text from the table over it.
    ApplyResourceTexts(*w.form);
    QCOMPARE(w.form->windowTitle(), QStringLiteral("Screen Saver Lumiframe - Introduction"));
}

void TestWizard::fillTopicMarkers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("topic2");
    QTest::addColumn<QString>("result");
    QTest::newRow("twice, empty topic2") << "a <TOPIC_TEXT> b <TOPIC_TEXT>" << "X" << "" << "a X b X";
    // The two markers differ when their text is empty: an empty topic2 leaves its marker standing,
    // while an empty topic removes <TOPIC_TEXT>. The closing bracket is part of the marker, so
    // filling the first does not touch <TOPIC_TEXT2>.
    QTest::newRow("topic2 marker kept") << "<TOPIC_TEXT2>" << "X" << "" << "<TOPIC_TEXT2>";
    QTest::newRow("topic2 filled") << "<TOPIC_TEXT2>" << "X" << "Y" << "Y";
    QTest::newRow("empty topic removes") << "[<TOPIC_TEXT>]" << "" << "" << "[]";
    // The topic is itself a marker. Searching the result again from its start would find it once
    // more and never finish, so the search has to go on behind the inserted text.
    QTest::newRow("inserted text not searched") << "<TOPIC_TEXT>!" << "<TOPIC_TEXT>" << "" << "<TOPIC_TEXT>!";
    QTest::newRow("case matters") << "<topic_text>" << "X" << "" << "<topic_text>";
    QTest::newRow("no markers") << "The Screen Saver has been created!" << "" << ""
                                << "The Screen Saver has been created!";
}

void TestWizard::fillTopicMarkers()
{
    QFETCH(QString, text);
    QFETCH(QString, topic);
    QFETCH(QString, topic2);
    QFETCH(QString, result);
    QCOMPARE(FillTopicMarkers(text, topic, topic2), result);
}

// Widgets need a QApplication, which this macro creates before running the slots. The moc file is
// included after it because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(TestWizard)
#include "tst_wizard.moc"
