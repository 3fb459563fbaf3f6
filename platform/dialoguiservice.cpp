/*
 * Puts a message, a file choice or a colour choice on screen and keeps the caller waiting until
 * the user answers. Each dialog lives only as long as its call, and a cancelled chooser gives an
 * empty optional.
 */
#include "dialoguiservice.h"

#include "filedialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>

void DialogUiService::MsgBox(const QString& text, const QString& title, QWidget* parent)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    // Over a topmost full-screen window the box must stay in front of it.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    Stage(&box, true);
    // Shown ahead of exec() so that activateWindow() has a visible window to act on; exec() then
    // waits in its own event loop.
    box.show();
    box.activateWindow(); // Enter answers it, wherever the focus was
    box.exec();
    Stage(&box, false);
}

void DialogUiService::Beep() { QApplication::beep(); }

std::optional<QString> DialogUiService::ShowOpen(const OpenFileRequest& request, QWidget* parent)
{
    const std::unique_ptr<QFileDialog> dialog = MakeOpenFileDialog(request, parent);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList picked = dialog->selectedFiles();
    // Accepting without a name counts as cancelling, so a returned path is never empty.
    if (picked.isEmpty() || picked.first().isEmpty())
        return std::nullopt;
    return picked.first();
}

std::optional<QColor> DialogUiService::ShowColor(const QColor& initial, QWidget* parent)
{
    QColorDialog dialog(initial, parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}
