// Loading and unloading the wizard window. Start-up prepares the window,
// then each page restores its own choices from the last finished screen
// saver, under one Restoring: a step that fails runs the restore error
// handler (its message and resets) and restoring goes on.
#include "frmwizard.h"

#include "backgroundpage.h"
#include "controls/frame.h"
#include "copyright.h"
#include "effectspage.h"
#include "files/system.h"
#include "foregroundpage.h"
#include "introductionpage.h"
#include "modwizard.h"
#include "passwordpage.h"
#include "saverwindow/display.h"
#include "settingsstore.h"
#include "singleinstance.h"
#include "soundpage.h"
#include "storecolor.h"
#include "storedchoices.h"
#include "storekeys.h"
#include "twips.h"
#include "uiservice.h"
#include "valueforms.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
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

} // namespace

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
        if (!m_restoring.Restored(value.has_value() && (which < 2 || *value >= 0)))
            continue;
        double placed[] = {WindowLeftTwips(), WindowTopTwips(), WindowWidthTwips(), WindowHeightTwips()};
        placed[which] = *value;
        SetWindowPlacementTwips(placed[0], placed[1], placed[2], placed[3]);
    }
}

void frmWizard::SetFirstRunPages()
{
    // The pages keep their design state, but for these.
    m_background->SetFirstRunDefaults();
    m_foreground->SetFirstRunDefaults();
    m_effects->SetFirstRunDefaults();
    m_sound->SetFirstRunDefaults();
}

void frmWizard::RestorePages()
{
    m_password->Restore(m_restoring);
    m_background->Restore(m_restoring);
    // The stored kind as restoring reaches it: a reset on the way does not
    // stop its effects from being restored.
    const auto kind = stored::Foreground.restore(m_restoring.Text(stored::Foreground));
    if (m_foreground->Restore(m_restoring, kind))
        m_effects->Restore(m_restoring, kind);
    m_sound->Restore(m_restoring);
}

void frmWizard::RestoreErrorHandler()
{
    m_ui.MsgBox(QStringLiteral("Can't Find Drive - Probably CD-ROM with Images not in Drive - "
                               "To prevent trouble resetting your Choices"),
                QStringLiteral("Error"), this);
    // The resets hold for the rest of restoring and for what the pages then
    // show, but are never written.
    const QString here = QDir::currentPath();
    // The colour as stored, when it reads; the swatch may still show the
    // page's design grey, which nobody chose.
    const QColor color =
        BackgroundPage::StoredColor(m_restoring.Text(stored::BackgroundColor)).value_or(QColor(Qt::black));
    m_background->ShowColor(color);
    const QList<std::pair<const char*, QString>> resets = {
        {stored::Background.key, stored::Background.text(BackgroundKind::Color)},
        {stored::BackgroundColor.key, stored::BackgroundColor.text(StoreValueFromColor(color))},
        {stored::BackgroundImageFileName.key, here},
        {stored::Foreground.key, stored::Foreground.text(ForegroundKind::None)},
        {stored::ForegroundImageFileName.key, here},
        {stored::Sound.key, stored::Sound.text(false)},
        {stored::SelectedSound.key, here},
    };
    for (const auto& [key, text] : resets)
        m_restoring.Reset(key, text);
    m_sound->SetNoSound();
}

bool frmWizard::Form_Load()
{
    using namespace storekeys;
    m_restoring.Clear();
    m_designPlacement = {WindowLeftTwips(), WindowTopTwips(), WindowWidthTwips(), WindowHeightTwips()};
    if (!m_windowOrder)
        m_windowOrder = new WindowOrder(this);

    // From here on every failure goes to the restore error handler.
    m_instance = std::make_unique<SingleInstance>(QStringLiteral("Screen Saver Lumiframe"));
    if (!m_instance->isFirst())
        return false; // another builder runs
    ShowCursor(true);
    RestorePlacement();
    m_restoring.Restored(WriteSetting(QString::fromLatin1(kInstallation), QString::fromLatin1(kLocation),
                          QDir::toNativeSeparators(QCoreApplication::applicationDirPath())));
    FinishAllowed = false;
    for (int frame = 0; frame < 7; ++frame) {
        Frame* step = fraStep(frame);
        if (m_restoring.Restored(step != nullptr))
            MoveTwips(step, -10000, 0);
    }
    ApplyResourceTexts(*this);
    ShowStep(m_introduction->Restore() ? 1 : 0);

    if (ReadSetting(QString::fromLatin1(kCopyright), QString::fromLatin1(kCopyright)) !=
        QLatin1String(kCopyrightMarker)) {
        SetFirstRunPages();
    } else {
        RestorePages();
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
    m_sound->StopTestSound();
    m_foreground->StopMoviePreview();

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
