// The file choosers and pick-and-take, by which every page asks for a file.
#include "frmwizard.h"

#include "settingsstore.h"
#include "storekeys.h"
#include "system.h"
#include "uiservice.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The open dialog's option that hides its read-only check box; nothing else.
constexpr int kHideReadOnly = 4;
} // namespace

QString frmWizard::ChooseFile(const QString& title, const QString& filter, int filterIndex,
                              QString& folder)
{
    CommonDialog1.Flags = kHideReadOnly;
    CommonDialog1.Filter = filter;
    CommonDialog1.FilterIndex = filterIndex;
    CommonDialog1.CancelError = true;
    CommonDialog1.FileName.clear();
    CommonDialog1.DialogTitle = title;
    CommonDialog1.InitDir = folder.trimmed().isEmpty() ? QDir::currentPath() : folder;
    // Cancel, closing the dialog and a failure all end here with nothing.
    if (!CommonDialog1.ShowOpen() || CommonDialog1.FileName.isEmpty())
        return {};
    const QString picked = CommonDialog1.FileName;
    // The dialog leaves the current folder alone: the picked file's folder
    // becomes the current one here, so that dialogs of kinds with no stored
    // folder open where the user last picked a file.
    folder = QFileInfo(picked).absolutePath();
    ChangeDirectory(folder);
    return picked;
}

QString frmWizard::ChooseImageFile(QString& folder)
{
    return ChooseFile(QStringLiteral("Select an Image File"),
                      QStringLiteral("All Files (*.*)|*.*|Bitmaps(*.bmp)|*.bmp|"
                                     "Windows Metafiles (*.wmf)|*.wmf|JPEG Files (*.jpg)|*.jpg|"
                                     "GIF Files (*.gif)|*.gif|Icons (*.ico)|*.ico"),
                      4, folder);
}

QString frmWizard::ChooseMovieFile(QString& folder)
{
    return ChooseFile(QStringLiteral("Select a Movie File"),
                      QStringLiteral("All Files (*.*)|*.*|QuickTime(*.mov)|*.mov|"
                                     "Video For Windows (*.avi)|*.avi|MPEG (*.mpg)|*.mpg"),
                      3, folder);
}

QString frmWizard::ChooseSoundFile(QString& folder)
{
    return ChooseFile(QStringLiteral("Select a Sound File"),
                      QStringLiteral("All Files (*.*)|*.*|Wave Files(*.wav)|*.wav|"
                                     "Midi (*.mid)|*.mid|RMI (*.RMI)|*.RMI"),
                      2, folder);
}

bool frmWizard::WriteFolderSetting(const PickAndTakeSteps& steps)
{
    return WriteSetting(QString::fromLatin1(storekeys::kSettings), QString::fromLatin1(steps.folderKey),
                        *steps.folder);
}

frmWizard::PickAndTakeSteps frmWizard::PickStepsFor(Picked what)
{
    PickAndTakeSteps steps;
    auto recording = [&steps](QString& name) {
        steps.recordedName = &name;
        steps.keep = [&name](const QString& picked) { name = picked; };
    };
    switch (what) {
    case Picked::BackgroundImage:
        steps.folder = &BackgroundDir;
        steps.folderKey = storekeys::kBackgroundDir;
        recording(BackgroundName);
        steps.failureMessage = QStringLiteral("Unknown Image File Type");
        break;
    case Picked::ForegroundImage:
        steps.folder = &ForegroundDir;
        steps.folderKey = storekeys::kForegroundDir;
        recording(ForegroundName);
        steps.failureMessage = QStringLiteral("Unknown Image File Type");
        break;
    case Picked::Slide:
        steps.folder = &SlideShowDir;
        steps.folderKey = storekeys::kSlideShowDir;
        // The choice is the folder; the recorded image stays as it is.
        steps.recordedName = &ForegroundName;
        steps.failureMessage = QStringLiteral("Unknown Slide Image File Type");
        break;
    case Picked::Movie:
        steps.kind = FileKind::Movie;
        steps.folder = &MovieDir;
        steps.folderKey = storekeys::kMovieDir;
        recording(ForegroundName);
        steps.failureMessage = QStringLiteral("Unknown Movie File Type");
        break;
    case Picked::Sound:
        steps.kind = FileKind::Sound;
        steps.folder = &SoundDir;
        steps.folderKey = storekeys::kSoundDir;
        recording(SoundName);
        steps.failureMessage = QStringLiteral("Unknown Sound File Type");
        break;
    }
    return steps;
}

bool frmWizard::PickAndTake(const PickAndTakeSteps& steps)
{
    const QString noted = *steps.recordedName;
    *steps.folder = ReadSetting(QString::fromLatin1(storekeys::kSettings),
                                QString::fromLatin1(steps.folderKey), QDir::currentPath());
    QString picked;
    switch (steps.kind) {
    case FileKind::Image: picked = ChooseImageFile(*steps.folder); break;
    case FileKind::Movie: picked = ChooseMovieFile(*steps.folder); break;
    case FileKind::Sound: picked = ChooseSoundFile(*steps.folder); break;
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
    // A file that could not be taken is never recorded; what the handler had
    // shown or loaded before the failing step stays so.
    *steps.recordedName = noted;
    m_ui.MsgBox(steps.failureMessage, QStringLiteral("Error"), this);
    return false;
}
