/*
 * Builds the sound step's controls, keeps the chosen file's name, and turns both into store
 * writes. The "No Sound" box is the centre: ticking or clearing it, by a click or by setValue,
 * runs one handler that decides which other controls show. The name outlives a ticked box, so
 * clearing it can bring the same sound back. A test sound runs through MMControl1, whose done
 * event comes back here to end the test or start it again, with m_testStopped deciding between the
 * two.
 */
#include "soundpage.h"

#include "controls/checkbox.h"
#include "controls/commandbutton.h"
#include "controls/controls.h"
#include "controls/label.h"
#include "filepicker.h"
#include "files/mediakinds.h"
#include "files/system.h"
#include "media/mmcontrol.h"
#include "restoring.h"
#include "twips.h"
#include "uiservice.h"

#include <QEvent>

namespace {

const QString kNoSoundCaption = QStringLiteral("No Sound Selected");
// These two captions also hold the state of the test: cmdTestSound_Click compares the button's
// text with kStopCaption to tell a running test from an idle one, so the button's text must be set
// only from these constants.
const QString kPlayCaption = QStringLiteral("&Play Sound");
const QString kStopCaption = QStringLiteral("&Stop Sound");

// Stops a playing test sound the moment the window closes (Cancel, Esc,
// Finish, the window manager): nothing plays on once the wizard is gone.
class StopSoundOnClose : public QObject {
public:
    // A child of the page, so it goes when the page does. The window is the one the page sits in
    // at construction; a page moved to another window later would still watch the first.
    StopSoundOnClose(SoundPage* page, QWidget* window) : QObject(page), m_page(page), m_window(window)
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Close)
            m_page->StopTestSound();
        // The close event is only observed: false lets it travel on, so the window still closes.
        return false;
    }

private:
    SoundPage* m_page;
    QWidget* m_window;
};

} // namespace

SoundPage::SoundPage(UiService& ui, FilePicker& picker, QWidget* parent)
    : Frame(parent), m_ui(ui), m_picker(picker)
{
    lblSoundSelectionName = new Label(kNoSoundCaption, this);
    lblSoundSelectionName->setObjectName(QStringLiteral("lblSoundSelectionName"));
    lblSoundSelectionName->setWordWrap(true);
    // Left, top, width and height in twips, 1440 to the inch. At 96 dpi a pixel is 15 twips, which
    // makes this 168, 104, 297 and 41 pixels.
    MoveTwips(lblSoundSelectionName, 2520, 1560, 4455, 615);

    chkNoSound = new CheckBox(QStringLiteral("No Sound"), this);
    chkNoSound->setObjectName(QStringLiteral("chkNoSound"));
    chkNoSound->setToolTip(QStringLiteral("Click here for no sound"));
    MoveTwips(chkNoSound, 4680, 2280, 1815, 255);
    // The design state, set before the handler is connected.
    chkNoSound->setValue(1);
    connect(chkNoSound, &CheckBox::Click, this, &SoundPage::chkNoSound_Click);

    cmdSelectSound = new CommandButton(QStringLiteral("Choose Sound . . ."), this);
    cmdSelectSound->setObjectName(QStringLiteral("cmdSelectSound"));
    cmdSelectSound->setToolTip(QStringLiteral("Click here to select a sound"));
    MoveTwips(cmdSelectSound, 4680, 2640, 1695, 495);
    // Hidden to agree with the ticked "No Sound"; the handler did not run for that first tick, so
    // it hid nothing itself.
    cmdSelectSound->setVisible(false);
    connect(cmdSelectSound, &CommandButton::Click, this, &SoundPage::cmdSelectSound_Click);

    chkRepeatSound = new CheckBox(QStringLiteral("Repeat the Sound"), this);
    chkRepeatSound->setObjectName(QStringLiteral("chkRepeatSound"));
    chkRepeatSound->setToolTip(QStringLiteral("Click here if you want the sound to repeat"));
    MoveTwips(chkRepeatSound, 4680, 3240, 1695, 255);
    chkRepeatSound->setVisible(false);

    cmdTestSound = new CommandButton(kPlayCaption, this);
    cmdTestSound->setObjectName(QStringLiteral("cmdTestSound"));
    cmdTestSound->setToolTip(QStringLiteral("Play the sound"));
    MoveTwips(cmdTestSound, 4680, 3600, 1695, 495);
    cmdTestSound->setVisible(false);
    connect(cmdTestSound, &CommandButton::Click, this, &SoundPage::cmdTestSound_Click);

    MMControl1 = new MMControl(this);
    MMControl1->setObjectName(QStringLiteral("MMControl1"));
    connect(MMControl1, &MMControl::Done, this, &SoundPage::MMControl1_Done);
    if (parent)
        new StopSoundOnClose(this, parent->window());
}

void SoundPage::SetFirstRunDefaults()
{
    chkRepeatSound->setValue(0);
    chkNoSound->setValue(1);
}

void SoundPage::Restore(Restoring& restoring)
{
    // Read before the on/off choice is looked at, so that a stored name is kept even when sound is
    // off and is offered again once "No Sound" is cleared.
    m_soundName = stored::SelectedSound.read(restoring.Text(stored::SelectedSound));
    if (!stored::Sound.read(restoring.Text(stored::Sound))) {
        chkNoSound->setValue(1);
        ShowNoSoundSelected();
        return;
    }
    if (!restoring.Restored(Restoring::TestFile(m_soundName))) {
        cmdTestSound->hide();
        chkRepeatSound->hide();
        return;
    }
    ShowSelectedSound();
    // Clearing the box runs chkNoSound_Click, which shows the choose button, something
    // ShowSelectedSound leaves alone, and may tick the box again if a sound is not allowed.
    chkNoSound->setValue(0);
    chkRepeatSound->setValue(stored::RepeatSound.read(restoring.Text(stored::RepeatSound)) ? 1 : 0);
}

void SoundPage::AddWrites(StoreWrites& writes) const
{
    if (chkNoSound->Value() == 0) {
        AddChoice(writes, stored::Sound, true);
        AddChoice(writes, stored::SelectedSound, m_soundName);
        AddChoice(writes, stored::RepeatSound, chkRepeatSound->Value() == 1);
    } else {
        // Only the switch is written; the name and the repeat choice get no write from here.
        AddChoice(writes, stored::Sound, false);
    }
}

void SoundPage::SetNoSound() { chkNoSound->setValue(1); }

bool SoundPage::SoundOn() const { return chkNoSound->Value() != 1; }

void SoundPage::ShowNoSoundSelected()
{
    cmdTestSound->hide();
    chkRepeatSound->hide();
    cmdSelectSound->hide();
    lblSoundSelectionName->setCaption(kNoSoundCaption);
}

void SoundPage::ShowSelectedSound()
{
    lblSoundSelectionName->setCaption(QStringLiteral("Selected Sound is ") + m_soundName);
    cmdTestSound->show();
    chkRepeatSound->show();
}

void SoundPage::chkNoSound_Click()
{
    if (chkNoSound->Value() != 0) {
        ShowNoSoundSelected();
        return;
    }
    // An unset callback counts as permission; calling an empty std::function would throw.
    if (m_soundAllowed && !m_soundAllowed()) {
        m_ui.MsgBox(QStringLiteral("You cannot have both Sound and Movie"), QStringLiteral("Error"), window());
        // Runs this handler again, ticked.
        chkNoSound->setValue(1);
        return;
    }
    cmdSelectSound->setVisible(true);
    // The file may have gone since it was chosen. Then only the choose button appears and the
    // caption stays as it was.
    if (!m_soundName.isEmpty() && FileExists(m_soundName))
        ShowSelectedSound();
}

void SoundPage::cmdSelectSound_Click()
{
    const QString before = m_soundName;
    FilePicker::Steps steps = FilePicker::StepsFor(FilePicker::Picked::Sound, m_soundName, m_soundDir);
    // Puts back the name held before the chooser opened, so that leaving it without a pick changes
    // nothing.
    steps.nothingPicked = [this, before] { m_soundName = before; };
    // Any file is taken as a sound: it is neither opened nor examined here;
    // one that cannot play shows itself only when tested.
    steps.take = [this, &steps](const QString&) {
        if (!FilePicker::WriteFolderSetting(steps))
            return false;
        ShowSelectedSound();
        chkNoSound->setValue(0);
        return true;
    };
    m_picker.PickAndTake(steps);
}

void SoundPage::cmdTestSound_Click()
{
    if (cmdTestSound->text() != kStopCaption) {
        cmdTestSound->setText(kStopCaption);
        // Clears the mark of an earlier stop; left set, it would keep "Repeat the Sound" from
        // working in this test.
        m_testStopped = false;
        // The name picks the device; a name that picks none keeps the device
        // of the last test (none before the first).
        const SoundDevice device = SoundDeviceFor(m_soundName);
        if (device != SoundDevice::None)
            MMControl1->DeviceType = SoundDeviceName(device);
        MMControl1->FileName = m_soundName;
        // Neither command blocks; a file that cannot play simply stays quiet
        // until the user stops the test.
        MMControl1->setCommand(QStringLiteral("Open"));
        MMControl1->setCommand(QStringLiteral("Play"));
    } else {
        cmdTestSound->setText(kPlayCaption);
        // Marked before the device stops, so that a done event that follows
        // the stop does not start the sound again; "Repeat the Sound" is the
        // user's choice and stays as it is.
        m_testStopped = true;
        MMControl1->setCommand(QStringLiteral("Stop"));
        MMControl1->setCommand(QStringLiteral("Close"));
    }
}

void SoundPage::MMControl1_Done(int)
{
    // The caption must be back to play before the repeat below: cmdTestSound_Click would otherwise
    // take its stop branch. With repeat ticked, one round is play caption, Close, then stop
    // caption, Open and Play.
    cmdTestSound->setText(kPlayCaption);
    MMControl1->setCommand(QStringLiteral("Close"));
    if (chkRepeatSound->Value() == 1 && !m_testStopped)
        cmdTestSound_Click();
}

void SoundPage::StopTestSound()
{
    // Set before the commands, as in cmdTestSound_Click, so that a late done event cannot restart
    // the sound. It stays set until the next test begins. Closing and unloading the window both
    // come here, so this may run twice, or with no test started.
    m_testStopped = true;
    MMControl1->setCommand(QStringLiteral("Stop"));
    MMControl1->setCommand(QStringLiteral("Close"));
    cmdTestSound->setText(kPlayCaption);
}
