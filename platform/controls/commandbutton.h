#pragma once

#include <QPushButton>

// A command button. An "&" in its caption underlines the next letter and
// makes Alt with that letter press it. Which button of a form answers Enter
// (default) and Esc (cancel) is the form's choice (see Form).
class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(QWidget* parent = nullptr);
    explicit CommandButton(const QString& caption, QWidget* parent = nullptr);

    // Presses the button as the user would: nothing when it is disabled.
    void press();

signals:
    void Click();

protected:
    // Alt with the underlined letter clicks at once: the toolkit would hold
    // the button down for 100 ms first.
    bool event(QEvent* event) override;
};
