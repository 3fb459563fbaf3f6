#include "controls/textbox.h"

#include <QKeyEvent>

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {}

void TextBox::setPasswordChar(QChar mask)
{
    m_passwordChar = mask;
    setEchoMode(mask.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

namespace {
// The character code a key press types, or -1 when it types none: shortcuts
// (with Ctrl, Alt or Meta), moving keys, Enter, Tab and Esc type nothing here.
int typedCharacter(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace)
        return 8;
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
        return -1;
    const QString text = event->text();
    if (text.size() != 1)
        return -1;
    const QChar c = text.at(0);
    if (c.unicode() < 32 || c.unicode() == 127)
        return -1;
    return c.unicode();
}
} // namespace

void TextBox::keyPressEvent(QKeyEvent* event)
{
    const int typed = typedCharacter(event);
    if (typed < 0) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    int keyAscii = typed;
    emit KeyPress(keyAscii);
    if (keyAscii == 0) {
        event->accept();
        return;
    }
    if (keyAscii == typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The handler typed another character instead.
    if (keyAscii == 8) {
        backspace();
    } else {
        insert(QString(QChar(keyAscii)));
    }
    event->accept();
}
