#pragma once

#include "controls/commandbutton.h"

#include <QPointer>
#include <QWidget>

class QKeyEvent;

// Key codes as forms report them: letters 65-90, digits 48-57, F1 112 to F12
// 123, Esc 27, Enter 13, Tab 9, Backspace 8, blank 32, arrows 37-40. 0 for a
// key without a code.
int FormKeyCode(const QKeyEvent* event);

// A top-level form. With KeyPreview it sees every key pressed in it in
// Form_KeyDown before the control that has the focus (which still gets the
// key). Its default button answers Enter and its cancel button Esc, wherever
// the focus is. Closing it, by code or by the window manager, raises Unload.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* owner = nullptr);
    ~Form() override;

    bool KeyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool on);
    CommandButton* DefaultButton() const { return m_defaultButton; }
    CommandButton* CancelButton() const { return m_cancelButton; }
    void setDefaultButton(CommandButton* button) { m_defaultButton = button; }
    void setCancelButton(CommandButton* button) { m_cancelButton = button; }

    // A fixed dialog border: not resizable, no minimise or maximise button;
    // without a control box there is no close button either (the window
    // manager's close key still closes it).
    void setFixedDialogBorder(bool controlBox);
    // The client area's size, in twips; the form keeps it.
    void setClientSizeTwips(double width, double height);
    // The window's top-left corner on the screen, in twips.
    void MoveWindowTwips(double left, double top);
    // Centred on another window (or on the screen when it has none).
    void CenterOn(const QWidget* other);

    // Shows the form, above the program's other windows, and returns.
    void Show();
    // Closes the form.
    void Unload();

signals:
    // The form has closed.
    void unloaded();

protected:
    // A key pressed anywhere in the form while KeyPreview is on.
    virtual void Form_KeyDown(int keyCode);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_keyPreview = false;
    bool m_filtering = false;
    QPointer<CommandButton> m_defaultButton;
    QPointer<CommandButton> m_cancelButton;
};
