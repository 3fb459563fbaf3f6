#pragma once

#include <QApplication>
#include <QDialog>

// The dialog open on the screen (the password prompt over the screen saver),
// found as a user sees it: a visible top-level window of that kind.
template <typename Dialog = QDialog>
Dialog* openDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}
