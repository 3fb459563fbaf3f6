#pragma once

#include "commondialog.h"
#include "controls.h"
#include "form.h"
#include "playstate.h"
#include "system.h"

#include "userstore.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>
#include <memory>

class ActiveMovie;
class CheckBox;
class CommandButton;
class Frame;
class ImageBox;
class Label;
class Line;
class OptionButton;
class PictureBox;
class PreviewLoader;
class SingleInstance;
class TextBox;
class UiService;
class frmAbout;
class frmConfirm;

// The builder's window: a wizard of seven steps, one frame each, all at the
// same place; only the current step's frame lies inside the window. The
// handlers live in one file per concern: wizardframe.cpp (the frame, the
// navigation bar, the introduction and Finished pages), choosers.cpp (file
// dialogs and pick-and-take), startup.cpp (loading and unloading), finish.cpp,
// and one page*.cpp per page.
class frmWizard : public Form {
    Q_OBJECT
public:
    explicit frmWizard(UiService& ui, QWidget* parent = nullptr);
    ~frmWizard() override;

    // Start-up, before the window is first shown. False when the program is
    // to end at once (another builder is running).
    bool Form_Load();
    // The window is closing (Cancel, Esc, the window manager, Finish).
    void Form_Unload();

    // Start-up and Finish
    // One write to the store.
    struct StoreWrite {
        QString section;
        QString key;
        QString text;
        bool operator==(const StoreWrite&) const = default;
    };
    // The Background and Foreground previews; start-up's pictures arrive
    // after the window has opened.
    PreviewLoader& Previews() const { return *m_previews; }
    // Finish up to the writing: trims the password box and gives what is to be
    // written, in order.
    QVector<StoreWrite> FinishWrites();
    // The confirmation box of the last Finish, while it is open.
    frmConfirm* Confirmation() const;
signals:
    // The builder's run is over: the wizard has closed and no confirmation
    // box is left open.
    void ended();

public:

    // Navigation.
    void ShowStep(int16_t step);
    void UpdateStepCaption(int16_t step);
    void UpdateNavButtons(int16_t step);

    // Handlers.
    void cmdNav_Click(int index);
    void chkShowIntro_Click();

    // The file choosers: the full path picked, or empty text when the user
    // cancelled or the dialog failed. `folder` is where the dialog opens; on a
    // pick it becomes the picked file's folder, which is also made the
    // process's current folder.
    QString ChooseImageFile(QString& folder);
    QString ChooseMovieFile(QString& folder);
    QString ChooseSoundFile(QString& folder);

    // Pick-and-take: the one sequence by which a page handler asks for a file.
    enum class FileKind { Image, Movie, Sound };
    struct PickAndTakeSteps {
        FileKind kind = FileKind::Image;
        // The folder variable of the kind (BackgroundDir, ...) and its key in
        // section "Settings" (the same name).
        QString* folder = nullptr;
        const char* folderKey = nullptr;
        // The page's recorded file name (BackgroundName, ForegroundName or
        // SoundName): noted before the dialog, put back when taking fails.
        QString* recordedName = nullptr;
        // The handler's message when anything from the folder read on fails.
        QString failureMessage;
        // Keep step: where the handler keeps the picked path.
        std::function<void(const QString& picked)> keep;
        // Nothing-picked step: the handler's branch when the result is blank.
        std::function<void()> nothingPicked;
        // Take step: takes the file, showing what goes with it, and calls
        // WriteFolderSetting(steps) at its place; false when anything failed.
        std::function<bool(const QString& picked)> take;
    };
    // What a page picks: each has its kind of file, its remembered folder,
    // the name it records and its failure message.
    enum class Picked { BackgroundImage, ForegroundImage, Slide, Movie, Sound };
    // The steps every pick of that thing shares: the kind, the folder and
    // its key, the recorded name, the message and (but for a slide, whose
    // folder is the choice) the keep step. The handler adds the rest.
    PickAndTakeSteps PickStepsFor(Picked what);
    // Runs the sequence; true when a file was taken.
    bool PickAndTake(const PickAndTakeSteps& steps);
    // Writes the folder variable under its key in "Settings"; false when the
    // store could not be written.
    bool WriteFolderSetting(const PickAndTakeSteps& steps);

    // Variables of the window.
    int16_t CurrentStep = 0;
    bool FinishAllowed = false;
    QString BackgroundName;
    QString ForegroundName;
    QString SoundName;
    QString SlideShowDir;
    QString StoredPasswordDigest;
    QString BackgroundDir;
    QString ForegroundDir;
    QString MovieDir;
    QString SoundDir;

    // The open About box, if any.
    frmAbout* About() const;

    // Controls of the design.
    ControlArray<Frame> fraStep;
    ControlArray<Label> lblStep;
    ControlArray<ImageBox> imgStep;
    CheckBox* chkShowIntro = nullptr;
    Label* Label1 = nullptr;
    Label* Label2 = nullptr;
    Label* Label3 = nullptr;
    Label* Label4 = nullptr;
    Label* Label5 = nullptr;
    Label* Label6 = nullptr;
    Label* Label7 = nullptr;
    Label* Label8 = nullptr;
    Label* Label9 = nullptr;
    PictureBox* picNav = nullptr;
    ControlArray<Line> Line1;
    ControlArray<CommandButton> cmdNav;
    CommonDialog CommonDialog1;

    // Background page
    ImageBox* ImageBackground = nullptr;
    Frame* Frame1 = nullptr;
    OptionButton* optBkgColor = nullptr;
    OptionButton* optBkgImage = nullptr;
    Frame* FrameBackgroundImage = nullptr;
    OptionButton* optBkgCenteredImage = nullptr;
    OptionButton* optBkgTiledImage = nullptr;
    PictureBox* PictureBoxColor = nullptr;
    CommandButton* cmdColor = nullptr;
    CommandButton* cmdBkgImage = nullptr;
    void OptBkgColor_Click();
    void OptBkgImage_Click();
    void optBkgCenteredImage_Click();
    void optBkgTiledImage_Click();
    void cmdColor_Click();
    void cmdBkgImage_Click();
    // Foreground page
    ImageBox* ImageForeground = nullptr;
    ActiveMovie* ActiveMovie1 = nullptr;
    Frame* FrameForeground = nullptr;
    OptionButton* optForeNothing = nullptr;
    OptionButton* optForeImage = nullptr;
    OptionButton* optForeSlideShow = nullptr;
    OptionButton* optForeMovie = nullptr;
    Frame* FrameSlideShow = nullptr;
    Label* lblSeconds = nullptr;
    TextBox* txtSlideShowSeconds = nullptr;
    CheckBox* chkSlideShowFit = nullptr;
    CommandButton* cmdSlideImages = nullptr;
    CommandButton* cmdForeImage = nullptr;
    CommandButton* cmdForeMovie = nullptr;
    CommandButton* cmdPreviewMovie = nullptr;
    void optForeNothing_Click();
    void optForeImage_Click();
    void optForeSlideShow_Click();
    void optForeMovie_Click();
    void cmdForeImage_Click();
    void cmdSlideImages_Click();
    void cmdForeMovie_Click();
    void cmdPreviewMovie_Click();
    void ActiveMovie1_StateChange(PlayState oldState, PlayState newState);
    void txtSlideShowSeconds_KeyPress(int& KeyAscii);
private:
    void CreateBackgroundPage();
    void CreateForegroundPage();
    // Loads a picture for a stretched preview at the preview's own size;
    // false (and the preview unchanged) when the file is no picture.
    bool LoadPreview(ImageBox* preview, const QString& fileName);
    // The file whose picture a preview shows; empty when none was loaded.
    QString PreviewFile(const ImageBox* preview) const;
    // Hands a movie to the movie control and waits (a few seconds at most)
    // until the control has opened it; false when it cannot play it.
    bool OpenMovie(const QString& fileName);
    // The movie preview stops when the window closes.
    void StopMoviePreview();
    // Hides the movie preview, pausing it when it plays.
    void HideMoviePreview();

protected:
    void Form_KeyDown(int keyCode, int shift) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Building the window, one part each.
    void CreateStepFrames();
    void CreateIntroductionPage();
    void CreateFinishedPage();
    void CreateNavigationBar();
    // A step's question label and picture, at their design places.
    void CreateStepQuestion(int frame, int index, double top, double height);
    void CreateStepPicture(int frame, int index, double width, double height);
    // Gives a step's picture box its picture, the first time the step shows.
    void LoadStepPicture(int16_t step);

    // Step 4: which effect controls the Foreground page's choice allows.
    void ShowEffectControls();
    // Writes the screen saver (the Finish button).
    void Finish();

    // Start-up: the window's placement, each page set back to the stored
    // screen saver, or the first run's defaults.
    void RestorePlacement();
    void SetFirstRunPages();
    void RestorePasswordPage();
    void RestoreBackgroundPage();
    void RestoreForegroundPage();
    void RestoreSoundPage();
    // A step of restoring: a failure runs the restore error handler. The
    // result is the step's, or for a test of a file whether restoring goes
    // on as if the file were there.
    bool Restored(bool ok);
    bool Restored(PathTest found);
    bool RestoreSpeed(const QString& text);
    void RestoreErrorHandler();
    // Window placement in twips, as the store holds it.
    double WindowLeftTwips() const;
    double WindowTopTwips() const;
    double WindowWidthTwips() const;
    double WindowHeightTwips() const;
    void SetWindowPlacementTwips(double left, double top, double width, double height);
    // A placement on no screen at all gives way to the design placement.
    void KeepOnScreen();
    // The swatch's colour as the store holds it: red + 256 green + 65536 blue.
    qint64 SwatchColorValue() const;
    // Writes the writes together; says why when the store refused them.
    static userstore::WriteResult WriteAll(const QVector<StoreWrite>& writes);
    // A "Data" value as restoring sees it: the restore error handler's
    // resets, which stay in memory (the store changes only at Finish), over
    // the store's own value.
    QString RestoredData(const char* key, const QString& defaultValue = QString()) const;
    bool RestoredDataIs(const char* key, const char* value, const QString& defaultValue = QString()) const;
    void CloseOtherWindows();

    QHash<QString, QString> m_restoreResets; // "Data" key to its reset text
    struct Placement {
        double left = 0, top = 0, width = 0, height = 0;
    };
    Placement m_designPlacement;
    QObject* m_windowOrder = nullptr;
    bool m_finishing = false;
    QPointer<frmConfirm> m_confirm;

    // Runs a chooser on CommonDialog1 with one kind's settings.
    QString ChooseFile(const QString& title, const QString& filter, int filterIndex, QString& folder);

    UiService& m_ui;
    PreviewLoader* m_previews = nullptr;
    std::unique_ptr<SingleInstance> m_instance;
    QPointer<frmAbout> m_about;
    bool m_unloaded = false;

public:
    // The pages' own control kinds, named where they are first used so that
    // this block stands alone.

    // Effects page
    class HScrollBar* HScrollSpeed = nullptr;
    Label* lblSpeed = nullptr;
    class TextBox* txtImageStep = nullptr;
    Label* lblImageStep = nullptr;
    Label* lblNoForegroundImageMessage = nullptr;
    Frame* FrameMovie = nullptr;
    class OptionButton* optMovieBounce = nullptr;
    OptionButton* optMovieCenter = nullptr;
    Frame* FrameVapor = nullptr;
    OptionButton* optForeVaporTrail = nullptr;
    OptionButton* optForeNoVaporTrail = nullptr;
    void HScrollSpeed_Change();
    void txtImageStep_KeyPress(int& KeyAscii);
    void optMovieBounce_Click();
    void optMovieCenter_Click();

    // Password page
    CheckBox* chkPassword = nullptr;
    Label* lblPassword = nullptr;
    TextBox* txtPassword = nullptr;
    void chkPassword_Click();
    void txtPassword_KeyPress(int& KeyAscii);

    // Sound page
    Label* lblSoundSelectionName = nullptr;
    CheckBox* chkNoSound = nullptr;
    CommandButton* cmdSelectSound = nullptr;
    CheckBox* chkRepeatSound = nullptr;
    CommandButton* cmdTestSound = nullptr;
    // Never shown: the page drives it through its properties.
    class MMControl* MMControl1 = nullptr;
    void chkNoSound_Click();
    void cmdSelectSound_Click();
    void cmdTestSound_Click();
    void MMControl1_Done(int NotifyCode);
    // Stops a playing test sound at once (the window is going away).
    void StopTestSound();

private:
    void CreateEffectsPage();
    void CreatePasswordPage();
    void CreateSoundPage();
};
