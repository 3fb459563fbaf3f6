#pragma once

#include "controls/form.h"

class CheckBox;
class CommandButton;
class ImageBox;
class Label;

// The box that tells the user the screen saver has been written. Centred on
// the screen; only OK (or Enter) closes it, Esc does nothing. Its check box
// records at once whether the box is to be shown after later Finishes.
class frmConfirm : public Form {
    Q_OBJECT
public:
    explicit frmConfirm(QWidget* owner = nullptr);

    // Texts from the string table, then centred on the screen.
    void Form_Load();
    void chkDontShowAgain_Click();
    void cmdOK_Click();

    ImageBox* Image1 = nullptr;
    Label* lblConfirm = nullptr;
    CheckBox* chkDontShowAgain = nullptr;
    CommandButton* cmdOK = nullptr;
};
