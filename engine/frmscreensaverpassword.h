#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class PasswordCheck;
class Timer;

// The small password prompt over the running screen saver. It accepts the
// moment the typed text matches the stored password (emptying the password
// hold), and closes without accepting on a control character (code below 30)
// or after 30 seconds without typing. It never ends the screen saver itself.
class frmScreenSaverPassWord : public QDialog {
    Q_OBJECT
public:
    // `passwordHold` is the engine window's hold, read and written here.
    frmScreenSaverPassWord(QString& passwordHold, QWidget* parent = nullptr);

    // Checks the text (off the window's thread): a match accepts a moment later.
    void txtPassword_Change();
    // A check is under way.
    bool Checking() const;
    // Checks started since the prompt opened.
    int ChecksStarted() const;
    // True when the character closes the prompt.
    static bool ClosesPrompt(const QString& typedText);
    // A key typed over the screen saver before the prompt had the keyboard:
    // it goes into the text box as if typed there.
    void TypeAhead(const QKeyEvent& key);

    QLabel* Label1 = nullptr;
    QLineEdit* txtPassword = nullptr;
    Timer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Accept();
    // Closes without accepting, once the check of what was typed has its
    // answer: the right password typed fast is never refused.
    void CloseWhenChecked();

    QString& m_hold;
    PasswordCheck* m_check = nullptr;
    bool m_closing = false;
    bool m_typingAhead = false; // a key handed on to the text box
};
