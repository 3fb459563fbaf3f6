#pragma once

#include "controls/frame.h"
#include "storewrites.h"

class CheckBox;
class Label;
class Restoring;
class TextBox;
class UiService;

// The Password step: whether the screen saver asks for a password, and which,
// typed twice: the boxes show only "*", and one slip of a finger would lock
// the user out of their own screen saver.
// The stored password is never shown: its digest is kept and written again
// when the box stays ticked and empty.
class PasswordPage : public Frame {
    Q_OBJECT
public:
    PasswordPage(UiService& ui, QWidget* parent);

    void Restore(const Restoring& restoring);
    // The password typed twice alike, or none typed: true. Otherwise says so,
    // empties both boxes and gives the first the focus; false.
    bool Confirm();
    // Trims the typed password's blanks, then gives the page's writes.
    void AddWrites(StoreWrites& writes);
    const QString& StoredPasswordDigest() const { return m_storedDigest; }

private:
    void chkPassword_Click();
    void txtPassword_KeyPress(int& KeyAscii);

    UiService& m_ui;
    QString m_storedDigest;
    CheckBox* chkPassword = nullptr;
    Label* lblPassword = nullptr;
    TextBox* txtPassword = nullptr;
    Label* lblPasswordAgain = nullptr;
    TextBox* txtPasswordAgain = nullptr;
};
