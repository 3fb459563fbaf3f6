#pragma once

#include <QColor>
#include <QString>

class QWidget;
class UiService;

// A form's common dialog: holds the settings of its open-file and colour
// dialogs and shows them through the UI service. Settings stay as set between
// dialogs; whoever shows one sets every setting it relies on first.
class CommonDialog {
public:
    explicit CommonDialog(UiService& ui, QWidget* owner = nullptr);

    // Descriptions and patterns joined by "|".
    QString Filter;
    // Counted from 1.
    int FilterIndex = 0;
    QString InitDir;
    QString DialogTitle;
    // Before ShowOpen: a name proposed; after: the full path picked.
    QString FileName;
    // ShowOpen picks a folder (FileName is then the folder's path).
    bool PickFolder = false;
    // With CancelError, Cancel (or closing the dialog) makes Show* fail.
    bool CancelError = false;
    QColor Color = Qt::black;

    // Open-file dialog. False when it failed, or was cancelled with
    // CancelError set; on a Cancel without CancelError, FileName is empty and
    // the result true.
    bool ShowOpen();
    // Colour dialog; on success Color holds the colour picked.
    bool ShowColor();

private:
    UiService& m_ui;
    QWidget* m_owner;
};
