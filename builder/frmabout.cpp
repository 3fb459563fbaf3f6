/*
 * Lays out the About box in the constructor, in twips, and leaves the stored version text and the
 * centring to Form_Load. The constructor does not show the window: as the wizard does, a caller
 * creates the box, calls Form_Load, then Show.
 */
#include "frmabout.h"

#include "controls/commandbutton.h"
#include "controls/designfont.h"
#include "controls/label.h"
#include "controls/line.h"
#include "pictures/picturebox.h"
#include "settingsstore.h"
#include "storekeys.h"
#include "twips.h"
#include "wizardpictures.h"

frmAbout::frmAbout(QWidget* owner) : Form(owner)
{
    setObjectName(QStringLiteral("frmAbout"));
    // Closing destroys the object, so it must be created with new, and nobody may keep a plain
    // pointer to it past the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About Screen Saver Lumiframe"));
    setFont(DesignFont(QStringLiteral("Tahoma"), 8.25));
    // The controls end 2970 twips down; the same margin below them.
    setClientSizeTwips(5685, 3210);
    setFixedDialogBorder(true);

    picIcon = new PictureBox(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setBorderStyle(0);
    picIcon->setBackColor(QColor(0xC0, 0xC0, 0xC0));
    MoveTwips(picIcon, 240, 240, 540, 525);
    picIcon->setAutoSize(true);
    picIcon->setPicture(WizardPicture(WizardPictureId::AboutIcon));

    lblTitle = new Label(QStringLiteral("Screen Saver Lumiframe"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    MoveTwips(lblTitle, 1050, 240, 3885, 240);
    lblVersion = new Label(QStringLiteral("Version"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    MoveTwips(lblVersion, 1050, 480, 3885, 225);

    // Two lines make one etched rule: grey at 2430 twips and white at 2445, 15 twips lower, which
    // is one pixel at 96 dpi.
    auto* grey = new Line(this);
    grey->setBorderColor(QColor(0x80, 0x80, 0x80));
    grey->setEnds(225, 2430, 5450, 2430);
    Line1.add(1, grey);
    auto* white = new Line(this);
    white->setBorderColor(Qt::white);
    white->setBorderWidth(2);
    white->setEnds(240, 2445, 5450, 2445);
    Line1.add(0, white);

    lblDisclaimer = new Label(QStringLiteral("Copyright (C) 2026 The Lumiframe developers"), this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);
    MoveTwips(lblDisclaimer, 255, 2625, 3870, 345);

    cmdOK = new CommandButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Top 2625 plus height 345 gives the 2970 on which the window's height rests; if this row
    // moves, the client size must follow.
    MoveTwips(cmdOK, 4245, 2625, 1260, 345);
    connect(cmdOK, &CommandButton::Click, this, &frmAbout::cmdOK_Click);
    setDefaultButton(cmdOK);
    setCancelButton(cmdOK);
}

// The same key constant names both the section and the entry that are read.
void frmAbout::Form_Load()
{
    // Empty, not "Version", before the first Finish.
    lblVersion->setCaption(ReadSetting(QString::fromLatin1(storekeys::kVersion),
                                       QString::fromLatin1(storekeys::kVersion)));
    CenterOn(parentWidget());
}

void frmAbout::cmdOK_Click() { Unload(); }
