// Loading and unloading the wizard window: start-up as a table of numbered
// steps run by a small interpreter, so that the one restore error handler can
// resume with the step that follows a failed one.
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

constexpr int kEnd = 0;

// Where start-up goes after a step has run.
struct Go {
    enum Kind {
        Next,      // an action done, or a test that does not hold
        Holds,     // a test that holds: its branch
        Failed,    // the restore error handler, then the step that follows
        To,        // a choice among several branches: `to`
        EndProgram // another builder runs
    };
    Kind kind = Next;
    int to = kEnd;
};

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

// A test of a file or folder: found holds, missing does not, and a test that
// could not be made fails.
Go byPathTest(PathTest found)
{
    switch (found) {
    case PathTest::Found: return {Go::Holds};
    case PathTest::Missing: return {Go::Next};
    case PathTest::Failed: break;
    }
    return {Go::Failed};
}

Go byTest(bool holds) { return {holds ? Go::Holds : Go::Next}; }

Go done(bool ok) { return {ok ? Go::Next : Go::Failed}; }

} // namespace

// One numbered step of start-up. `next` follows an action, or a test that
// does not hold; `whenHolds` is the first step of the branch a test takes when
// it holds. A failed test resumes there, a failed action at `next`.
struct frmWizard::LoadStep {
    int number = kEnd;
    std::function<Go(int round)> run;
    int next = kEnd;
    int whenHolds = kEnd;
    // A loop's step runs once per round; a failed round goes on with the next.
    int rounds = 1;
};

QVector<frmWizard::LoadStep> frmWizard::LoadSteps()
{
    using namespace storekeys;
    // An action, with its successor.
    auto act = [](int number, int next, std::function<bool()> body) {
        return LoadStep{number, [body](int) { return done(body()); }, next};
    };
    // Showing or hiding a control, selecting an option, ticking a box: the
    // control's own handler runs; these steps cannot fail here.
    auto run = [](int number, int next, std::function<void()> body) {
        return LoadStep{number, [body](int) { body(); return Go{Go::Next}; }, next};
    };
    auto test = [](int number, int whenHolds, int otherwise, std::function<Go()> body) {
        return LoadStep{number, [body](int) { return body(); }, otherwise, whenHolds};
    };
    auto label = [](int number, int next) {
        return LoadStep{number, [](int) { return Go{Go::Next}; }, next};
    };
    auto clearOption = [](OptionButton* option) { option->setValue(false); };
    auto selectOption = [](OptionButton* option) { option->setValue(true); };
    auto setSpeed = [this](const QString& text) {
        const auto speed = TextToInteger(text);
        return speed && *speed >= HScrollSpeed->Min() && *speed <= HScrollSpeed->Max() &&
               HScrollSpeed->setValue(*speed);
    };
    // (4) to (7): a stored edge or size, with the window's current one as default.
    auto placement = [this](int number, const char* key, double (frmWizard::*current)() const,
                            int which) {
        return LoadStep{number,
                        [this, key, current, which](int) {
                            const auto value = TextToSingle(settingsKey(key, SingleToText(float((this->*current)()))));
                            if (!value)
                                return Go{Go::Failed};
                            double edges[] = {WindowLeftTwips(), WindowTopTwips(), WindowWidthTwips(),
                                              WindowHeightTwips()};
                            edges[which] = *value;
                            if (which >= 2 && *value < 0)
                                return Go{Go::Failed};
                            SetWindowPlacementTwips(edges[0], edges[1], edges[2], edges[3]);
                            return Go{Go::Next};
                        },
                        number + 1};
    };

    return {
        // Preparation.
        label(1, 2), // the restore error handler takes every failure from here on
        LoadStep{2,
                 [this](int) {
                     m_instance = std::make_unique<SingleInstance>(QStringLiteral("Screen Saver Lumiframe"));
                     return Go{m_instance->isFirst() ? Go::Next : Go::EndProgram};
                 },
                 3},
        run(3, 4, [] { ShowCursor(true); }),
        placement(4, kMainLeft, &frmWizard::WindowLeftTwips, 0),
        placement(5, kMainTop, &frmWizard::WindowTopTwips, 1),
        placement(6, kMainWidth, &frmWizard::WindowWidthTwips, 2),
        placement(7, kMainHeight, &frmWizard::WindowHeightTwips, 3),
        act(8, 9,
            [] {
                return WriteSetting(QString::fromLatin1(kInstallation), QString::fromLatin1(kLocation),
                                    QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
            }),
        run(9, 10, [this] { FinishAllowed = false; }),
        LoadStep{10,
                 [this](int frame) {
                     Frame* step = fraStep(frame);
                     if (!step)
                         return Go{Go::Failed};
                     MoveTwips(step, -10000, 0);
                     return Go{Go::Next};
                 },
                 11, kEnd, 7},
        run(11, 12, [this] { ApplyResourceTexts(*this); }),
        test(12, 13, 15, [] { return byTest(settingsKey(kIntroductionScreen) == QLatin1String(kDontShowIntro)); }),
        run(13, 14, [this] { chkShowIntro->setValue(1); }),
        run(14, 16, [this] { ShowStep(1); }),
        run(15, 16, [this] { ShowStep(0); }),

        // A first run: the pages keep their design state, but for these.
        test(16, 17, 29,
             [] {
                 return byTest(ReadSetting(QString::fromLatin1(kCopyright), QString::fromLatin1(kCopyright)) !=
                               QLatin1String(kCopyrightMarker));
             }),
        run(17, 18, [this] { PictureBoxColor->setBackColor(Qt::black); }),
        run(18, 19, [this] { ImageBackground->hide(); }),
        run(19, 20, [this] { cmdBkgImage->hide(); }),
        run(20, 21, [this] { cmdBkgImage->setEnabled(false); }),
        run(21, 22, [this] { FrameBackgroundImage->hide(); }),
        run(22, 23, [this, selectOption] { selectOption(optBkgCenteredImage); }),
        run(23, 24, [this] { ImageForeground->hide(); }),
        run(24, 25, [this] { cmdForeImage->hide(); }),
        run(25, 26, [this] { cmdForeImage->setEnabled(false); }),
        run(26, 27, [this] { lblNoForegroundImageMessage->hide(); }),
        run(27, 28, [this] { chkRepeatSound->setValue(0); }),
        run(28, 105, [this] { chkNoSound->setValue(1); }),

        // The password page.
        test(29, 30, 31, [this] { return byTest(RestoredDataIs(kPassword, kTrue, QString::fromLatin1(kFalse))); }),
        run(30, 32, [this] { chkPassword->setValue(1); }),
        run(31, 32, [this] { chkPassword->setValue(0); }),
        run(32, 33,
            [this] {
                StoredPasswordDigest = RestoredDataIs(kPassword, kTrue, QString::fromLatin1(kFalse))
                                           ? RestoredData(kPasswordValue)
                                           : QString();
            }),

        // The background page.
        test(33, 34, 38, [this] { return byTest(RestoredDataIs(kBackground, kColor)); }),
        run(34, 35, [this] { FrameBackgroundImage->hide(); }),
        act(35, 36,
            [this] {
                const auto color = storedColor(RestoredData(kBackgroundColor));
                if (color)
                    PictureBoxColor->setBackColor(*color);
                return color.has_value();
            }),
        run(36, 37, [this, clearOption] { clearOption(optBkgColor); }),
        run(37, 49, [this, selectOption] { selectOption(optBkgColor); }),
        act(38, 39,
            [this] {
                const auto color = storedColor(RestoredData(kBackgroundColor, QStringLiteral("0")));
                if (color)
                    PictureBoxColor->setBackColor(*color);
                return color.has_value();
            }),
        run(39, 40, [this] { BackgroundName = RestoredData(kBackgroundImageFileName); }),
        test(40, 41, 47, [this] { return byPathTest(TestOrdinaryFile(BackgroundName)); }),
        // The picture's header is read now and its pixels once the window is
        // open: a large photo would hold the window back.
        act(41, 42, [this] { return m_previews->loadLater(ImageBackground, BackgroundName); }),
        run(42, 43, [this, clearOption] { clearOption(optBkgImage); }),
        run(43, 44, [this, selectOption] { selectOption(optBkgImage); }),
        test(44, 45, 46, [this] { return byTest(RestoredDataIs(kBackgroundImage, kCentered)); }),
        run(45, 49, [this, selectOption] { selectOption(optBkgCenteredImage); }),
        run(46, 49, [this, selectOption] { selectOption(optBkgTiledImage); }),
        run(47, 48, [this, clearOption] { clearOption(optBkgColor); }),
        run(48, 49, [this, selectOption] { selectOption(optBkgColor); }),

        // The foreground page, by the stored kind; any other kind leaves it.
        LoadStep{49,
                 [this](int) {
                     const QString kind = RestoredData(kForeground);
                     if (kind == QLatin1String(kImage))
                         return Go{Go::To, 50};
                     if (kind == QLatin1String(kSlideshow))
                         return Go{Go::To, 63};
                     if (kind == QLatin1String(kMovie))
                         return Go{Go::To, 73};
                     if (kind == QLatin1String(kNone))
                         return Go{Go::To, 85};
                     return Go{Go::To, 87};
                 },
                 87},
        label(50, 51),
        run(51, 52, [this] { ForegroundName = RestoredData(kForegroundImageFileName); }),
        test(52, 53, 61, [this] { return byPathTest(TestOrdinaryFile(ForegroundName)); }),
        act(53, 54, [this] { return m_previews->loadLater(ImageForeground, ForegroundName); }),
        run(54, 55, [this, clearOption] { clearOption(optForeImage); }),
        run(55, 56, [this, selectOption] { selectOption(optForeImage); }),
        act(56, 57, [this, setSpeed] { return setSpeed(RestoredData(kImageSpeed)); }),
        run(57, 58, [this] { txtImageStep->setText(RestoredData(kImageStep)); }),
        test(58, 59, 60, [this] { return byTest(RestoredDataIs(kForegroundVaporTrail, kTrue)); }),
        run(59, 88, [this, selectOption] { selectOption(optForeVaporTrail); }),
        run(60, 88, [this, selectOption] { selectOption(optForeNoVaporTrail); }),
        run(61, 62, [this, clearOption] { clearOption(optForeNothing); }),
        run(62, 88, [this, selectOption] { selectOption(optForeNothing); }),

        label(63, 64),
        run(64, 65, [this] { txtSlideShowSeconds->setText(RestoredData(kSlideShowSeconds)); }),
        test(65, 66, 67, [this] { return byTest(RestoredDataIs(kSlideShowFit, kTrue)); }),
        run(66, 68, [this] { chkSlideShowFit->setValue(1); }),
        run(67, 68, [this] { chkSlideShowFit->setValue(0); }),
        run(68, 69, [this] { SlideShowDir = RestoredData(kForegroundImageFileName); }),
        test(69, 70, 71, [this] { return byPathTest(TestFolderHoldsFiles(SlideShowDir)); }),
        run(70, 88, [this, selectOption] { selectOption(optForeSlideShow); }),
        run(71, 72, [this, clearOption] { clearOption(optForeNothing); }),
        run(72, 88, [this, selectOption] { selectOption(optForeNothing); }),

        label(73, 74),
        run(74, 75, [this] { ForegroundName = RestoredData(kForegroundImageFileName); }),
        test(75, 76, 83, [this] { return byPathTest(TestOrdinaryFile(ForegroundName)); }),
        run(76, 77, [this, clearOption] { clearOption(optForeMovie); }),
        run(77, 78, [this, selectOption] { selectOption(optForeMovie); }),
        test(78, 79, 80, [this] { return byTest(RestoredDataIs(kForegroundMovieCentered, kTrue)); }),
        run(79, 88, [this, selectOption] { selectOption(optMovieCenter); }),
        run(80, 81, [this, selectOption] { selectOption(optMovieBounce); }),
        act(81, 82, [this, setSpeed] { return setSpeed(RestoredData(kImageSpeed)); }),
        run(82, 88, [this] { txtImageStep->setText(RestoredData(kImageStep)); }),
        run(83, 84, [this, clearOption] { clearOption(optForeNothing); }),
        run(84, 88, [this, selectOption] { selectOption(optForeNothing); }),

        label(85, 86),
        run(86, 88, [this, selectOption] { selectOption(optForeNothing); }),
        label(87, 88),

        // The sound page.
        run(88, 89, [this] { SoundName = RestoredData(kSelectedSound); }),
        test(89, 90, 100, [this] { return byTest(RestoredDataIs(kSound, kTrue)); }),
        test(90, 91, 98, [this] { return byPathTest(TestOrdinaryFile(SoundName)); }),
        run(91, 92, [this] { lblSoundSelectionName->setCaption(QStringLiteral("Selected Sound is ") + SoundName); }),
        run(92, 93, [this] { cmdTestSound->show(); }),
        run(93, 94, [this] { chkRepeatSound->show(); }),
        run(94, 95, [this] { chkNoSound->setValue(0); }),
        test(95, 96, 97, [this] { return byTest(RestoredDataIs(kRepeatSound, kTrue)); }),
        run(96, 105, [this] { chkRepeatSound->setValue(1); }),
        run(97, 105, [this] { chkRepeatSound->setValue(0); }),
        run(98, 99, [this] { cmdTestSound->hide(); }),
        run(99, 105, [this] { chkRepeatSound->hide(); }),
        run(100, 101, [this] { chkNoSound->setValue(1); }),
        run(101, 102, [this] { cmdTestSound->hide(); }),
        run(102, 103, [this] { chkRepeatSound->hide(); }),
        run(103, 104, [this] { cmdSelectSound->hide(); }),
        run(104, 105, [this] { lblSoundSelectionName->setCaption(QStringLiteral("No Sound Selected")); }),
        label(105, kEnd),
    };
}

bool frmWizard::RunLoadSteps(const QVector<LoadStep>& steps)
{
    QHash<int, const LoadStep*> byNumber;
    for (const LoadStep& step : steps)
        byNumber.insert(step.number, &step);
    int number = 1;
    while (number != kEnd) {
        const LoadStep* step = byNumber.value(number);
        if (!step)
            break;
        int following = step->next;
        for (int round = 0; round < step->rounds; ++round) {
            m_loadStepsRun.append(number);
            const Go go = step->run(round);
            switch (go.kind) {
            case Go::Next: following = step->next; break;
            case Go::Holds: following = step->whenHolds; break;
            case Go::To: following = go.to; break;
            case Go::EndProgram: return false;
            case Go::Failed:
                RestoreErrorHandler();
                // Not retried: a test goes on as if it held.
                following = step->whenHolds != kEnd ? step->whenHolds : step->next;
                break;
            }
        }
        number = following;
    }
    return true;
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
    m_loadStepsRun.clear();
    m_restoreResets.clear();
    m_designPlacement = {WindowLeftTwips(), WindowTopTwips(), WindowWidthTwips(), WindowHeightTwips()};
    if (!m_windowOrder)
        m_windowOrder = new WindowOrder(this);
    if (!RunLoadSteps(LoadSteps()))
        return false;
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
    if (ActiveMovie1->CurrentState() != ActiveMovie::State::Stopped)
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
