#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

// Message boxes, the beep and the common dialogs, behind one replaceable
// service: the programs use real dialogs (DialogUiService, dialoguiservice.h),
// tests a recorder that never blocks.
class UiService {
public:
    virtual ~UiService() = default;

    // A message box with a single OK button; returns when the user closed it.
    virtual void MsgBox(const QString& text, const QString& title, QWidget* parent = nullptr) = 0;
    virtual void Beep() = 0;
};

// Records what would have been shown; used by tests.
class RecordingUiService : public UiService {
public:
    struct Message {
        QString text;
        QString title;
    };
    void MsgBox(const QString& text, const QString& title, QWidget* parent = nullptr) override;
    void Beep() override { ++beeps; }

    QVector<Message> messages;
    int beeps = 0;
};
