#pragma once

#include "controls/frame.h"

class Label;
class QPushButton;

// The Finished step: how to make the new screen saver the system's own,
// after Finish.
class FinishedPage : public Frame {
    Q_OBJECT
public:
    explicit FinishedPage(QWidget* parent);

signals:
    // "Preview": the screen saver as the choices stand, before Finish.
    void previewAsked();

private:
    QPushButton* cmdPreview = nullptr;
    Label* Label1 = nullptr;
    // How to make the engine the screen saver here, a line each.
    Label* Label2 = nullptr;
    Label* Label3 = nullptr;
    Label* Label4 = nullptr;
    Label* Label5 = nullptr;
    Label* Label6 = nullptr;
    Label* Label7 = nullptr;
    Label* Label8 = nullptr;
    Label* Label9 = nullptr;
};
