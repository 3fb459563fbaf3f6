#pragma once

#include "controls/commondialog.h"
#include "files/mediakinds.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class UiService;

// The wizard's file and colour choosers, and pick-and-take: the one sequence
// by which a page asks the user for a file.
class FilePicker {
public:
    FilePicker(UiService& ui, QWidget* window);

    // The full path picked, or empty text when the user cancelled or the
    // dialog failed. `folder` is where the dialog opens; on a pick it becomes
    // the picked file's folder, which is also made the process's current
    // folder.
    QString ChooseImageFile(QString& folder);
    QString ChooseMovieFile(QString& folder);
    QString ChooseSoundFile(QString& folder);
    // A folder rather than a file: the slide show of a whole library. On a
    // pick `folder` becomes the folder picked.
    QString ChooseSlideFolder(QString& folder);
    // The colour picked; nothing on Cancel or a failed dialog.
    std::optional<QColor> ChooseColor();

    enum class FileKind { Image, Movie, Sound, PictureFolder };
    struct Steps {
        FileKind kind = FileKind::Image;
        // The page's folder variable for the kind and its key in section
        // "Settings": read from the store before the dialog, written by the
        // take step once the file is taken.
        QString* folder = nullptr;
        const char* folderKey = nullptr;
        // The page's recorded file name: noted before the dialog, put back
        // when taking fails.
        QString* recordedName = nullptr;
        // The page's message when anything from the folder read on fails.
        QString failureMessage;
        // Keep step: where the page keeps the picked path (even an empty one).
        std::function<void(const QString& picked)> keep;
        // Nothing-picked step: the page's branch when the result is blank.
        std::function<void()> nothingPicked;
        // Take step: takes the file, showing what goes with it, and calls
        // WriteFolderSetting(steps) at its place; false when anything failed.
        std::function<bool(const QString& picked)> take;
    };
    // What a page picks: each has its kind of file, its folder key and its
    // failure message.
    enum class Picked { BackgroundImage, ForegroundImage, Slide, Movie, Sound };
    // The steps every pick of that thing shares, on the page's variables.
    // The picked path is kept in `recordedName`, but for a slide, whose
    // folder is the choice. The page adds the rest.
    static Steps StepsFor(Picked what, QString& recordedName, QString& folder);
    // Where a kind's dialog opens while no folder is stored: the user's
    // Pictures, Videos or Music folder, or the home folder where it is missing.
    static QString StandardFolder(FileKind kind);
    // Runs the sequence; true when a file was taken.
    bool PickAndTake(const Steps& steps);
    // Writes the folder variable under its key in "Settings"; false when the
    // store could not be written.
    static bool WriteFolderSetting(const Steps& steps);

private:
    QString ChooseMediaFile(const QString& title, MediaKind kind, QString& folder);
    // With `pickFolder` a folder is picked instead of a file, and no filter applies.
    QString ChooseFile(const QString& title, const QString& filter, int filterIndex, QString& folder,
                       bool pickFolder = false);

    UiService& m_ui;
    QWidget* m_window;
    CommonDialog m_dialog;
};
