/*
 * Logs each request before answering it from a queue, so a test scripts the answers first and
 * inspects the requests afterwards.
 */
#include "uiservice.h"

void RecordingUiService::MsgBox(const QString& text, const QString& title, QWidget*)
{
    messages.push_back({text, title});
}

std::optional<QString> RecordingUiService::ShowOpen(const OpenFileRequest& request, QWidget*)
{
    openRequests.push_back(request);
    if (openAnswers.isEmpty())
        return std::nullopt;
    // A queued nullopt is used up like a pick.
    return openAnswers.takeFirst();
}

std::optional<QColor> RecordingUiService::ShowColor(const QColor& initial, QWidget*)
{
    colorRequests.push_back(initial);
    if (colorAnswers.isEmpty())
        return std::nullopt;
    return colorAnswers.takeFirst();
}
