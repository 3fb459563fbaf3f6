#include "controls/optionbutton.h"

OptionButton::OptionButton(QWidget* parent) : OptionButton(QString(), parent) {}

OptionButton::OptionButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent)
{
    // The toolkit clears the group's previous option before it reports this
    // one as selected, so the handler sees the group as it now is.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (on)
            emit Click();
    });
}

void OptionButton::setValue(bool value)
{
    if (value == isChecked())
        return;
    if (value) {
        setChecked(true);
        return;
    }
    // A grouped option refuses to be cleared on its own; the group then
    // simply has none selected.
    const bool exclusive = autoExclusive();
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(exclusive);
}

void Reselect(OptionButton* option)
{
    option->setValue(false);
    option->setValue(true);
}
