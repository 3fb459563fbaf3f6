#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

class QWidget;

// What an open-file dialog is asked to show.
struct OpenFileRequest {
    // Descriptions and patterns in turn, joined by "|":
    // "All Files (*.*)|*.*|Bitmaps(*.bmp)|*.bmp". A pattern may list several
    // joined by ";". Letter case does not matter; "*.*" is every file.
    QString filter;
    // The filter selected at opening, counted from 1.
    int filterIndex = 1;
    // The folder shown at opening.
    QString initDir;
    QString title;
    // A name proposed at opening.
    QString fileName;
    // A folder is picked instead of a file; no filter applies.
    bool folder = false;
};

// Message boxes, the beep and the common dialogs, behind one replaceable
// service: the programs use real dialogs (DialogUiService, dialoguiservice.h),
// tests a recorder that never blocks.
class UiService {
public:
    virtual ~UiService() = default;

    // A message box with a single OK button; returns when the user closed it.
    virtual void MsgBox(const QString& text, const QString& title, QWidget* parent = nullptr) = 0;
    virtual void Beep() = 0;
    // An open-file dialog: the full path the user picked (or typed: it need
    // not exist), or nothing when the user cancelled or the dialog failed.
    virtual std::optional<QString> ShowOpen(const OpenFileRequest& request, QWidget* parent = nullptr) = 0;
    // A colour dialog: the colour picked, or nothing on Cancel.
    virtual std::optional<QColor> ShowColor(const QColor& initial, QWidget* parent = nullptr) = 0;

    // A program that covers the screen must bring its dialogs above the
    // covers and give them the input, or a box nobody sees would swallow every
    // key. It sets a stage: each real dialog is handed to it just before it is
    // shown (shown true) and again once it closed (shown false).
    using DialogStage = std::function<void(QWidget* dialog, bool shown)>;
    void SetDialogStage(DialogStage stage) { m_stage = std::move(stage); }

protected:
    void Stage(QWidget* dialog, bool shown) const
    {
        if (m_stage)
            m_stage(dialog, shown);
    }

private:
    DialogStage m_stage;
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
    // Takes the next scripted answer; with none left, the user cancels.
    std::optional<QString> ShowOpen(const OpenFileRequest& request, QWidget* parent = nullptr) override;
    std::optional<QColor> ShowColor(const QColor& initial, QWidget* parent = nullptr) override;

    QVector<Message> messages;
    int beeps = 0;
    // The user's answers, in order: a path (or colour) picks, nothing cancels.
    QVector<std::optional<QString>> openAnswers;
    QVector<std::optional<QColor>> colorAnswers;
    // What the dialogs were asked to show.
    QVector<OpenFileRequest> openRequests;
    QVector<QColor> colorRequests;
};
