#include "foregroundpage.h"

#include "controls/checkbox.h"
#include "controls/commandbutton.h"
#include "controls/controls.h"
#include "controls/label.h"
#include "controls/optionbutton.h"
#include "controls/textbox.h"
#include "filepicker.h"
#include "files/mediakinds.h"
#include "files/picturefolders.h"
#include "files/sharelookup.h"
#include "media/activemovie.h"
#include "moviepreview.h"
#include "pictures/picturebox.h"
#include "previewloader.h"
#include "restoring.h"
#include "slidefoldercount.h"
#include "storedchoices.h"
#include "twips.h"
#include "uiservice.h"

#include <QDir>
#include <QLabel>
#include <QLocale>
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
    look.first = FirstPictureBelow(picked, false, kMostFoldersWalked);
    if (look.first.isEmpty()) {
        look.first = FirstPictureBelow(picked, true, kMostFoldersWalked);
        look.below = !look.first.isEmpty();
    }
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
    CreateSlideShowFrame();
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
    connect(txtSlideShowSeconds, &TextBox::KeyPress, this, &ForegroundPage::txtSlideShowSeconds_KeyPress);
    connect(chkSlideShowSubfolders, &CheckBox::Click, this, [this] {
        if (optForeSlideShow->Value())
            CountSlideFolder();
    });
}

void ForegroundPage::CreateOptions()
{
    FrameForeground = new Frame(QStringLiteral("Foreground"), this);
    FrameForeground->setObjectName(QStringLiteral("FrameForeground"));
    MoveTwips(FrameForeground, 5280, 840, 1575, 2175);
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

void ForegroundPage::CreateSlideShowFrame()
{
    FrameSlideShow = new Frame(QStringLiteral("Slide Show Images"), this);
    FrameSlideShow->setObjectName(QStringLiteral("FrameSlideShow"));
    // Taller than the design's, for the library's five choices.
    MoveTwips(FrameSlideShow, 2880, 960, 2175, 2715);
    lblSeconds = new Label(QStringLiteral("Seconds Between "), FrameSlideShow);
    lblSeconds->setObjectName(QStringLiteral("lblSeconds"));
    MoveTwips(lblSeconds, 120, 360, 1335, 255);
    txtSlideShowSeconds = new TextBox(FrameSlideShow);
    txtSlideShowSeconds->setObjectName(QStringLiteral("txtSlideShowSeconds"));
    // Ten seconds for a new slide show: time to look at a photo.
    txtSlideShowSeconds->setText(QStringLiteral("10"));
    MoveTwips(txtSlideShowSeconds, 1560, 360, 375, 285);
    txtSlideShowSeconds->setToolTip(QStringLiteral("Enter a number of seconds between slides"));
    chkSlideShowFit = new CheckBox(QStringLiteral("Fit Images To Screen"), FrameSlideShow);
    chkSlideShowFit->setObjectName(QStringLiteral("chkSlideShowFit"));
    MoveTwips(chkSlideShowFit, 240, 840, 1815, 255);
    chkSlideShowFit->setToolTip(QStringLiteral("Click here if you want slides to stretch to screen size"));
    // A new slide show fits each photo whole: what people expect of a photo
    // library (a phone photo at its own size shows only its middle).
    chkSlideShowFit->setValue(1);
    struct Choice {
        CheckBox** box;
        const char* name;
        const char* caption;
        double top;
        const char* tooltip;
    };
    // Their access keys clash with none of the page's or the wizard's.
    const Choice choices[] = {
        {&chkSlideShowWhole, "chkSlideShowWhole", "Show &whole", 1140,
         "Click here to fit each slide whole on the screen, in its proportions, rather than fill the screen"},
        {&chkSlideShowShuffle, "chkSlideShowShuffle", "Shuffle the &order", 1440,
         "Click here to show the slides in a random order"},
        {&chkSlideShowSubfolders, "chkSlideShowSubfolders", "Include s&ubfolders", 1740,
         "Click here to show the pictures of every folder inside the slide folder too"},
        {&chkSlideShowFade, "chkSlideShowFade", "F&ade between slides", 2040,
         "Click here if you want each slide to fade into the next"},
        {&chkSlideShowAllMonitors, "chkSlideShowAllMonitors", "On &every monitor", 2340,
         "Click here to show slides on every monitor, not only on the main one"},
    };
    for (const Choice& c : choices) {
        auto* box = new CheckBox(QString::fromLatin1(c.caption), FrameSlideShow);
        box->setObjectName(QString::fromLatin1(c.name));
        MoveTwips(box, 240, c.top, 1815, 255);
        box->setToolTip(QString::fromLatin1(c.tooltip));
        *c.box = box;
    }
    // The mapped design font runs wider than the design's: the check boxes
    // and their frame grow to show the whole captions, within the gap before
    // the Foreground frame.
    // Whole is a way of fitting: indented under Fit, and only with it.
    const int indent = chkSlideShowWhole->height();
    chkSlideShowWhole->setGeometry(chkSlideShowWhole->geometry().adjusted(indent, 0, 0, 0));
    chkSlideShowWhole->setValue(1);
    connect(chkSlideShowFit, &CheckBox::Click, this,
            [this] { chkSlideShowWhole->setEnabled(chkSlideShowFit->Value() == 1); });
    for (CheckBox* box : {chkSlideShowFit, chkSlideShowWhole, chkSlideShowShuffle, chkSlideShowSubfolders,
                          chkSlideShowFade, chkSlideShowAllMonitors}) {
        const int wanted = box->sizeHint().width();
        if (box->width() >= wanted)
            continue;
        const int room = FrameForeground->x() - FrameSlideShow->x() - 4 - box->x() - 4;
        box->resize(std::min(wanted, room), box->height());
        FrameSlideShow->resize(std::max(FrameSlideShow->width(), box->geometry().right() + 5),
                               FrameSlideShow->height());
    }
    FrameSlideShow->hide();

    // Under the preview, which shows the folder's first picture.
    lblSlideFolder = new QLabel(this);
    lblSlideFolder->setObjectName(QStringLiteral("lblSlideFolder"));
    MoveTwips(lblSlideFolder, 240, 3300, 2460, 255);
    lblSlideCount = new QLabel(this);
    lblSlideCount->setObjectName(QStringLiteral("lblSlideCount"));
    lblSlideCount->setWordWrap(true);
    lblSlideCount->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MoveTwips(lblSlideCount, 240, 3570, 2460, 765); // three lines for "no picture"
    lblSlideFolder->hide();
    lblSlideCount->hide();
    m_slideCount = new SlideFolderCount(this);
    connect(m_slideCount, &SlideFolderCount::changed, this, &ForegroundPage::ShowSlideFolder);
}

void ForegroundPage::CountSlideFolder()
{
    if (m_slideShowDir.trimmed().isEmpty()) {
        HideSlideFolder();
        return;
    }
    lblSlideFolder->setToolTip(QDir::toNativeSeparators(m_slideShowDir));
    lblSlideFolder->setText(lblSlideFolder->fontMetrics().elidedText(
        QDir::toNativeSeparators(m_slideShowDir), Qt::ElideMiddle, lblSlideFolder->width()));
    lblSlideFolder->show();
    lblSlideCount->show();
    m_slideCount->start(m_slideShowDir, chkSlideShowSubfolders->Value() == 1);
}

void ForegroundPage::ShowSlideFolder()
{
    if (!optForeSlideShow->Value())
        return;
    const int count = m_slideCount->count();
    const QString number = QLocale().toString(count);
    if (!m_slideCount->complete())
        lblSlideCount->setText(QStringLiteral("Counting the pictures: %1").arg(number));
    else if (count == 1)
        lblSlideCount->setText(QStringLiteral("1 picture"));
    else if (count > 0)
        lblSlideCount->setText(QStringLiteral("%1 pictures").arg(number));
    else if (chkSlideShowSubfolders->Value() == 1)
        lblSlideCount->setText(QStringLiteral("No picture in this folder or in the folders inside it: "
                                              "the screen saver would show the background alone."));
    else
        lblSlideCount->setText(QStringLiteral("No picture in this folder. Tick \"Include subfolders\" "
                                              "to show the pictures of the folders inside it."));
    const QString first = m_slideCount->firstPicture();
    if (!first.isEmpty()) {
        // Decoded off the window's thread: the count's news comes on a timer.
        if (m_previews.fileOf(ImageForeground) != first)
            m_previews.loadLater(ImageForeground, first);
        ImageForeground->show();
    } else if (m_slideCount->complete()) {
        ImageForeground->hide();
    }
}

void ForegroundPage::HideSlideFolder()
{
    m_slideCount->cancel();
    lblSlideFolder->hide();
    lblSlideCount->hide();
}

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
        auto flag = [&restoring](const stored::Flag& choice) {
            return choice.read(restoring.Text(choice)) ? 1 : 0;
        };
        txtSlideShowSeconds->setText(stored::SlideShowSeconds.restore(restoring.Text(stored::SlideShowSeconds)));
        chkSlideShowFit->setValue(flag(stored::SlideShowFit));
        chkSlideShowWhole->setValue(flag(stored::SlideShowWhole));
        chkSlideShowWhole->setEnabled(chkSlideShowFit->Value() == 1);
        chkSlideShowShuffle->setValue(flag(stored::SlideShowOrder));
        chkSlideShowSubfolders->setValue(flag(stored::SlideShowSubfolders));
        chkSlideShowFade->setValue(flag(stored::SlideShowTransition));
        chkSlideShowAllMonitors->setValue(flag(stored::SlideShowMonitors));
        m_slideShowDir = stored::ForegroundImageFileName.read(restoring.Text(stored::ForegroundImageFileName));
        // A library may keep every picture in folders below.
        if (restoring.Restored(Restoring::TestFolder(m_slideShowDir, chkSlideShowSubfolders->Value() == 1))) {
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
    case ForegroundKind::Slideshow: {
        const bool fit = chkSlideShowFit->Value() == 1;
        AddChoice(writes, stored::SlideShowSeconds, txtSlideShowSeconds->Text());
        AddChoice(writes, stored::ForegroundImageFileName, m_slideShowDir);
        AddChoice(writes, stored::SlideShowFit, fit);
        AddChoice(writes, stored::SlideShowWhole, fit && chkSlideShowWhole->Value() == 1);
        AddChoice(writes, stored::SlideShowOrder, chkSlideShowShuffle->Value() == 1);
        AddChoice(writes, stored::SlideShowSubfolders, chkSlideShowSubfolders->Value() == 1);
        AddChoice(writes, stored::SlideShowTransition, chkSlideShowFade->Value() == 1);
        AddChoice(writes, stored::SlideShowMonitors, chkSlideShowAllMonitors->Value() == 1);
        break;
    }
    case ForegroundKind::None:
        break;
    }
}

void ForegroundPage::optForeNothing_Click()
{
    m_foreChosen = optForeNothing;
    HideSlideFolder();
    FrameSlideShow->hide();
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
    HideSlideFolder();
    FrameSlideShow->hide();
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
        FrameSlideShow->show();
        cmdSlideImages->show();
        cmdSlideFolder->show();
        CountSlideFolder();
        if (txtSlideShowSeconds->isVisible() && txtSlideShowSeconds->isEnabled())
            txtSlideShowSeconds->setFocus();
    };
    if (!m_slideShowDir.trimmed().isEmpty()) {
        showSlideControls();
        return;
    }

    // A new slide show asks for the folder itself: a Pictures folder may
    // hold nothing but the years' folders.
    if (PickSlideFolder([this] {
            FrameSlideShow->hide();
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
            chkSlideShowSubfolders->setValue(1);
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

    HideSlideFolder();
    FrameSlideShow->hide();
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
    if (chkSlideShowSubfolders->Value() == 1) {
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
    pick.nothingPicked = [this, noted] {
        m_foregroundName = noted;
        ForgetMovie();
    };
    m_picker.PickAndTake(pick);
}

bool ForegroundPage::TakeMovie(const std::function<bool()>& writeFolder)
{
    cmdPreviewMovie->show();
    if (!m_moviePreview->Open(m_foregroundName))
        return false;
    ActiveMovie1->show();
    return writeFolder();
}

void ForegroundPage::ForgetMovie()
{
    cmdPreviewMovie->hide();
    ActiveMovie1->hide();
    optForeNothing->setValue(true);
}

void ForegroundPage::txtSlideShowSeconds_KeyPress(int& KeyAscii)
{
    constexpr int kBackspace = 8;
    const bool passes = (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == '.' || KeyAscii == '+' ||
                        KeyAscii == kBackspace;
    if (!passes) {
        KeyAscii = 0;
        m_ui.Beep();
    }
}

bool ForegroundPage::LoadPreview(const QString& fileName) { return m_previews.load(ImageForeground, fileName); }

void ForegroundPage::StopMoviePreview() { m_moviePreview->Stop(); }
