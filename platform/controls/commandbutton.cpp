#include "controls/commandbutton.h"

#include <QShortcutEvent>

CommandButton::CommandButton(QWidget* parent) : CommandButton(QString(), parent) {}

CommandButton::CommandButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    // Enter goes to the form's default button only, never to the focused one.
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, &CommandButton::Click);
}

void CommandButton::press()
{
    if (isEnabled())
        click();
}

bool CommandButton::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut && isEnabled()) {
        // Two buttons with the same letter keep the toolkit's way: each press
        // moves the focus to the next of them.
        if (!static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
            if (focusPolicy() & Qt::TabFocus)
                setFocus(Qt::ShortcutFocusReason);
            click();
            return true;
        }
    }
    return QPushButton::event(event);
}
