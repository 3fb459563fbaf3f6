#pragma once

#include "controls/controls.h"
#include "controls/form.h"

class CommandButton;
class Label;
class Line;
class PictureBox;

// The About box: the program's title, the version its last Finish recorded,
// and a copyright line. Shown without blocking its owner; closed by OK, Enter
// or Esc. It deletes itself when closed.
class frmAbout : public Form {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* owner);

    // Fills the version line and centres the box on its owner.
    void Form_Load();
    void cmdOK_Click();

    PictureBox* picIcon = nullptr;
    Label* lblTitle = nullptr;
    Label* lblVersion = nullptr;
    ControlArray<Line> Line1;
    Label* lblDisclaimer = nullptr;
    CommandButton* cmdOK = nullptr;
};
