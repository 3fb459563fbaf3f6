/*
 * Gives a window its twips-based size and place, its closing signal and its keyboard handling.
 * Each form filters the whole application's events and picks out the key presses meant for its own
 * widgets. Such a key goes first to Form_KeyDown, if previewing is on, and then Esc or Enter may
 * press the cancel or default button.
 */
#include "controls/form.h"

#include "controls/commandbutton.h"
#include "twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>

#include <cmath>

// Letters, digits and F1 to F16 are offsets from a base: C gives 65 + 2 = 67 and F5 gives 112 + 4
// = 116. Shift makes no difference to a letter, and a key not listed gives 0.
int FormKeyCode(const QKeyEvent* event)
{
    const int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 65 + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 48 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

Form::Form(QWidget* owner) : QWidget(owner, owner ? Qt::Dialog : Qt::Window)
{
    // Enter and Esc go to the default and cancel buttons whether or not the
    // form previews keys.
    qApp->installEventFilter(this);
    m_filtering = true;
}

Form::~Form()
{
    if (m_filtering)
        qApp->removeEventFilter(this);
}

void Form::setKeyPreview(bool on) { m_keyPreview = on; }

void Form::setFixedDialogBorder(bool controlBox)
{
    // Only the window type (dialog or plain window) is kept; earlier hints are dropped. The
    // toolkit hides a visible window when its flags change, so call this before Show.
    Qt::WindowFlags flags = windowFlags() & Qt::WindowType_Mask;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (controlBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    if (!size().isEmpty())
        setFixedSize(size());
}

void Form::setClientSizeTwips(double width, double height)
{
    const double tpp = twips::perPixel(this);
    // At 15 twips a pixel, a width of 4800 becomes 320 pixels.
    setFixedSize(int(std::lround(width / tpp)), int(std::lround(height / tpp)));
}

void Form::MoveWindowTwips(double left, double top)
{
    const double tpp = twips::perPixel(this);
    move(int(std::lround(left / tpp)), int(std::lround(top / tpp)));
}

void Form::CenterOn(const QWidget* other)
{
    QRect area;
    if (other && other->isVisible())
        area = other->frameGeometry();
    else if (const QScreen* s = screen())
        area = s->availableGeometry();
    if (area.isEmpty())
        return;
    // Before the first show the frame may not be known yet, so the size counts as at least the
    // client area.
    const QSize outer = frameGeometry().size().expandedTo(size());
    move(area.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

void Form::Show()
{
    show();
    raise();
    activateWindow();
}

// Goes through closeEvent, so a refused close leaves the form open and emits no unloaded.
void Form::Unload() { close(); }

void Form::Form_KeyDown(int) {}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != this)
        return false;
    // A key travels from the focus widget up to its parents: take it where it
    // first arrives, not again on the way up.
    QWidget* focus = QApplication::focusWidget();
    // If a text box ignores a key, its parent frame receives the same key next; without this test
    // Form_KeyDown would run again for it.
    if (focus && focus != widget && focus->window() == this && widget->isAncestorOf(focus))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (m_keyPreview)
        Form_KeyDown(FormKeyCode(key));
    // Ctrl or Alt combinations press neither button. The keypad flag is let through because the
    // keypad's Enter carries it.
    if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return false;
    if (key->key() == Qt::Key_Escape && m_cancelButton) {
        // A disabled button does nothing here, yet the key is still consumed and does not reach
        // the focus widget.
        m_cancelButton->press();
        return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_defaultButton) {
        m_defaultButton->press();
        return true;
    }
    return false;
}

void Form::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit unloaded();
}
