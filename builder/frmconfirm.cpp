/*
 * Builds the confirmation box with placeholder captions and gives the window and its text controls
 * Tags, the numbers of their texts in the string table. Form_Load swaps the placeholders for those
 * texts, so it has to run before the box is shown. The check box stores its choice on each click,
 * independently of OK, which just unloads the box.
 */
#include "frmconfirm.h"

#include "controls/checkbox.h"
#include "controls/commandbutton.h"
#include "controls/controls.h"
#include "controls/designfont.h"
#include "controls/label.h"
#include "modwizard.h"
#include "pictures/picturebox.h"
#include "settingsstore.h"
#include "storekeys.h"
#include "stringtable.h"
#include "twips.h"
#include "wizardpictures.h"

frmConfirm::frmConfirm(QWidget* owner) : Form(owner)
{
    setObjectName(QStringLiteral("frmConfirm"));
    setWindowTitle(QStringLiteral("Form1"));
    SetTag(this, QStringLiteral("10000"));
    setFont(DesignFont(QStringLiteral("Tahoma"), 8.25));
    setClientSizeTwips(5325, 2595);
    // No control box: OK is the only way out.
    setFixedDialogBorder(false);

    Image1 = new ImageBox(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setStretch(true);
    MoveTwips(Image1, 195, 210, 975, 930);
    Image1->setPicture(WizardPicture(WizardPictureId::Confirmation));

    lblConfirm = new Label(QStringLiteral("lblConfirm"), this);
    lblConfirm->setObjectName(QStringLiteral("lblConfirm"));
    lblConfirm->setWordWrap(true);
    MoveTwips(lblConfirm, 1560, 165, 3480, 990);
    SetTag(lblConfirm, QStringLiteral("10001"));

    chkDontShowAgain = new CheckBox(QStringLiteral("chkDontShowAgain"), this);
    chkDontShowAgain->setObjectName(QStringLiteral("chkDontShowAgain"));
    MoveTwips(chkDontShowAgain, 420, 1380, 4590, 270);
    SetTag(chkDontShowAgain, QStringLiteral("10002"));
    chkDontShowAgain->setToolTip(QStringLiteral("Click here if you don't want to see this confirmation again"));
    connect(chkDontShowAgain, &CheckBox::Click, this, &frmConfirm::chkDontShowAgain_Click);

    cmdOK = new CommandButton(QStringLiteral("cmdOK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    MoveTwips(cmdOK, 1680, 1935, 1875, 495);
    SetTag(cmdOK, QStringLiteral("10003"));
    cmdOK->setToolTip(QStringLiteral("Click here to proceed"));
    connect(cmdOK, &CommandButton::Click, this, &frmConfirm::cmdOK_Click);
    // Only a default button is set; with no cancel button, Esc has nothing to press.
    setDefaultButton(cmdOK);
}

// The order matters: the message is set again after ApplyResourceTexts, which would otherwise put
// back the text with its topic markers unfilled. Both markers are filled with empty text here. If
// the table lacks string 10001, the label's current caption is used instead.
void frmConfirm::Form_Load()
{
    ApplyResourceTexts(*this);
    lblConfirm->setCaption(FillTopicMarkers(LoadResString(10001).value_or(lblConfirm->Caption()),
                                            QString(), QString()));
    CenterOn(nullptr);
}

// Unticking writes an empty value over the earlier one, so a tick followed by an untick before OK
// does not leave kDontShow stored.
void frmConfirm::chkDontShowAgain_Click()
{
    // At once; a store that refuses the write changes nothing here.
    WriteSetting(QString::fromLatin1(storekeys::kSettings), QString::fromLatin1(storekeys::kConfirmScreen),
                 chkDontShowAgain->Value() == 1 ? QString::fromLatin1(storekeys::kDontShow) : QString());
}

void frmConfirm::cmdOK_Click() { Unload(); }
