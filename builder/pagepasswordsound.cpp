// The Password page (step 1) and the Sound page (step 5).
#include "frmwizard.h"

#include "checkbox.h"
#include "commandbutton.h"
#include "frame.h"
#include "label.h"
#include "mediakinds.h"
#include "mmcontrol.h"
#include "optionbutton.h"
#include "storekeys.h"
#include "system.h"
#include "textbox.h"
#include "uiservice.h"

#include <QEvent>

namespace {

// Stops a playing test sound the moment the window closes (Cancel, Esc,
// Finish, the window manager): nothing plays on once the wizard is gone.
class StopSoundOnClose : public QObject {
public:
    explicit StopSoundOnClose(frmWizard* wizard) : QObject(wizard), m_wizard(wizard)
    {
        wizard->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_wizard && event->type() == QEvent::Close)
            m_wizard->StopTestSound();
        return false;
    }

private:
    frmWizard* m_wizard;
};

} // namespace

void frmWizard::CreatePasswordPage()
{
    Frame* page = fraStep(1);

    chkPassword = new CheckBox(QStringLiteral("Yes Require a Password"), page);
    chkPassword->setObjectName(QStringLiteral("chkPassword"));
    chkPassword->setToolTip(QStringLiteral("Click here to give the Screen Saver a password"));
    MoveTwips(chkPassword, 2640, 2280, 2295, 255);
    connect(chkPassword, &CheckBox::Click, this, &frmWizard::chkPassword_Click);

    lblPassword = new Label(QStringLiteral("Password"), page);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    MoveTwips(lblPassword, 2400, 2880, 735, 255);
    lblPassword->setVisible(false);

    txtPassword = new TextBox(page);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setToolTip(QStringLiteral("Enter your password here"));
    // The style's own mask character.
    txtPassword->setPasswordChar(QLatin1Char('*'));
    MoveTwips(txtPassword, 3240, 2880, 1695, 285);
    txtPassword->setVisible(false);
    txtPassword->setEnabled(false);
    connect(txtPassword, &TextBox::KeyPress, this, &frmWizard::txtPassword_KeyPress);
}

void frmWizard::CreateSoundPage()
{
    Frame* page = fraStep(5);

    lblSoundSelectionName = new Label(QStringLiteral("No Sound Selected"), page);
    lblSoundSelectionName->setObjectName(QStringLiteral("lblSoundSelectionName"));
    lblSoundSelectionName->setWordWrap(true);
    MoveTwips(lblSoundSelectionName, 2520, 1560, 4455, 615);

    chkNoSound = new CheckBox(QStringLiteral("No Sound"), page);
    chkNoSound->setObjectName(QStringLiteral("chkNoSound"));
    chkNoSound->setToolTip(QStringLiteral("Click here for no sound"));
    MoveTwips(chkNoSound, 4680, 2280, 1815, 255);
    // The design state, set before the handler is connected.
    chkNoSound->setValue(1);
    connect(chkNoSound, &CheckBox::Click, this, &frmWizard::chkNoSound_Click);

    cmdSelectSound = new CommandButton(QStringLiteral("Choose Sound . . ."), page);
    cmdSelectSound->setObjectName(QStringLiteral("cmdSelectSound"));
    cmdSelectSound->setToolTip(QStringLiteral("Click here to select a sound"));
    MoveTwips(cmdSelectSound, 4680, 2640, 1695, 495);
    cmdSelectSound->setVisible(false);
    connect(cmdSelectSound, &CommandButton::Click, this, &frmWizard::cmdSelectSound_Click);

    chkRepeatSound = new CheckBox(QStringLiteral("Repeat the Sound"), page);
    chkRepeatSound->setObjectName(QStringLiteral("chkRepeatSound"));
    chkRepeatSound->setToolTip(QStringLiteral("Click here if you want the sound to repeat"));
    MoveTwips(chkRepeatSound, 4680, 3240, 1695, 255);
    chkRepeatSound->setVisible(false);

    cmdTestSound = new CommandButton(QStringLiteral("&Play Sound"), page);
    cmdTestSound->setObjectName(QStringLiteral("cmdTestSound"));
    cmdTestSound->setToolTip(QStringLiteral("Play the sound"));
    MoveTwips(cmdTestSound, 4680, 3600, 1695, 495);
    cmdTestSound->setVisible(false);
    connect(cmdTestSound, &CommandButton::Click, this, &frmWizard::cmdTestSound_Click);

    MMControl1 = new MMControl(this);
    MMControl1->setObjectName(QStringLiteral("MMControl1"));
    connect(MMControl1, &MMControl::Done, this, &frmWizard::MMControl1_Done);
    new StopSoundOnClose(this);
}

void frmWizard::chkPassword_Click()
{
    const bool ticked = chkPassword->Value() == 1;
    // The text stays when the box is hidden: Finish ignores it then.
    txtPassword->setVisible(ticked);
    txtPassword->setEnabled(ticked);
    lblPassword->setVisible(ticked);
    // Only when the page is on screen can the box take the focus.
    if (ticked && txtPassword->isVisible() && txtPassword->isEnabled())
        txtPassword->setFocus(Qt::OtherFocusReason);
}

void frmWizard::txtPassword_KeyPress(int& KeyAscii)
{
    // A typed blank is refused; a pasted one is kept (Finish trims the ends).
    if (KeyAscii == ' ') {
        KeyAscii = 0;
        m_ui.Beep();
    }
}

void frmWizard::chkNoSound_Click()
{
    if (chkNoSound->Value() != 0) {
        cmdTestSound->setVisible(false);
        chkRepeatSound->setVisible(false);
        cmdSelectSound->setVisible(false);
        lblSoundSelectionName->setCaption(QStringLiteral("No Sound Selected"));
        return;
    }
    if (optForeMovie && optForeMovie->Value()) {
        m_ui.MsgBox(QStringLiteral("You cannot have both Sound and Movie"), QStringLiteral("Error"), this);
        // Runs this handler again, ticked.
        chkNoSound->setValue(1);
        return;
    }
    cmdSelectSound->setVisible(true);
    if (!SoundName.isEmpty() && FileExists(SoundName)) {
        cmdTestSound->setVisible(true);
        chkRepeatSound->setVisible(true);
        lblSoundSelectionName->setCaption(QStringLiteral("Selected Sound is ") + SoundName);
    }
}

void frmWizard::cmdSelectSound_Click()
{
    const QString before = SoundName;
    PickAndTakeSteps steps = PickStepsFor(Picked::Sound);
    steps.nothingPicked = [this, before] { SoundName = before; };
    // Any file is taken as a sound: it is neither opened nor examined here;
    // one that cannot play shows itself only when tested.
    steps.take = [this, &steps](const QString&) {
        if (!WriteFolderSetting(steps))
            return false;
        lblSoundSelectionName->setCaption(QStringLiteral("Selected Sound is ") + SoundName);
        cmdTestSound->setVisible(true);
        chkRepeatSound->setVisible(true);
        chkNoSound->setValue(0);
        return true;
    };
    PickAndTake(steps);
}

namespace {
const QString kPlayCaption = QStringLiteral("&Play Sound");
const QString kStopCaption = QStringLiteral("&Stop Sound");
} // namespace

void frmWizard::cmdTestSound_Click()
{
    if (cmdTestSound->text() != kStopCaption) {
        cmdTestSound->setText(kStopCaption);
        // The name picks the device; a name that picks none keeps the device
        // of the last test (none before the first).
        const SoundDevice device = SoundDeviceFor(SoundName);
        if (device != SoundDevice::None)
            MMControl1->DeviceType = SoundDeviceName(device);
        MMControl1->FileName = SoundName;
        // Neither command blocks; a file that cannot play simply stays quiet
        // until the user stops the test.
        MMControl1->setCommand(QStringLiteral("Open"));
        MMControl1->setCommand(QStringLiteral("Play"));
    } else {
        cmdTestSound->setText(kPlayCaption);
        // Cleared before the device stops, so that a done event that follows
        // the stop does not start the sound again.
        chkRepeatSound->setValue(0);
        MMControl1->setCommand(QStringLiteral("Stop"));
        MMControl1->setCommand(QStringLiteral("Close"));
    }
}

void frmWizard::MMControl1_Done(int)
{
    cmdTestSound->setText(kPlayCaption);
    MMControl1->setCommand(QStringLiteral("Close"));
    if (chkRepeatSound->Value() == 1)
        cmdTestSound_Click();
}

void frmWizard::StopTestSound()
{
    if (!MMControl1)
        return;
    MMControl1->setCommand(QStringLiteral("Stop"));
    MMControl1->setCommand(QStringLiteral("Close"));
    cmdTestSound->setText(kPlayCaption);
}
