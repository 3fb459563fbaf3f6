/*
 * Asks whether a password is needed and turns the answer into store writes. A tick in chkPassword
 * reveals two masked boxes; Confirm compares them, and AddWrites then passes on a digest of the
 * first, not its text. Restore keeps the digest of the last finished screen saver in
 * m_storedDigest, which AddWrites falls back on when the box is ticked but nothing is typed.
 * Confirm has to come before AddWrites, which does not compare the boxes.
 */
#include "passwordpage.h"

#include "controls/checkbox.h"
#include "controls/controls.h"
#include "controls/label.h"
#include "controls/textbox.h"
#include "password.h"
#include "restoring.h"
#include "twips.h"
#include "uiservice.h"

namespace {

// Blanks only, as the password box's key filter refuses them when typed; a
// pasted tab stays part of the password.
QString trimBlanks(const QString& text)
{
    // Both ends close in on the text: "  ab " gives first 2 and last 4, so mid(2, 2) is "ab". Text
    // of blanks alone ends with first equal to last and gives an empty string. Blanks inside stay.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

} // namespace

PasswordPage::PasswordPage(UiService& ui, QWidget* parent) : Frame(parent), m_ui(ui)
{
    chkPassword = new CheckBox(QStringLiteral("Yes Require a Password"), this);
    chkPassword->setObjectName(QStringLiteral("chkPassword"));
    chkPassword->setToolTip(QStringLiteral("Click here to give the Screen Saver a password"));
    MoveTwips(chkPassword, 2640, 2280, 2295, 255);
    connect(chkPassword, &CheckBox::Click, this, &PasswordPage::chkPassword_Click);

    lblPassword = new Label(QStringLiteral("Password"), this);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    MoveTwips(lblPassword, 2400, 2880, 735, 255);
    lblPassword->setVisible(false);

    txtPassword = new TextBox(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setToolTip(QStringLiteral("Enter your password here"));
    // The style's own mask character.
    txtPassword->setPasswordChar(QLatin1Char('*'));
    txtPassword->setMaxLength(kMaxPasswordLength); // as many as the screen saver's prompt takes
    MoveTwips(txtPassword, 3240, 2880, 1695, 285);
    txtPassword->setVisible(false);
    txtPassword->setEnabled(false);
    connect(txtPassword, &TextBox::KeyPress, this, &PasswordPage::txtPassword_KeyPress);

    lblPasswordAgain = new Label(QStringLiteral("Type it again"), this);
    lblPasswordAgain->setObjectName(QStringLiteral("lblPasswordAgain"));
    lblPasswordAgain->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MoveTwips(lblPasswordAgain, 1680, 3300, 1455, 285);
    lblPasswordAgain->setVisible(false);

    txtPasswordAgain = new TextBox(this);
    txtPasswordAgain->setObjectName(QStringLiteral("txtPasswordAgain"));
    // The same limit as the first box: with a shorter one a long password could not be matched.
    txtPasswordAgain->setMaxLength(kMaxPasswordLength);
    txtPasswordAgain->setToolTip(QStringLiteral("Enter the same password again"));
    txtPasswordAgain->setPasswordChar(QLatin1Char('*'));
    MoveTwips(txtPasswordAgain, 3240, 3300, 1695, 285);
    txtPasswordAgain->setVisible(false);
    txtPasswordAgain->setEnabled(false);
    connect(txtPasswordAgain, &TextBox::KeyPress, this, &PasswordPage::txtPassword_KeyPress);
}

// Outer blanks do not count either: "Secret " and "SECRET" pass. Two empty boxes are equal too,
// which lets the user keep the stored password by typing nothing.
bool PasswordPage::Confirm()
{
    // Letter case does not count: the screen saver takes the password in any.
    if (chkPassword->Value() != 1 ||
        trimBlanks(txtPassword->Text()).toUpper() == trimBlanks(txtPasswordAgain->Text()).toUpper())
        return true;
    m_ui.MsgBox(QStringLiteral("The two passwords you typed are not the same. Please type your "
                               "password again in both boxes."),
                QStringLiteral("Error"), window());
    txtPassword->setText(QString());
    txtPasswordAgain->setText(QString());
    if (txtPassword->isVisible() && txtPassword->isEnabled())
        txtPassword->setFocus(Qt::OtherFocusReason);
    return false;
}

void PasswordPage::Restore(const Restoring& restoring)
{
    const bool required = stored::Password.read(restoring.Text(stored::Password));
    chkPassword->setValue(required ? 1 : 0);
    // Without the tick the digest is emptied, so ticking the box later with nothing typed does not
    // bring an old password back.
    m_storedDigest = required ? stored::PasswordValue.read(restoring.Text(stored::PasswordValue)) : QString();
}

void PasswordPage::AddWrites(StoreWrites& writes)
{
    // Trimming first makes a box of blanks count as empty, so it falls through to the stored
    // digest instead of becoming a password.
    txtPassword->setText(trimBlanks(txtPassword->Text()));
    const bool ticked = chkPassword->Value() == 1;
    // Typed text wins over the stored digest; ticked with neither goes the way of an unticked box,
    // to AddNoPassword.
    if (ticked && !txtPassword->Text().isEmpty()) {
        AddChoice(writes, stored::Password, true);
        AddChoice(writes, stored::PasswordValue, PasswordDigest(txtPassword->Text()));
    } else if (ticked && !m_storedDigest.isEmpty()) {
        AddChoice(writes, stored::Password, true);
        AddChoice(writes, stored::PasswordValue, m_storedDigest);
    } else {
        AddNoPassword(writes);
    }
}

void PasswordPage::chkPassword_Click()
{
    const bool ticked = chkPassword->Value() == 1;
    // The text stays when the box is hidden: Finish ignores it then.
    for (TextBox* box : {txtPassword, txtPasswordAgain}) {
        box->setVisible(ticked);
        box->setEnabled(ticked);
    }
    lblPassword->setVisible(ticked);
    lblPasswordAgain->setVisible(ticked);
    // Only when the page is on screen can the box take the focus.
    if (ticked && txtPassword->isVisible() && txtPassword->isEnabled())
        txtPassword->setFocus(Qt::OtherFocusReason);
}

void PasswordPage::txtPassword_KeyPress(int& KeyAscii)
{
    // A typed blank is refused; a pasted one is kept (Finish trims the ends).
    if (KeyAscii == ' ') {
        // KeyAscii is a reference, so zeroing it here reaches the box that sent the key; both
        // boxes share this handler.
        KeyAscii = 0;
        m_ui.Beep();
    }
}
