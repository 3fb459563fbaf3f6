// Loading and unloading the wizard window. Start-up prepares the window, then
// sets every page back to the last finished screen saver, page by page. Each
// step that can fail goes through Restored(): a failure runs the one restore
// error handler (its message and resets) and start-up goes on with the next
// step; a test of a file that could not be made goes on as if the file were
// there.
#include "frmabout.h"
#include "frmconfirm.h"
#include "frmwizard.h"

#include "activemovie.h"
#include "checkbox.h"
#include "commandbutton.h"
#include "copyright.h"
#include "display.h"
#include "frame.h"
#include "hscrollbar.h"
#include "label.h"
#include "mmcontrol.h"
#include "modwizard.h"
#include "optionbutton.h"
#include "picturebox.h"
#include "previewloader.h"
#include "settingsstore.h"
#include "singleinstance.h"
#include "storecolor.h"
#include "storekeys.h"
#include "system.h"
#include "textbox.h"
#include "twips.h"
#include "uiservice.h"
#include "valueforms.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// Stamps each top-level window with the order in which it was last shown,
// so that the wizard can close the others from the newest back.
class WindowOrder : public QObject {
public:
    explicit WindowOrder(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }
    ~WindowOrder() override { qApp->removeEventFilter(this); }

    static qint64 of(const QWidget* window) { return window->property(kProperty).toLongLong(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            watched->setProperty(kProperty, ++m_shown);
        return false;
    }

private:
    static constexpr char kProperty[] = "lumiframeShownOrder";
    qint64 m_shown = 0;
};

QString settingsKey(const char* key, const QString& defaultValue = QString())
{
    return ReadSetting(QString::fromLatin1(storekeys::kSettings), QString::fromLatin1(key), defaultValue);
}

// A stored colour the swatch can take: red + 256 green + 65536 blue.
std::optional<QColor> storedColor(const QString& text)
{
    const auto value = TextToLong(text);
    if (!value || *value < 0 || *value > 0xFFFFFF)
        return std::nullopt;
    return ColorFromStoreValue(int32_t(*value));
}

// A test of a file or folder that holds, or could not be made: restoring
// goes on as if it held, once the handler has run for the failure.
bool Holds(PathTest found) { return found != PathTest::Missing; }

// Clearing an option first makes selecting it run its handler even when it
// was selected already.
void reselect(OptionButton* option)
{
    option->setValue(false);
    option->setValue(true);
}

} // namespace

bool frmWizard::Restored(bool ok)
{
    if (!ok)
        RestoreErrorHandler();
    return ok;
}

bool frmWizard::Restored(PathTest found)
{
    if (found == PathTest::Failed)
        RestoreErrorHandler();
    return Holds(found);
}

bool frmWizard::RestoreSpeed(const QString& text)
{
    const auto speed = TextToInteger(text);
    return speed && *speed >= HScrollSpeed->Min() && *speed <= HScrollSpeed->Max() &&
           HScrollSpeed->setValue(*speed);
}

void frmWizard::RestorePlacement()
{
    using namespace storekeys;
    // Each edge and size stored, with the window's current one as default.
    struct Edge {
        const char* key;
        double (frmWizard::*current)() const;
    };
    const Edge edges[] = {{kMainLeft, &frmWizard::WindowLeftTwips},
                          {kMainTop, &frmWizard::WindowTopTwips},
                          {kMainWidth, &frmWizard::WindowWidthTwips},
                          {kMainHeight, &frmWizard::WindowHeightTwips}};
    for (int which = 0; which < 4; ++which) {
        const auto value = TextToSingle(settingsKey(edges[which].key,
                                                    SingleToText(float((this->*edges[which].current)()))));
        // A size below 0 is no size.
        if (!Restored(value.has_value() && (which < 2 || *value >= 0)))
            continue;
        double placed[] = {WindowLeftTwips(), WindowTopTwips(), WindowWidthTwips(), WindowHeightTwips()};
        placed[which] = *value;
        SetWindowPlacementTwips(placed[0], placed[1], placed[2], placed[3]);
    }
}

void frmWizard::SetFirstRunPages()
{
    // The pages keep their design state, but for these.
    PictureBoxColor->setBackColor(Qt::black);
    ImageBackground->hide();
    cmdBkgImage->hide();
    cmdBkgImage->setEnabled(false);
    FrameBackgroundImage->hide();
    optBkgCenteredImage->setValue(true);
    ImageForeground->hide();
    cmdForeImage->hide();
    cmdForeImage->setEnabled(false);
    lblNoForegroundImageMessage->hide();
    chkRepeatSound->setValue(0);
    chkNoSound->setValue(1);
}

void frmWizard::RestorePasswordPage()
{
    using namespace storekeys;
    chkPassword->setValue(RestoredDataIs(kPassword, kTrue, QString::fromLatin1(kFalse)) ? 1 : 0);
    StoredPasswordDigest = RestoredDataIs(kPassword, kTrue, QString::fromLatin1(kFalse))
                               ? RestoredData(kPasswordValue)
                               : QString();
}

void frmWizard::RestoreBackgroundPage()
{
    using namespace storekeys;
    auto restoreColor = [this](const QString& text) {
        const auto color = storedColor(text);
        if (color)
            PictureBoxColor->setBackColor(*color);
        return color.has_value();
    };
    if (RestoredDataIs(kBackground, kColor)) {
        FrameBackgroundImage->hide();
        Restored(restoreColor(RestoredData(kBackgroundColor)));
        reselect(optBkgColor);
        return;
    }
    Restored(restoreColor(RestoredData(kBackgroundColor, QStringLiteral("0"))));
    BackgroundName = RestoredData(kBackgroundImageFileName);
    if (!Restored(TestOrdinaryFile(BackgroundName))) {
        // Gone since: quietly the colour alone.
        reselect(optBkgColor);
        return;
    }
    // The picture's header is read now and its pixels once the window is
    // open: a large photo would hold the window back.
    Restored(m_previews->loadLater(ImageBackground, BackgroundName));
    reselect(optBkgImage);
    if (RestoredDataIs(kBackgroundImage, kCentered))
        optBkgCenteredImage->setValue(true);
    else
        optBkgTiledImage->setValue(true);
}

void frmWizard::RestoreForegroundPage()
{
    using namespace storekeys;
    // By the stored kind; any other kind leaves the page as it is.
    const QString kind = RestoredData(kForeground);
    if (kind == QLatin1String(kImage)) {
        ForegroundName = RestoredData(kForegroundImageFileName);
        if (!Restored(TestOrdinaryFile(ForegroundName))) {
            reselect(optForeNothing);
            return;
        }
        Restored(m_previews->loadLater(ImageForeground, ForegroundName));
        reselect(optForeImage);
        Restored(RestoreSpeed(RestoredData(kImageSpeed)));
        txtImageStep->setText(RestoredData(kImageStep));
        if (RestoredDataIs(kForegroundVaporTrail, kTrue))
            optForeVaporTrail->setValue(true);
        else
            optForeNoVaporTrail->setValue(true);
    } else if (kind == QLatin1String(kSlideshow)) {
        txtSlideShowSeconds->setText(RestoredData(kSlideShowSeconds));
        chkSlideShowFit->setValue(RestoredDataIs(kSlideShowFit, kTrue) ? 1 : 0);
        SlideShowDir = RestoredData(kForegroundImageFileName);
        if (Restored(TestFolderHoldsFiles(SlideShowDir)))
            optForeSlideShow->setValue(true);
        else
            reselect(optForeNothing);
    } else if (kind == QLatin1String(kMovie)) {
        ForegroundName = RestoredData(kForegroundImageFileName);
        if (!Restored(TestOrdinaryFile(ForegroundName))) {
            reselect(optForeNothing);
            return;
        }
        reselect(optForeMovie);
        if (RestoredDataIs(kForegroundMovieCentered, kTrue)) {
            optMovieCenter->setValue(true);
        } else {
            optMovieBounce->setValue(true);
            Restored(RestoreSpeed(RestoredData(kImageSpeed)));
            txtImageStep->setText(RestoredData(kImageStep));
        }
    } else if (kind == QLatin1String(kNone)) {
        optForeNothing->setValue(true);
    }
}

void frmWizard::RestoreSoundPage()
{
    using namespace storekeys;
    SoundName = RestoredData(kSelectedSound);
    if (!RestoredDataIs(kSound, kTrue)) {
        chkNoSound->setValue(1);
        cmdTestSound->hide();
        chkRepeatSound->hide();
        cmdSelectSound->hide();
        lblSoundSelectionName->setCaption(QStringLiteral("No Sound Selected"));
        return;
    }
    if (!Restored(TestOrdinaryFile(SoundName))) {
        cmdTestSound->hide();
        chkRepeatSound->hide();
        return;
    }
    lblSoundSelectionName->setCaption(QStringLiteral("Selected Sound is ") + SoundName);
    cmdTestSound->show();
    chkRepeatSound->show();
    chkNoSound->setValue(0);
    chkRepeatSound->setValue(RestoredDataIs(kRepeatSound, kTrue) ? 1 : 0);
}

QString frmWizard::RestoredData(const char* key, const QString& defaultValue) const
{
    const auto reset = m_restoreResets.constFind(QString::fromLatin1(key));
    if (reset != m_restoreResets.constEnd())
        return *reset;
    return ReadSetting(QString::fromLatin1(storekeys::kData), QString::fromLatin1(key), defaultValue);
}

bool frmWizard::RestoredDataIs(const char* key, const char* value, const QString& defaultValue) const
{
    return RestoredData(key, defaultValue) == QLatin1String(value);
}

void frmWizard::RestoreErrorHandler()
{
    using namespace storekeys;
    m_ui.MsgBox(QStringLiteral("Can't Find Drive - Probably CD-ROM with Images not in Drive - "
                               "To prevent trouble resetting your Choices"),
                QStringLiteral("Error"), this);
    // The resets hold for the rest of restoring and for what the pages then
    // show, but are never written: a drive that is only missing today (a USB
    // stick, a network share) must not cost the user the screen saver they
    // made. The store changes only when the user finishes.
    const QString here = QDir::currentPath();
    // The colour as stored, when it reads; the swatch may still show the
    // page's design grey, which nobody chose.
    const QColor color = storedColor(RestoredData(kBackgroundColor)).value_or(QColor(Qt::black));
    PictureBoxColor->setBackColor(color);
    const QList<std::pair<const char*, QString>> resets = {
        {kBackground, QString::fromLatin1(kColor)},
        {kBackgroundColor, FormatZero(StoreValueFromColor(color))},
        {kBackgroundImageFileName, here},
        {kForeground, QString::fromLatin1(kNone)},
        {kForegroundImageFileName, here},
        {kSound, QString::fromLatin1(kFalse)},
        {kSelectedSound, here},
    };
    for (const auto& [key, text] : resets)
        m_restoreResets.insert(QString::fromLatin1(key), text);
    chkNoSound->setValue(1);
}

bool frmWizard::Form_Load()
{
    using namespace storekeys;
    m_restoreResets.clear();
    m_designPlacement = {WindowLeftTwips(), WindowTopTwips(), WindowWidthTwips(), WindowHeightTwips()};
    if (!m_windowOrder)
        m_windowOrder = new WindowOrder(this);

    // From here on every failure goes to the restore error handler.
    m_instance = std::make_unique<SingleInstance>(QStringLiteral("Screen Saver Lumiframe"));
    if (!m_instance->isFirst())
        return false; // another builder runs
    ShowCursor(true);
    RestorePlacement();
    Restored(WriteSetting(QString::fromLatin1(kInstallation), QString::fromLatin1(kLocation),
                          QDir::toNativeSeparators(QCoreApplication::applicationDirPath())));
    FinishAllowed = false;
    for (int frame = 0; frame < 7; ++frame) {
        Frame* step = fraStep(frame);
        if (Restored(step != nullptr))
            MoveTwips(step, -10000, 0);
    }
    ApplyResourceTexts(*this);
    if (settingsKey(kIntroductionScreen) == QLatin1String(kDontShowIntro)) {
        chkShowIntro->setValue(1);
        ShowStep(1);
    } else {
        ShowStep(0);
    }

    if (ReadSetting(QString::fromLatin1(kCopyright), QString::fromLatin1(kCopyright)) !=
        QLatin1String(kCopyrightMarker)) {
        SetFirstRunPages();
    } else {
        RestorePasswordPage();
        RestoreBackgroundPage();
        RestoreForegroundPage();
        RestoreSoundPage();
    }
    KeepOnScreen();
    return true;
}

double frmWizard::WindowLeftTwips() const { return pos().x() * twips::perPixel(this); }
double frmWizard::WindowTopTwips() const { return pos().y() * twips::perPixel(this); }
double frmWizard::WindowWidthTwips() const { return width() * twips::perPixel(this); }
double frmWizard::WindowHeightTwips() const { return height() * twips::perPixel(this); }

void frmWizard::SetWindowPlacementTwips(double left, double top, double width, double height)
{
    // No window larger than all screens together: the window system would
    // refuse it or cut it down anyway.
    QRect desktop;
    for (const QScreen* screen : QGuiApplication::screens())
        desktop |= screen->geometry();
    const double tpp = twips::perPixel(this);
    auto pixels = [tpp](double value, int limit) {
        return int(std::clamp(std::lround(value / tpp), 0L, long(std::max(limit, 1))));
    };
    setFixedSize(pixels(width, desktop.width()), pixels(height, desktop.height()));
    MoveWindowTwips(left, top);
}

void frmWizard::KeepOnScreen()
{
    const QRect placed(pos(), frameGeometry().size().expandedTo(size()));
    for (const QScreen* screen : QGuiApplication::screens())
        if (!size().isEmpty() && screen->geometry().intersects(placed))
            return;
    SetWindowPlacementTwips(m_designPlacement.left, m_designPlacement.top, m_designPlacement.width,
                            m_designPlacement.height);
}

void frmWizard::CloseOtherWindows()
{
    QList<QWidget*> others;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible())
            others.append(window);
    std::sort(others.begin(), others.end(), [](const QWidget* a, const QWidget* b) {
        return WindowOrder::of(a) > WindowOrder::of(b);
    });
    for (QWidget* window : others)
        window->close();
}

void frmWizard::Form_Unload()
{
    CloseOtherWindows();
    // Nothing the wizard started plays on after it is gone.
    StopTestSound();
    if (ActiveMovie1->CurrentState() != PlayState::Stopped)
        ActiveMovie1->Stop();

    if (!isMinimized()) {
        using namespace storekeys;
        const QString settings = QString::fromLatin1(kSettings);
        WriteAll({
            {settings, QString::fromLatin1(kMainLeft), SingleToText(float(WindowLeftTwips()))},
            {settings, QString::fromLatin1(kMainTop), SingleToText(float(WindowTopTwips()))},
            {settings, QString::fromLatin1(kMainWidth), SingleToText(float(WindowWidthTwips()))},
            {settings, QString::fromLatin1(kMainHeight), SingleToText(float(WindowHeightTwips()))},
        });
    }
    if (!m_finishing)
        emit ended();
}
