#pragma once

#include "frame.h"
#include "storewrites.h"

class CheckBox;
class Label;
class Restoring;
class TextBox;
class UiService;

// The Password step: whether the screen saver asks for a password, and which.
// The stored password is never shown: its digest is kept and written again
// when the box stays ticked and empty.
class PasswordPage : public Frame {
    Q_OBJECT
public:
    PasswordPage(UiService& ui, QWidget* parent);

    void Restore(const Restoring& restoring);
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
};
