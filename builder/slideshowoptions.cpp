/*
 * Builds the slide show's choices on a wizard page, fills them from the store, hands them over as
 * writes and tells what the chosen folder contains. CountFolder starts a SlideFolderCount, whose
 * changed signal has ShowFolder update the count's text and, through the PreviewLoader, the
 * preview with the folder's first picture. The folder itself is not kept here: the caller gives it
 * to CountFolder and again to AddWrites.
 */
#include "slideshowoptions.h"

#include "controls/checkbox.h"
#include "controls/frame.h"
#include "controls/label.h"
#include "controls/textbox.h"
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

#include <algorithm>

SlideShowOptions::SlideShowOptions(UiService& ui, PreviewLoader& previews, ImageBox* preview, const Frame* beside,
                                   std::function<bool()> chosen, QWidget* page)
    : QObject(page), m_ui(ui), m_previews(previews), m_preview(preview), m_chosen(std::move(chosen))
{
    // Has to come first: the connections below need the controls it creates.
    CreateChoices(beside, page);
    connect(txtSlideShowSeconds, &TextBox::KeyPress, this, &SlideShowOptions::txtSlideShowSeconds_KeyPress);
    connect(chkSlideShowSubfolders, &CheckBox::Click, this, &SlideShowOptions::subfoldersClicked);
}

// "beside" has to be in its place already, as its x limits how far the check boxes may grow.
void SlideShowOptions::CreateChoices(const Frame* beside, QWidget* page)
{
    FrameSlideShow = new Frame(QStringLiteral("Slide Show Images"), page);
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
    // "box" points at the member itself, so the loop that creates each check box also fills in the
    // member.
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
    // Only the left edge moves, so the box loses as much width as it is indented; the loop below
    // wins it back where the caption needs it.
    chkSlideShowWhole->setGeometry(chkSlideShowWhole->geometry().adjusted(indent, 0, 0, 0));
    chkSlideShowWhole->setValue(1);
    // Clearing Fit only disables Whole; its tick stays for when Fit comes back, and AddWrites
    // leaves it out meanwhile.
    connect(chkSlideShowFit, &CheckBox::Click, this,
            [this] { chkSlideShowWhole->setEnabled(chkSlideShowFit->Value() == 1); });
    for (CheckBox* box : {chkSlideShowFit, chkSlideShowWhole, chkSlideShowShuffle, chkSlideShowSubfolders,
                          chkSlideShowFade, chkSlideShowAllMonitors}) {
        const int wanted = box->sizeHint().width();
        if (box->width() >= wanted)
            continue;
        // Measured inside the frame: with "beside" at 400, the frame at 200 and the box at 16,
        // room is 400 - 200 - 4 - 16 - 4 = 176. A box wanting 190 gets 176.
        const int room = beside->x() - FrameSlideShow->x() - 4 - box->x() - 4;
        box->resize(std::min(wanted, room), box->height());
        // In that example the box ends at pixel 191 and the frame becomes 196 wide, which stops it
        // 4 pixels short of "beside". The frame only grows, so a wider box handled earlier is not
        // cut off.
        FrameSlideShow->resize(std::max(FrameSlideShow->width(), box->geometry().right() + 5),
                               FrameSlideShow->height());
    }
    FrameSlideShow->hide();

    // Under the preview, which shows the folder's first picture.
    lblSlideFolder = new QLabel(page);
    lblSlideFolder->setObjectName(QStringLiteral("lblSlideFolder"));
    MoveTwips(lblSlideFolder, 240, 3300, 2460, 255);
    lblSlideCount = new QLabel(page);
    lblSlideCount->setObjectName(QStringLiteral("lblSlideCount"));
    lblSlideCount->setWordWrap(true);
    lblSlideCount->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MoveTwips(lblSlideCount, 240, 3570, 2460, 765); // three lines for "no picture"
    lblSlideFolder->hide();
    lblSlideCount->hide();
    m_slideCount = new SlideFolderCount(this);
    connect(m_slideCount, &SlideFolderCount::changed, this, &SlideShowOptions::ShowFolder);
}

void SlideShowOptions::Show() { FrameSlideShow->show(); }

void SlideShowOptions::FocusSeconds()
{
    if (txtSlideShowSeconds->isVisible() && txtSlideShowSeconds->isEnabled())
        txtSlideShowSeconds->setFocus();
}

void SlideShowOptions::Hide() { FrameSlideShow->hide(); }

bool SlideShowOptions::Subfolders() const { return chkSlideShowSubfolders->Value() == 1; }

void SlideShowOptions::SetSubfolders(bool subfolders) { chkSlideShowSubfolders->setValue(subfolders ? 1 : 0); }

void SlideShowOptions::Restore(Restoring& restoring)
{
    // Goes through restoring.Text so that a reset made by the error handler wins over the stored
    // value.
    auto flag = [&restoring](const stored::Flag& choice) { return choice.read(restoring.Text(choice)) ? 1 : 0; };
    txtSlideShowSeconds->setText(stored::SlideShowSeconds.restore(restoring.Text(stored::SlideShowSeconds)));
    chkSlideShowFit->setValue(flag(stored::SlideShowFit));
    chkSlideShowWhole->setValue(flag(stored::SlideShowWhole));
    // Set here rather than left to the Click connection, so that Whole matches Fit whatever
    // setValue does.
    chkSlideShowWhole->setEnabled(chkSlideShowFit->Value() == 1);
    chkSlideShowShuffle->setValue(flag(stored::SlideShowOrder));
    chkSlideShowSubfolders->setValue(flag(stored::SlideShowSubfolders));
    chkSlideShowFade->setValue(flag(stored::SlideShowTransition));
    chkSlideShowAllMonitors->setValue(flag(stored::SlideShowMonitors));
}

void SlideShowOptions::AddWrites(StoreWrites& writes, const QString& folder) const
{
    const bool fit = chkSlideShowFit->Value() == 1;
    AddChoice(writes, stored::SlideShowSeconds, txtSlideShowSeconds->Text());
    AddChoice(writes, stored::ForegroundImageFileName, folder);
    AddChoice(writes, stored::SlideShowFit, fit);
    // With Fit off and Whole still ticked this gives false, so the written pair never says whole
    // without fit.
    AddChoice(writes, stored::SlideShowWhole, fit && chkSlideShowWhole->Value() == 1);
    AddChoice(writes, stored::SlideShowOrder, chkSlideShowShuffle->Value() == 1);
    AddChoice(writes, stored::SlideShowSubfolders, chkSlideShowSubfolders->Value() == 1);
    AddChoice(writes, stored::SlideShowTransition, chkSlideShowFade->Value() == 1);
    AddChoice(writes, stored::SlideShowMonitors, chkSlideShowAllMonitors->Value() == 1);
}

void SlideShowOptions::CountFolder(const QString& folder)
{
    // The test alone ignores outer blanks; the folder is counted as given. A blank one also ends a
    // count under way, through HideFolder.
    if (folder.trimmed().isEmpty()) {
        HideFolder();
        return;
    }
    lblSlideFolder->setToolTip(QDir::toNativeSeparators(folder));
    lblSlideFolder->setText(lblSlideFolder->fontMetrics().elidedText(
        QDir::toNativeSeparators(folder), Qt::ElideMiddle, lblSlideFolder->width()));
    lblSlideFolder->show();
    lblSlideCount->show();
    // Comes last because start emits changed before it returns, and ShowFolder then writes the
    // first text, with a count of 0. The Subfolders tick is read once here: a count under way does
    // not follow a later change of it.
    m_slideCount->start(folder, chkSlideShowSubfolders->Value() == 1);
}

void SlideShowOptions::ShowFolder()
{
    // News may come while the slide show is not what is chosen; the labels and the preview then
    // stay as they are.
    if (!m_chosen())
        return;
    const int count = m_slideCount->count();
    const QString number = QLocale().toString(count);
    // Completeness is tested first, as 0 found so far does not yet mean none. In an English locale
    // 1234 reads "Counting the pictures: 1,234" and, once complete, "1,234 pictures".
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
    // News repeats the same first picture as the count grows; comparing it with fileOf keeps it
    // from being decoded anew each time. While none is found and the count goes on, neither branch
    // runs and the preview stays as it is; it is hidden when the count ends with none.
    const QString first = m_slideCount->firstPicture();
    if (!first.isEmpty()) {
        // Decoded off the window's thread: the count's news comes on a timer.
        if (m_previews.fileOf(m_preview) != first)
            m_previews.loadLater(m_preview, first);
        m_preview->show();
    } else if (m_slideCount->complete()) {
        m_preview->hide();
    }
}

void SlideShowOptions::HideFolder()
{
    // After this no more news of the count is passed on, so ShowFolder does not refill the labels.
    // The preview is left alone.
    m_slideCount->cancel();
    lblSlideFolder->hide();
    lblSlideCount->hide();
}

void SlideShowOptions::txtSlideShowSeconds_KeyPress(int& KeyAscii)
{
    constexpr int kBackspace = 8;
    // The point lets in a fraction such as 2.5, while a minus sign is refused. Backspace arrives
    // as a character too, so without it in the list the user could not delete with it.
    const bool passes = (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == '.' || KeyAscii == '+' ||
                        KeyAscii == kBackspace;
    if (!passes) {
        KeyAscii = 0;
        m_ui.Beep();
    }
}
