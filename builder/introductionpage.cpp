/*
 * Keeps one check box and one stored setting in step: the constructor builds the box and connects
 * its click, Restore reads the setting to tick the box and report a skip, and each click writes
 * the setting back.
 */
#include "introductionpage.h"

#include "controls/checkbox.h"
#include "controls/controls.h"
#include "settingsstore.h"
#include "storekeys.h"
#include "twips.h"

IntroductionPage::IntroductionPage(QWidget* parent) : Frame(parent)
{
    chkShowIntro = new CheckBox(QStringLiteral("chkShowIntro"), this);
    chkShowIntro->setObjectName(QStringLiteral("chkShowIntro"));
    MoveTwips(chkShowIntro, 2700, 3000, 3810, 315);
    SetTag(chkShowIntro, QStringLiteral("1002"));
    chkShowIntro->setToolTip(QStringLiteral("Click here to prevent seeing this screen again"));
    connect(chkShowIntro, &CheckBox::Click, this, &IntroductionPage::chkShowIntro_Click);
}

bool IntroductionPage::Restore()
{
    const bool skip = ReadSetting(QString::fromLatin1(storekeys::kSettings),
                                  QString::fromLatin1(storekeys::kIntroductionScreen)) ==
                      QLatin1String(storekeys::kDontShowIntro);
    // Only the exact skip value ticks the box; with any other value it stays as it was and the
    // result is false. The click handler is already connected here, so a click raised by this tick
    // writes the same value back.
    if (skip)
        chkShowIntro->setValue(1);
    return skip;
}

void IntroductionPage::chkShowIntro_Click()
{
    // At once, not on Finish; a failed write leaves the box as it is.
    WriteSetting(QString::fromLatin1(storekeys::kSettings),
                 QString::fromLatin1(storekeys::kIntroductionScreen),
                 QString::fromLatin1(chkShowIntro->Value() == 1 ? storekeys::kDontShowIntro
                                                                  : storekeys::kShowIntro));
}
