#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>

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

// After an input that may open a dialog (the password prompt): runs the event
// loop until no dialog of that kind is open any more (what the test does with
// it once open runs meanwhile), then lets the window beneath take its next
// turn. False when a dialog is still open after 20 s.
template <typename Dialog = QDialog>
bool untilAnswered()
{
    const bool answered = QTest::qWaitFor([] { return !openDialog<Dialog>(); }, 20000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return answered;
}
