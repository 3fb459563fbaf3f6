/*
 * Copies the dialog settings into a request for the UI service and stores the answer back in the
 * same fields.
 */
#include "controls/commondialog.h"

#include "uiservice.h"

CommonDialog::CommonDialog(UiService& ui, QWidget* owner) : m_ui(ui), m_owner(owner) {}

bool CommonDialog::ShowOpen()
{
    OpenFileRequest request;
    request.filter = Filter;
    request.filterIndex = FilterIndex;
    request.initDir = InitDir;
    request.title = DialogTitle;
    request.fileName = FileName;
    request.folder = PickFolder;
    const std::optional<QString> picked = m_ui.ShowOpen(request, m_owner);
    if (!picked) {
        FileName.clear();
        return !CancelError;
    }
    FileName = *picked;
    return true;
}

bool CommonDialog::ShowColor()
{
    const std::optional<QColor> picked = m_ui.ShowColor(Color, m_owner);
    // A Cancel leaves Color as it was; without CancelError the result is still true.
    if (!picked)
        return !CancelError;
    Color = *picked;
    return true;
}
