// The wizard's frame: its window, the seven pages with their questions and
// pictures, the navigation bar, moving from step to step, and the rules
// between pages.
#include "frmwizard.h"

#include "backgroundpage.h"
#include "effectspage.h"
#include "filepicker.h"
#include "finishedpage.h"
#include "foregroundpage.h"
#include "frmabout.h"
#include "introductionpage.h"
#include "passwordpage.h"
#include "soundpage.h"

#include "controls/commandbutton.h"
#include "controls/designfont.h"
#include "controls/frame.h"
#include "controls/label.h"
#include "controls/line.h"
#include "files/system.h"
#include "pictures/picturebox.h"
#include "previewloader.h"
#include "singleinstance.h"
#include "stringtable.h"
#include "twips.h"
#include "wizardpictures.h"

#include <QCloseEvent>
#include <QIcon>
#include <QPixmap>
#include <QTimer>

namespace {

constexpr char kTitle[] = "Screen Saver Lumiframe";
// Where a step's frame waits while another step is shown (twips).
constexpr double kOffScreen = -10000;

// Navigation bar buttons.
enum NavButton { NavAbout = 0, NavCancel = 1, NavBack = 2, NavNext = 3, NavFinish = 4 };

} // namespace

frmWizard::frmWizard(UiService& ui, QWidget* parent)
    : Form(parent), m_ui(ui), m_restoring([this] { RestoreErrorHandler(); })
{
    setObjectName(QStringLiteral("frmWizard"));
    setWindowTitle(QString::fromLatin1(kTitle));
    SetTag(this, QStringLiteral("10"));
    // Decoding them took about a quarter of the window's thread at start:
    // done beside the building of the window; the icon is given once the
    // window is first drawn.
    m_firstPictures = std::async(std::launch::async, [] {
                          return FirstPictures{WizardPicture(WizardPictureId::Introduction),
                                               WizardPicture(WizardPictureId::Password),
                                               WizardPicture(WizardPictureId::WindowIcon)};
                      }).share();
    setFont(DesignFont(QStringLiteral("Tahoma"), 8.25));
    setKeyPreview(true);
    // Design size of the client area (twips), at its design place.
    setClientSizeTwips(7155, 5055);
    setFixedDialogBorder(false);
    MoveWindowTwips(1965, 1815);

    m_picker = std::make_unique<FilePicker>(ui, this);
    m_previews = new PreviewLoader(this);
    CreatePages();
    PlaceStepFrames();
    CreateNavigationBar();
    ConnectPages();
}

frmWizard::~frmWizard() = default;

frmAbout* frmWizard::About() const { return m_about.data(); }

void frmWizard::CreatePages()
{
    m_introduction = new IntroductionPage(this);
    m_password = new PasswordPage(m_ui, this);
    m_background = new BackgroundPage(m_ui, *m_picker, *m_previews, this);
    m_foreground = new ForegroundPage(m_ui, *m_picker, *m_previews, this);
    m_effects = new EffectsPage(m_ui, this);
    m_sound = new SoundPage(m_ui, *m_picker, this);
    m_finished = new FinishedPage(this);
    connect(m_finished, &FinishedPage::previewAsked, this, &frmWizard::Preview);
}

void frmWizard::ConnectPages()
{
    // A movie and a sound exclude each other: each page asks before taking
    // its kind, and choosing a movie shows the Sound page without one.
    m_foreground->SetMovieAllowed([this] { return !m_sound->SoundOn(); });
    connect(m_foreground, &ForegroundPage::movieChosen, m_sound, &SoundPage::ShowNoSoundSelected);
    m_sound->SetSoundAllowed([this] { return m_foreground->Kind() != ForegroundKind::Movie; });
    // Nothing plays on once the wizard has gone (Cancel, Esc, Finish).
    connect(this, &Form::unloaded, m_foreground, &ForegroundPage::StopMoviePreview);
}

void frmWizard::PlaceStepFrames()
{
    Frame* const pages[] = {m_introduction, m_password, m_background, m_foreground,
                            m_effects,      m_sound,    m_finished};
    for (int i = 0; i <= 6; ++i) {
        Frame* frame = pages[i];
        frame->setObjectName(QStringLiteral("fraStep"));
        frame->setBorderStyle(0);
        MoveTwips(frame, kOffScreen, 0, i == 5 ? 7245 : 7155, 4425);
        frame->setFont(i == 5 ? font() : DesignFont(QStringLiteral("MS Sans Serif"), 8.25));
        frame->setEnabled(false);
        fraStep.add(i, frame);
    }
    // The frame's design captions; the title texts come from the table by Tag.
    const char* captions[] = {"Introduction Screen", "Password", "Background", "Foreground",
                              "Effects", "Sound", "Finished!"};
    const char* tags[] = {"1000", "2000", "2002", "2004", "2006", "2008", "3000"};
    for (int i = 0; i <= 6; ++i) {
        fraStep(i)->setCaption(QString::fromLatin1(captions[i]));
        SetTag(fraStep(i), QString::fromLatin1(tags[i]));
    }

    // Question labels: steps 0 to 4 hold the label of their own index; the
    // Sound step holds lblStep(6) and the Finished step lblStep(5).
    CreateStepQuestion(0, 0, 210, 870);
    CreateStepQuestion(1, 1, 210, 990);
    CreateStepQuestion(2, 2, 210, 390);
    CreateStepQuestion(3, 3, 240, 375);
    CreateStepQuestion(4, 4, 240, 390);
    CreateStepQuestion(5, 6, 210, 630);
    CreateStepQuestion(6, 5, 210, 390);
    MoveTwips(lblStep(5), 2880, 210, 3600, 390);
    // Only the Sound step's label is opaque.
    lblStep(6)->setBackStyle(1);
    const char* questionTags[] = {"1001", "2001", "2003", "2005", "2007", "3001", "2009"};
    for (int i = 0; i <= 6; ++i)
        SetTag(lblStep(i), QString::fromLatin1(questionTags[i]));

    // Step pictures; the Background and Foreground steps show previews instead.
    CreateStepPicture(0, 0, 2070, 1995);
    CreateStepPicture(1, 1, 2070, 1995);
    CreateStepPicture(4, 4, 2070, 1995);
    CreateStepPicture(5, 6, 2070, 1995);
    CreateStepPicture(6, 5, 2430, 3075);
    // Each is decoded when its step is first shown (ShowStep), so that the
    // window opens without waiting for pictures it does not show yet.
}

void frmWizard::LoadStepPicture(int16_t step)
{
    // The step's picture box (crossed on the last two steps) and its picture.
    struct StepPicture {
        int index;
        WizardPictureId id;
    };
    static const StepPicture pictures[] = {
        {0, WizardPictureId::Introduction}, {1, WizardPictureId::Password}, {-1, {}},
        {-1, {}}, {4, WizardPictureId::Effects}, {6, WizardPictureId::Sound},
        {5, WizardPictureId::Finished},
    };
    const StepPicture& picture = pictures[step];
    ImageBox* box = picture.index >= 0 ? imgStep(picture.index) : nullptr;
    if (!box || !box->Picture().isNull())
        return;
    if (picture.id == WizardPictureId::Introduction)
        box->setPicture(m_firstPictures.get().introduction);
    else if (picture.id == WizardPictureId::Password)
        box->setPicture(m_firstPictures.get().password);
    else
        box->setPicture(WizardPicture(picture.id));
}

void frmWizard::paintEvent(QPaintEvent* event)
{
    Form::paintEvent(event);
    if (m_iconSet)
        return;
    m_iconSet = true;
    QTimer::singleShot(0, this, [this] {
        setWindowIcon(QIcon(QPixmap::fromImage(m_firstPictures.get().icon)));
    });
}

void frmWizard::CreateStepQuestion(int frame, int index, double top, double height)
{
    auto* label = new Label(QStringLiteral("lblStep"), fraStep(frame));
    label->setObjectName(QStringLiteral("lblStep"));
    label->setWordWrap(true);
    MoveTwips(label, 2700, top, 3960, height);
    lblStep.add(index, label);
}

void frmWizard::CreateStepPicture(int frame, int index, double width, double height)
{
    auto* picture = new ImageBox(fraStep(frame));
    picture->setObjectName(QStringLiteral("imgStep"));
    picture->setStretch(true);
    picture->setBorderStyle(1);
    MoveTwips(picture, 210, 210, width, height);
    imgStep.add(index, picture);
}

void frmWizard::CreateNavigationBar()
{
    picNav = new PictureBox(this);
    picNav->setObjectName(QStringLiteral("picNav"));
    picNav->setBorderStyle(0);
    picNav->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8.25));
    MoveTwips(picNav, 0, 4485, 7155, 570);

    // An etched line along the bar's top edge: grey, and white below it.
    auto* grey = new Line(picNav);
    grey->setBorderColor(QColor(0x80, 0x80, 0x80));
    grey->setEnds(108, 0, 7012, 0);
    Line1.add(1, grey);
    auto* white = new Line(picNav);
    white->setBorderColor(Qt::white);
    white->setEnds(108, 24, 7012, 24);
    Line1.add(0, white);

    struct Button {
        double left;
        const char* caption;
        const char* tag;
        const char* tooltip;
    };
    const Button buttons[] = {
        {108, "About", "100", nullptr},
        {2250, "Cancel", "101", "Cancel what you are doing"},
        {3435, "< &Back", "102", "Go back to the previous screen"},
        {4545, "&Next >", "103", "Go on to the next screen"},
        {5910, "&Finish", "104", "Press here to create the Screen Saver"},
    };
    for (int i = 0; i <= 4; ++i) {
        auto* button = new CommandButton(QString::fromLatin1(buttons[i].caption), picNav);
        button->setObjectName(QStringLiteral("cmdNav"));
        MoveTwips(button, buttons[i].left, 120, 1092, 312);
        SetTag(button, QString::fromLatin1(buttons[i].tag));
        if (buttons[i].tooltip)
            button->setToolTip(QString::fromLatin1(buttons[i].tooltip));
        cmdNav.add(i, button);
        connect(button, &CommandButton::Click, this, [this, i] { cmdNav_Click(i); });
    }
    // Esc cancels; no button answers Enter.
    setCancelButton(cmdNav(NavCancel));
}

void frmWizard::ShowStep(int16_t step)
{
    if (step < 0 || step > 6)
        return;
    // The Effects page follows the Foreground page's kind.
    if (step == 4)
        m_effects->ShowControlsFor(m_foreground->Kind());
    else if (step == 5)
        FinishAllowed = false;
    else if (step == 6)
        FinishAllowed = true;

    LoadStepPicture(step);
    if (Frame* current = fraStep(CurrentStep))
        current->setEnabled(false);
    MoveTwips(fraStep(step), 0, 0);
    if (step != CurrentStep)
        MoveTwips(fraStep(CurrentStep), kOffScreen, 0);
    fraStep(step)->setEnabled(true);
    UpdateStepCaption(step);
    UpdateNavButtons(step);
}

void frmWizard::UpdateStepCaption(int16_t step)
{
    bool ok = false;
    const int id = Tag(fraStep(step)).toInt(&ok);
    if (!ok)
        return;
    if (const auto title = LoadResString(id))
        setWindowTitle(QString::fromLatin1(kTitle) + QStringLiteral(" - ") + *title);
}

void frmWizard::UpdateNavButtons(int16_t step)
{
    CurrentStep = step;
    cmdNav(NavBack)->setEnabled(step != 0);
    cmdNav(NavNext)->setEnabled(step != 6);
    cmdNav(NavFinish)->setEnabled(FinishAllowed);
}

void frmWizard::cmdNav_Click(int index)
{
    switch (index) {
    case NavAbout:
        // One box at a time: a second request brings the open one forward.
        if (!m_about) {
            m_about = new frmAbout(this);
            m_about->Form_Load();
        }
        m_about->Show();
        break;
    case NavCancel:
        Unload();
        break;
    case NavBack:
        ShowStep(int16_t(CurrentStep - 1));
        break;
    case NavNext:
        // A password typed differently twice keeps the user on its page.
        if (CurrentStep == 1 && !m_password->Confirm())
            break;
        ShowStep(int16_t(CurrentStep + 1));
        break;
    case NavFinish:
        Finish();
        break;
    default:
        break;
    }
}

void frmWizard::Form_KeyDown(int keyCode)
{
    constexpr int kKeyF1 = 112;
    if (keyCode == kKeyF1)
        cmdNav_Click(NavAbout);
}

void frmWizard::closeEvent(QCloseEvent* event)
{
    // However the window closes (Cancel, Esc, the window manager's close,
    // Finish), it unloads once.
    if (!m_unloaded) {
        m_unloaded = true;
        Form_Unload();
    }
    Form::closeEvent(event);
}
