#include "dialoguiservice.h"

#include <QApplication>
#include <QMessageBox>

void DialogUiService::MsgBox(const QString& text, const QString& title, QWidget* parent)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    // Over a topmost full-screen window the box must stay in front of it.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

void DialogUiService::Beep() { QApplication::beep(); }
