#pragma once

#include <QCheckBox>

// A check box whose Value is 0 (cleared), 1 (ticked) or 2 (greyed). Click
// runs whenever the value changes, by the user or by code; setting the value
// it already has runs nothing. The user's click ticks a cleared or greyed box
// and clears a ticked one; only code greys it.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);
    explicit CheckBox(const QString& caption, QWidget* parent = nullptr);

    int Value() const;
    // Values outside 0 to 2 are refused (false) and change nothing.
    bool setValue(int value);

signals:
    void Click();

protected:
    void nextCheckState() override;
};
