#pragma once

#include "uiservice.h"

// Real modal dialogs.
class DialogUiService : public UiService {
public:
    void MsgBox(const QString& text, const QString& title, QWidget* parent = nullptr) override;
    void Beep() override;
    // The toolkit's own dialogs, the same on every desktop and without one.
    std::optional<QString> ShowOpen(const OpenFileRequest& request, QWidget* parent = nullptr) override;
    std::optional<QColor> ShowColor(const QColor& initial, QWidget* parent = nullptr) override;
};
