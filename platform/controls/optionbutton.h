#pragma once

#include <QRadioButton>

// An option button. The options held by one parent (a frame, or the form)
// form one group: selecting one clears the others. Click runs whenever the
// option becomes selected, by the user (mouse, keys) or by code setting
// Value to true; clearing it runs nothing. So "clear, then select" runs the
// handler even when the option was selected already.
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(QWidget* parent = nullptr);
    explicit OptionButton(const QString& caption, QWidget* parent = nullptr);

    bool Value() const { return isChecked(); }
    // Setting true clears the group's other options first. Setting false may
    // leave the group with no option selected.
    void setValue(bool value);

signals:
    void Click();
};

// Selects `option` so that its handler runs even when it was selected
// already: it is cleared first.
void Reselect(OptionButton* option);
