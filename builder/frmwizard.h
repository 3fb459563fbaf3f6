#pragma once

#include "controls/controls.h"
#include "controls/form.h"
#include "restoring.h"
#include "store/userstore.h"
#include "storewrites.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <future>
#include <memory>

class BackgroundPage;
class CommandButton;
class EffectsPage;
class FilePicker;
class EnginePreview;
class FinishedPage;
class ForegroundPage;
class Frame;
class ImageBox;
class IntroductionPage;
class Label;
class Line;
class PasswordPage;
class PictureBox;
class PreviewLoader;
class SingleInstance;
class SoundPage;
class UiService;
class frmAbout;
class frmConfirm;

// The builder's window: a wizard of seven steps, one page each, all at the
// same place; only the current step's page lies inside the window. Each page
// is a class of its own (introductionpage.h ... finishedpage.h) that builds
// its controls, restores its choices and gives its writes. The wizard keeps
// the frame and the navigation bar (here), start-up and unloading
// (startup.cpp), Finish (finish.cpp), and the rules between pages, which it
// sets up in its constructor.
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

    IntroductionPage& Introduction() const { return *m_introduction; }
    PasswordPage& Password() const { return *m_password; }
    BackgroundPage& Background() const { return *m_background; }
    ForegroundPage& Foreground() const { return *m_foreground; }
    EffectsPage& Effects() const { return *m_effects; }
    SoundPage& Sound() const { return *m_sound; }
    FinishedPage& Finished() const { return *m_finished; }

    // The file choosers every page asks through.
    FilePicker& Picker() const { return *m_picker; }
    // The Background and Foreground previews; start-up's pictures arrive
    // after the window has opened.
    PreviewLoader& Previews() const { return *m_previews; }
    // Finish up to the writing: the pages' writes, in order.
    StoreWrites FinishWrites();
    // The same for a preview: no password is asked in one.
    StoreWrites PreviewWrites();
    StoreWrites ChoiceWrites(bool withPassword);
    // The confirmation box of the last Finish, while it is open.
    frmConfirm* Confirmation() const;
    // The open About box, if any.
    frmAbout* About() const;

    // Navigation.
    void ShowStep(int16_t step);
    void cmdNav_Click(int index);

    int16_t CurrentStep = 0;
    bool FinishAllowed = false;

    // The frame's controls: each step's page, question and picture, and the
    // navigation bar.
    ControlArray<Frame> fraStep;
    ControlArray<Label> lblStep;
    ControlArray<ImageBox> imgStep;
    PictureBox* picNav = nullptr;
    ControlArray<Line> Line1;
    ControlArray<CommandButton> cmdNav;

signals:
    // The builder's run is over: the wizard has closed and no confirmation
    // box is left open.
    void ended();

protected:
    void Form_KeyDown(int keyCode) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The pictures a start may show first (the Introduction's and the
    // Password's) and the window's icon, decoded on a thread of their own
    // while the window is built.
    struct FirstPictures {
        QImage introduction;
        QImage password;
        QImage icon;
    };
    std::shared_future<FirstPictures> m_firstPictures;
    bool m_iconSet = false;

    // Building the window, one part each.
    void CreatePages();
    void ConnectPages();
    void PlaceStepFrames();
    void CreateNavigationBar();
    // A step's question label and picture, at their design places.
    void CreateStepQuestion(int frame, int index, double top, double height);
    void CreateStepPicture(int frame, int index, double width, double height);
    // Gives a step's picture box its picture, the first time the step shows.
    void LoadStepPicture(int16_t step);
    void UpdateStepCaption(int16_t step);
    void UpdateNavButtons(int16_t step);

    // Writes the screen saver (the Finish button).
    void Finish();
    // Runs the engine with the choices as they stand, the store untouched.
    void Preview();
    // Writes the writes together; says why when the store refused them.
    static userstore::WriteResult WriteAll(const StoreWrites& writes);

    // Start-up: the window's placement, and each page set back to the stored
    // screen saver or to the first run's defaults.
    void RestorePlacement();
    void RestorePages();
    void SetFirstRunPages();
    void RestoreErrorHandler();
    // Window placement in twips, as the store holds it.
    double WindowLeftTwips() const;
    double WindowTopTwips() const;
    double WindowWidthTwips() const;
    double WindowHeightTwips() const;
    void SetWindowPlacementTwips(double left, double top, double width, double height);
    // A placement on no screen at all gives way to the design placement.
    void KeepOnScreen();
    void CloseOtherWindows();

    UiService& m_ui;
    std::unique_ptr<FilePicker> m_picker;
    PreviewLoader* m_previews = nullptr;
    IntroductionPage* m_introduction = nullptr;
    PasswordPage* m_password = nullptr;
    BackgroundPage* m_background = nullptr;
    ForegroundPage* m_foreground = nullptr;
    EffectsPage* m_effects = nullptr;
    SoundPage* m_sound = nullptr;
    FinishedPage* m_finished = nullptr;

    Restoring m_restoring;
    struct Placement {
        double left = 0, top = 0, width = 0, height = 0;
    };
    Placement m_designPlacement;
    QObject* m_windowOrder = nullptr;
    std::unique_ptr<SingleInstance> m_instance;
    QPointer<frmAbout> m_about;
    QPointer<frmConfirm> m_confirm;
    EnginePreview* m_preview = nullptr; // a child, made on the first Preview
    bool m_finishing = false;
    bool m_unloaded = false;
};
