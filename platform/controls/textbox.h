#pragma once

#include <QLineEdit>

// A one-line text box. Each character the user types (letters, digits, blanks,
// punctuation, and Backspace as character code 8) first goes to KeyPress with
// its character code; a handler that sets the code to 0 drops it. Text that is
// pasted or set by code does not pass through KeyPress.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    QString Text() const { return text(); }
    void setText(const QString& text) { QLineEdit::setText(text); }
    // Any mask character makes a password box: the style's own mask shows for
    // each character held, and the text cannot be copied out. An empty
    // character shows the text itself.
    void setPasswordChar(QChar mask);
    QChar PasswordChar() const { return m_passwordChar; }

signals:
    // keyAscii: the character's code; set it to 0 to drop the character.
    void KeyPress(int& keyAscii);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QChar m_passwordChar;
};
