#include "uiservice.h"

void RecordingUiService::MsgBox(const QString& text, const QString& title, QWidget*)
{
    messages.push_back({text, title});
}
