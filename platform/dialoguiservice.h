#pragma once

#include "uiservice.h"

// Real modal dialogs.
class DialogUiService : public UiService {
public:
    void MsgBox(const QString& text, const QString& title, QWidget* parent = nullptr) override;
    void Beep() override;
};
