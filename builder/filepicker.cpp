#include "filepicker.h"

#include "files/sharelookup.h"
#include "files/system.h"
#include "settingsstore.h"
#include "storekeys.h"
#include "uiservice.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

FilePicker::FilePicker(UiService& ui, QWidget* window) : m_ui(ui), m_window(window), m_dialog(ui, window) {}

QString FilePicker::ChooseFile(const QString& title, const QString& filter, int filterIndex, QString& folder,
                               bool pickFolder)
{
    m_dialog.PickFolder = pickFolder;
    m_dialog.Filter = filter;
    m_dialog.FilterIndex = filterIndex;
    m_dialog.CancelError = true;
    m_dialog.FileName.clear();
    m_dialog.DialogTitle = title;
    m_dialog.InitDir = folder.trimmed().isEmpty() ? QDir::currentPath() : folder;
    // Cancel, closing the dialog and a failure all end here with nothing.
    if (!m_dialog.ShowOpen() || m_dialog.FileName.isEmpty())
        return {};
    const QString picked = m_dialog.FileName;
    // The dialog leaves the current folder alone: the picked file's folder
    // (or the folder picked) becomes the current one here, so that dialogs
    // of kinds with no stored folder open where the user last picked a file.
    // A folder on a share may stop answering by now: changed to off the
    // window's thread (the current folder is the process's), and left as it
    // was when the share does not answer.
    folder = pickFolder ? picked : QFileInfo(picked).absolutePath();
    const QString current = folder;
    LookUpOnShare<bool>(current, [current] { return ChangeDirectory(current); });
    return picked;
}

QString FilePicker::ChooseSlideFolder(QString& folder)
{
    return ChooseFile(QStringLiteral("Select the Folder of Your Pictures"), QString(), 0, folder, true);
}

QString FilePicker::ChooseMediaFile(const QString& title, MediaKind kind, QString& folder)
{
    // The design's entries first, then today's kinds: all of the kind
    // together (preselected, so that a folder of PNG and HEIC photos does
    // not look empty), then one entry per family.
    const ChooserFilter filter = MediaChooserFilter(kind);
    return ChooseFile(title, filter.filter, filter.allIndex, folder);
}

QString FilePicker::ChooseImageFile(QString& folder)
{
    return ChooseMediaFile(QStringLiteral("Select an Image File"), MediaKind::Picture, folder);
}

QString FilePicker::ChooseMovieFile(QString& folder)
{
    return ChooseMediaFile(QStringLiteral("Select a Movie File"), MediaKind::Movie, folder);
}

QString FilePicker::ChooseSoundFile(QString& folder)
{
    return ChooseMediaFile(QStringLiteral("Select a Sound File"), MediaKind::Sound, folder);
}

std::optional<QColor> FilePicker::ChooseColor()
{
    m_dialog.CancelError = true;
    if (!m_dialog.ShowColor())
        return std::nullopt;
    return m_dialog.Color;
}

bool FilePicker::WriteFolderSetting(const Steps& steps)
{
    return WriteSetting(QString::fromLatin1(storekeys::kSettings), QString::fromLatin1(steps.folderKey),
                        *steps.folder);
}

FilePicker::Steps FilePicker::StepsFor(Picked what, QString& recordedName, QString& folder)
{
    Steps steps;
    steps.folder = &folder;
    steps.recordedName = &recordedName;
    steps.keep = [&recordedName](const QString& picked) { recordedName = picked; };
    switch (what) {
    case Picked::BackgroundImage:
        steps.folderKey = storekeys::kBackgroundDir;
        steps.failureMessage = QStringLiteral("Unknown Image File Type");
        break;
    case Picked::ForegroundImage:
        steps.folderKey = storekeys::kForegroundDir;
        steps.failureMessage = QStringLiteral("Unknown Image File Type");
        break;
    case Picked::Slide:
        steps.folderKey = storekeys::kSlideShowDir;
        // The choice is the folder; the recorded image stays as it is.
        steps.keep = nullptr;
        steps.failureMessage = QStringLiteral("Unknown Slide Image File Type");
        break;
    case Picked::Movie:
        steps.kind = FileKind::Movie;
        steps.folderKey = storekeys::kMovieDir;
        steps.failureMessage = QStringLiteral("Unknown Movie File Type");
        break;
    case Picked::Sound:
        steps.kind = FileKind::Sound;
        steps.folderKey = storekeys::kSoundDir;
        steps.failureMessage = QStringLiteral("Unknown Sound File Type");
        break;
    }
    return steps;
}

QString FilePicker::StandardFolder(FileKind kind)
{
    const QStandardPaths::StandardLocation location =
        kind == FileKind::Image || kind == FileKind::PictureFolder ? QStandardPaths::PicturesLocation
        : kind == FileKind::Movie                                   ? QStandardPaths::MoviesLocation
                                                                    : QStandardPaths::MusicLocation;
    const QString folder = QStandardPaths::writableLocation(location);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

bool FilePicker::PickAndTake(const Steps& steps)
{
    const QString noted = *steps.recordedName;
    // With no folder stored yet the dialog opens in the desktop's folder for
    // the kind, not wherever the program happened to be started.
    *steps.folder = ReadSetting(QString::fromLatin1(storekeys::kSettings),
                                QString::fromLatin1(steps.folderKey), StandardFolder(steps.kind));
    QString picked;
    switch (steps.kind) {
    case FileKind::Image: picked = ChooseImageFile(*steps.folder); break;
    case FileKind::Movie: picked = ChooseMovieFile(*steps.folder); break;
    case FileKind::Sound: picked = ChooseSoundFile(*steps.folder); break;
    case FileKind::PictureFolder: picked = ChooseSlideFolder(*steps.folder); break;
    }
    if (steps.keep)
        steps.keep(picked);
    if (picked.trimmed().isEmpty()) {
        if (steps.nothingPicked)
            steps.nothingPicked();
        return false;
    }
    if (steps.take && steps.take(picked))
        return true;
    // A file that could not be taken is never recorded; what the page had
    // shown or loaded before the failing step stays so.
    *steps.recordedName = noted;
    m_ui.MsgBox(steps.failureMessage, QStringLiteral("Error"), m_window);
    return false;
}
