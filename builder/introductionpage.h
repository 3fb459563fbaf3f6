#pragma once

#include "controls/frame.h"

class CheckBox;

// The Introduction step: the welcome and the box that skips it from the next
// start on.
class IntroductionPage : public Frame {
    Q_OBJECT
public:
    explicit IntroductionPage(QWidget* parent);

    // Ticks the box as stored; true when the user asked to skip this step.
    bool Restore();

private:
    void chkShowIntro_Click();

    CheckBox* chkShowIntro = nullptr;
};
