// The Password page (step 1) and the Sound page (step 5).
#include "frmwizard.h"

#include "checkbox.h"
#include "commandbutton.h"
#include "frame.h"
#include "label.h"
#include "mmcontrol.h"
#include "textbox.h"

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
}

void frmWizard::chkPassword_Click()
{
}

void frmWizard::txtPassword_KeyPress(int&)
{
}

void frmWizard::chkNoSound_Click()
{
}

void frmWizard::cmdSelectSound_Click()
{
}

void frmWizard::cmdTestSound_Click()
{
}

void frmWizard::MMControl1_Done(int)
{
}

void frmWizard::StopTestSound()
{
}
