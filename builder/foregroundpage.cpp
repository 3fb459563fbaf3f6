#include "foregroundpage.h"

#include "controls/commandbutton.h"
#include "controls/controls.h"
#include "controls/optionbutton.h"
#include "filepicker.h"
#include "files/mediakinds.h"
#include "files/picturefolders.h"
#include "files/sharelookup.h"
#include "media/activemovie.h"
#include "moviepreview.h"
#include "pictures/picturebox.h"
#include "previewloader.h"
#include "restoring.h"
#include "slideshowoptions.h"
#include "storedchoices.h"
#include "twips.h"
#include "uiservice.h"

#include <QFileInfo>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// What a path picked for the slide show holds, looked at off the window's
// thread: a picture, which names its folder, or else a folder's first
// picture, in it or else in the folders below it.
struct SlidePick {
    bool picture = false;
    QString first;
    bool below = false; // the folder itself holds none
};

// Folders walked for a first picture before the folder counts as holding none.
constexpr int kMostFoldersWalked = 5000;

SlidePick LookAtSlidePick(const QString& picked)
{
    SlidePick look;
    if (QFileInfo(picked).isFile()) {
        look.picture = true;
        return look;
    }
    // One walk: the folder itself comes first, then the folders below it.
    const FirstPicture first = FirstPictureBelow(picked, true, kMostFoldersWalked);
    look.first = first.path;
    look.below = first.inSubfolder;
    return look;
}

} // namespace

ForegroundPage::ForegroundPage(UiService& ui, FilePicker& picker, PreviewLoader& previews, QWidget* parent)
    : Frame(parent), m_ui(ui), m_picker(picker), m_previews(previews)
{
    ImageForeground = new ImageBox(this);
    ImageForeground->setObjectName(QStringLiteral("ImageForeground"));
    ImageForeground->setStretch(true);
    ImageForeground->setKeepAspect(true);
    MoveTwips(ImageForeground, 240, 240, 2295, 3015);
    ImageForeground->setToolTip(QStringLiteral("This is the foreground image you have selected"));

    ActiveMovie1 = new ActiveMovie(this);
    ActiveMovie1->setObjectName(QStringLiteral("ActiveMovie1"));
    MoveTwips(ActiveMovie1, 240, 240, 2340, 1980);
    ActiveMovie1->setToolTip(QStringLiteral("This is the movie you have selected"));
    // With no file it has nothing to show: it appears with a movie.
    ActiveMovie1->hide();

    CreateOptions();
    m_slideShow = new SlideShowOptions(ui, previews, ImageForeground, FrameForeground,
                                       [this] { return optForeSlideShow->Value(); }, this);
    CreateButtons();
    m_moviePreview = new MoviePreview(ActiveMovie1, cmdPreviewMovie);

    connect(optForeNothing, &OptionButton::Click, this, &ForegroundPage::optForeNothing_Click);
    connect(optForeImage, &OptionButton::Click, this, &ForegroundPage::optForeImage_Click);
    connect(optForeSlideShow, &OptionButton::Click, this, &ForegroundPage::optForeSlideShow_Click);
    connect(optForeMovie, &OptionButton::Click, this, &ForegroundPage::optForeMovie_Click);
    connect(cmdForeImage, &CommandButton::Click, this, &ForegroundPage::cmdForeImage_Click);
    connect(cmdSlideImages, &CommandButton::Click, this, &ForegroundPage::cmdSlideImages_Click);
    connect(cmdSlideFolder, &CommandButton::Click, this, [this] {
        PickSlideFolder({});
        CountSlideFolder();
    });
    connect(cmdForeMovie, &CommandButton::Click, this, &ForegroundPage::cmdForeMovie_Click);
    connect(m_slideShow, &SlideShowOptions::subfoldersClicked, this, [this] {
        if (optForeSlideShow->Value())
            CountSlideFolder();
    });
}

void ForegroundPage::CreateOptions()
{
    FrameForeground = new Frame(QStringLiteral("Foreground"), this);
    FrameForeground->setObjectName(QStringLiteral("FrameForeground"));
    MoveTwips(FrameForeground, 5280, 840, 1575, 2175);
    // Each row holds the address of a member pointer, so the loop below both builds the button and
    // fills in the member. A new option needs its row here, its handler connected in the
    // constructor and its case in Kind.
    struct Option {
        OptionButton** option;
        const char* name;
        const char* caption;
        double top, width, height;
        const char* tooltip;
    };
    const Option options[] = {
        {&optForeNothing, "optForeNothing", "Nothing", 360, 975, 255,
         "Click here if you do not want any foreground"},
        {&optForeImage, "optForeImage", "Image", 840, 975, 255,
         "Click here if you want an image in the foreground"},
        {&optForeSlideShow, "optForeSlideShow", "Slide Show", 1320, 1215, 255,
         "Click here if you want a slideshow in the foreground"},
        {&optForeMovie, "optForeMovie", "Movie", 1800, 1095, 195,
         "Click here if you want a movie in the foreground"},
    };
    for (const Option& o : options) {
        auto* option = new OptionButton(QString::fromLatin1(o.caption), FrameForeground);
        option->setObjectName(QString::fromLatin1(o.name));
        MoveTwips(option, 240, o.top, o.width, o.height);
        option->setToolTip(QString::fromLatin1(o.tooltip));
        *o.option = option;
    }
    // The design selection, set before the handlers are connected.
    optForeNothing->setValue(true);
}

void ForegroundPage::CountSlideFolder() { m_slideShow->CountFolder(m_slideShowDir); }

void ForegroundPage::CreateButtons()
{
    struct Button {
        CommandButton** button;
        const char* name;
        const char* caption;
        double left, top;
        const char* tooltip;
    };
    const Button buttons[] = {
        {&cmdSlideImages, "cmdSlideImages", "Choose &Slides . . .", 2880, 3795,
         "Press this button to select slide directory"},
        {&cmdSlideFolder, "cmdSlideFolder", "Choose a Fol&der . . .", 5040, 3795,
         "Press this button to choose the folder of your photos itself (its subfolders too, where the photos are)"},
        {&cmdForeImage, "cmdForeImage", "Choose &Image . . .", 2880, 3360,
         "Press this button to select a foreground image"},
        {&cmdForeMovie, "cmdForeMovie", "Choose &Movie . . .", 5040, 3240,
         "Press here to select a movie"},
        {&cmdPreviewMovie, "cmdPreviewMovie", "&Preview Movie", 5040, 3840,
         "Press here to preview the selected movie"},
    };
    for (const Button& b : buttons) {
        auto* button = new CommandButton(QString::fromLatin1(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        MoveTwips(button, b.left, b.top, 1815, 495);
        button->setToolTip(QString::fromLatin1(b.tooltip));
        button->hide();
        *b.button = button;
    }
}

void ForegroundPage::SetFirstRunDefaults()
{
    ImageForeground->hide();
    cmdForeImage->hide();
    cmdForeImage->setEnabled(false);
}

bool ForegroundPage::Restore(Restoring& restoring, std::optional<ForegroundKind> kind)
{
    // A text that names no kind leaves the page as it is.
    if (!kind)
        return false;
    switch (*kind) {
    case ForegroundKind::Image:
    case ForegroundKind::Movie:
        m_foregroundName = stored::ForegroundImageFileName.read(restoring.Text(stored::ForegroundImageFileName));
        if (!restoring.Restored(Restoring::TestFile(m_foregroundName))) {
            Reselect(optForeNothing);
            return false;
        }
        if (*kind == ForegroundKind::Image) {
            restoring.Restored(m_previews.loadLater(ImageForeground, m_foregroundName));
            Reselect(optForeImage);
        } else {
            Reselect(optForeMovie);
        }
        return true;
    case ForegroundKind::Slideshow: {
        m_slideShow->Restore(restoring);
        m_slideShowDir = stored::ForegroundImageFileName.read(restoring.Text(stored::ForegroundImageFileName));
        // A library may keep every picture in folders below.
        if (restoring.Restored(Restoring::TestFolder(m_slideShowDir, m_slideShow->Subfolders()))) {
            optForeSlideShow->setValue(true);
            return true;
        }
        Reselect(optForeNothing);
        return false;
    }
    case ForegroundKind::None:
        optForeNothing->setValue(true);
        return false;
    }
    return false;
}

// The option buttons are the only record of the kind. With none of the first three selected the
// answer is None, so no separate field has to be kept in step.
ForegroundKind ForegroundPage::Kind() const
{
    if (optForeImage->Value())
        return ForegroundKind::Image;
    if (optForeSlideShow->Value())
        return ForegroundKind::Slideshow;
    if (optForeMovie->Value())
        return ForegroundKind::Movie;
    return ForegroundKind::None;
}

void ForegroundPage::AddWrites(StoreWrites& writes) const
{
    const ForegroundKind kind = Kind();
    AddChoice(writes, stored::Foreground, kind);
    switch (kind) {
    case ForegroundKind::Image:
    case ForegroundKind::Movie:
        AddChoice(writes, stored::ForegroundImageFileName, m_foregroundName);
        break;
    case ForegroundKind::Slideshow:
        m_slideShow->AddWrites(writes, m_slideShowDir);
        break;
    case ForegroundKind::None:
        break;
    }
}

void ForegroundPage::optForeNothing_Click()
{
    m_foreChosen = optForeNothing;
    m_slideShow->HideFolder();
    m_slideShow->Hide();
    cmdSlideImages->hide();
    cmdSlideFolder->hide();
    cmdForeImage->hide();
    cmdForeImage->setEnabled(false);
    cmdPreviewMovie->hide();
    cmdForeMovie->hide();
    ImageForeground->hide();
    m_moviePreview->Hide();
}

void ForegroundPage::optForeImage_Click()
{
    m_foreChosen = optForeImage;
    m_slideShow->HideFolder();
    m_slideShow->Hide();
    cmdSlideImages->hide();
    cmdSlideFolder->hide();
    cmdPreviewMovie->hide();
    cmdForeMovie->hide();
    m_moviePreview->Hide();

    if (m_previews.holdsPicture(ImageForeground)) {
        // The preview shows what Finish will store: after a slide was picked,
        // or a movie chosen, it holds another picture than the recorded image.
        const bool showsRecorded = m_previews.fileOf(ImageForeground) == m_foregroundName;
        if (showsRecorded || LoadPreview(m_foregroundName)) {
            cmdForeImage->show();
            cmdForeImage->setEnabled(true);
            ImageForeground->show();
            return;
        }
    }

    FilePicker::Steps pick =
        FilePicker::StepsFor(FilePicker::Picked::ForegroundImage, m_foregroundName, m_foregroundDir);
    pick.take = [this, &pick](const QString&) {
        cmdForeImage->show();
        cmdForeImage->setEnabled(true);
        if (!LoadPreview(m_foregroundName))
            return false;
        ImageForeground->show();
        return FilePicker::WriteFolderSetting(pick);
    };
    pick.nothingPicked = [this] {
        cmdForeImage->hide();
        cmdForeImage->setEnabled(false);
        ImageForeground->hide();
        optForeNothing->setValue(true);
    };
    m_picker.PickAndTake(pick);
}

void ForegroundPage::optForeSlideShow_Click()
{
    m_foreChosen = optForeSlideShow;
    cmdForeImage->hide();
    cmdForeImage->setEnabled(false);
    cmdPreviewMovie->hide();
    cmdForeMovie->hide();
    m_moviePreview->Hide();
    ImageForeground->hide();

    auto showSlideControls = [this] {
        m_slideShow->Show();
        cmdSlideImages->show();
        cmdSlideFolder->show();
        CountSlideFolder();
        m_slideShow->FocusSeconds();
    };
    if (!m_slideShowDir.trimmed().isEmpty()) {
        showSlideControls();
        return;
    }

    // A new slide show asks for the folder itself: a Pictures folder may
    // hold nothing but the years' folders.
    if (PickSlideFolder([this] {
            m_slideShow->Hide();
            cmdSlideImages->hide();
            cmdSlideFolder->hide();
            optForeNothing->setValue(true);
        }))
        showSlideControls();
}

bool ForegroundPage::PickSlideFolder(const std::function<void()>& nothingPicked)
{
    FilePicker::Steps pick = FilePicker::StepsFor(FilePicker::Picked::Slide, m_foregroundName, m_slideShowDir);
    pick.kind = FilePicker::FileKind::PictureFolder;
    pick.failureMessage = QStringLiteral("There is no picture in this folder or in the folders inside it");
    pick.take = [this, &pick](const QString& picked) {
        // On a share that stopped answering, the folder counts as holding no
        // picture once the look has taken as long as any look-up may.
        const SlidePick look =
            LookUpOnShare<SlidePick>(picked, [picked] { return LookAtSlidePick(picked); }).value_or(SlidePick());
        // A picture given for the folder (as the design's pick gives one)
        // names its folder, and must be a picture.
        if (look.picture) {
            m_slideShowDir = QFileInfo(picked).absolutePath();
            pick.failureMessage = QStringLiteral("Unknown Slide Image File Type");
            return LoadPreview(picked) && FilePicker::WriteFolderSetting(pick);
        }
        // Its own pictures, or else those of its folders, which the slide
        // show then includes.
        if (look.below)
            m_slideShow->SetSubfolders(true);
        return !look.first.isEmpty() && LoadPreview(look.first) && FilePicker::WriteFolderSetting(pick);
    };
    pick.nothingPicked = nothingPicked;
    // A folder refused leaves the slide show's folder as it was (a cancelled
    // dialog leaves it as the design's pick does).
    const QString before = m_slideShowDir;
    bool answered = false;
    pick.keep = [&answered, keep = pick.keep](const QString& picked) {
        answered = !picked.trimmed().isEmpty();
        if (keep)
            keep(picked);
    };
    if (m_picker.PickAndTake(pick))
        return true;
    if (answered)
        m_slideShowDir = before;
    return false;
}

void ForegroundPage::optForeMovie_Click()
{
    if (m_movieAllowed && !m_movieAllowed()) {
        m_ui.MsgBox(QStringLiteral("Cannot have both Movie and Sound"), QStringLiteral("Error"), window());
        // The refused choice leaves the previous one as it was: selected
        // again without its handler, whose controls and files still stand.
        OptionButton* before = m_foreChosen ? m_foreChosen.data() : optForeNothing;
        const QSignalBlocker quiet(before);
        before->setChecked(true);
        return;
    }
    m_foreChosen = optForeMovie;
    emit movieChosen();

    m_slideShow->HideFolder();
    m_slideShow->Hide();
    cmdSlideImages->hide();
    cmdSlideFolder->hide();
    cmdForeImage->hide();
    cmdForeImage->setEnabled(false);
    cmdForeMovie->show();
    ImageForeground->hide();

    // The kinds the engine plays.
    if (IsMovieFileName(m_foregroundName)) {
        ActiveMovie1->show();
        if (!m_moviePreview->Open(m_foregroundName)) {
            m_ui.MsgBox(QStringLiteral("Unknown Movie File Type"), QStringLiteral("Error"), window());
            return;
        }
        cmdPreviewMovie->show();
        return;
    }

    FilePicker::Steps pick = FilePicker::StepsFor(FilePicker::Picked::Movie, m_foregroundName, m_movieDir);
    pick.take = [this, &pick](const QString&) { return TakeMovie([&pick] { return FilePicker::WriteFolderSetting(pick); }); };
    pick.nothingPicked = [this] { ForgetMovie(); };
    m_picker.PickAndTake(pick);
}

void ForegroundPage::cmdForeImage_Click()
{
    FilePicker::Steps pick =
        FilePicker::StepsFor(FilePicker::Picked::ForegroundImage, m_foregroundName, m_foregroundDir);
    // Copied before the chooser runs, because the pick overwrites m_foregroundName. Cancelling
    // puts the old name back and leaves the option selected, unlike cancelling in
    // optForeImage_Click, which selects Nothing.
    const QString noted = m_foregroundName;
    pick.take = [this, &pick](const QString&) {
        if (!LoadPreview(m_foregroundName))
            return false;
        // Shown even when an earlier pick was refused and nothing showed.
        ImageForeground->show();
        return FilePicker::WriteFolderSetting(pick);
    };
    pick.nothingPicked = [this, noted] { m_foregroundName = noted; };
    m_picker.PickAndTake(pick);
}

void ForegroundPage::cmdSlideImages_Click()
{
    if (m_slideShow->Subfolders()) {
        // A library may keep every picture in folders below its own: the
        // folder itself is picked, and must hold a picture somewhere.
        PickSlideFolder({});
        CountSlideFolder();
        return;
    }
    FilePicker::Steps pick = FilePicker::StepsFor(FilePicker::Picked::Slide, m_foregroundName, m_slideShowDir);
    // The picked slide stays hidden while the slide show is selected; loading
    // it only proves that it is a picture.
    pick.take = [this, &pick](const QString& picked) {
        return LoadPreview(picked) && FilePicker::WriteFolderSetting(pick);
    };
    m_picker.PickAndTake(pick);
    CountSlideFolder();
}

void ForegroundPage::cmdForeMovie_Click()
{
    FilePicker::Steps pick = FilePicker::StepsFor(FilePicker::Picked::Movie, m_foregroundName, m_movieDir);
    const QString noted = m_foregroundName;
    pick.take = [this, &pick](const QString&) { return TakeMovie([&pick] { return FilePicker::WriteFolderSetting(pick); }); };
    // Cancelling restores the earlier name but still gives up the movie: ForgetMovie hides the
    // preview and selects Nothing. The name is put back first, so it is right when the Nothing
    // handler runs.
    pick.nothingPicked = [this, noted] {
        m_foregroundName = noted;
        ForgetMovie();
    };
    m_picker.PickAndTake(pick);
}

// Shared by the Movie option and the Choose Movie button. It returns false when the movie does not
// open or the folder setting is not written; in the first case the folder setting is never tried.
bool ForegroundPage::TakeMovie(const std::function<bool()>& writeFolder)
{
    cmdPreviewMovie->show();
    if (!m_moviePreview->Open(m_foregroundName))
        return false;
    ActiveMovie1->show();
    return writeFolder();
}

// Leaves m_foregroundName alone; only the controls and the selected option change.
void ForegroundPage::ForgetMovie()
{
    cmdPreviewMovie->hide();
    ActiveMovie1->hide();
    optForeNothing->setValue(true);
}

bool ForegroundPage::LoadPreview(const QString& fileName) { return m_previews.load(ImageForeground, fileName); }

void ForegroundPage::StopMoviePreview() { m_moviePreview->Stop(); }
