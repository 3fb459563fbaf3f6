#include "frmscreensaver.h"

#include "backgroundpainter.h"
#include "rules.h"
#include "soundplayer.h"

#include "copyright.h"
#include "files/system.h"
#include "frmscreensaverpassword.h"
#include "inputwatch.h"
#include "monitorcovers.h"
#include "password.h"
#include "pictures/picturebox.h"
#include "saverwindow/desktoplock.h"
#include "saverwindow/display.h"
#include "saverwindow/saverwindow.h"
#include "sessionprocess.h"
#include "settingsstore.h"
#include "singleinstance.h"
#include "storecolor.h"
#include "storekeys.h"
#include "uiservice.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <cstdio>

namespace {

QRect primaryScreenGeometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 800, 600);
}

// The longest the ending waits for the keys still down to be released, in
// milliseconds (a key held on purpose must not keep the screen covered).
constexpr int kKeysUpWithinMs = 500;

// A key as pressed and released: the scan code where the platform gives one.
quint32 keyId(const QKeyEvent& event)
{
    return event.nativeScanCode() ? event.nativeScanCode() : quint32(event.key());
}

// Rounds a measure to a 16-bit field.
int16_t toInt16(double value) { return static_cast<int16_t>(std::lround(value)); }

} // namespace

frmScreenSaver::frmScreenSaver(UiService& ui, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_ui(ui)
{
    setWindowTitle(QStringLiteral("Lumifram"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    BackColor = DesignBackColor();
    m_saver = new SaverWindow(this);
    connect(m_saver, &SaverWindow::inputLost, this, &frmScreenSaver::InputLost);
    // The background's box lies under every foreground's controls, which are
    // made later.
    m_input = new InputWatch(this, [this] { EndingInput(); });
    m_background = new BackgroundPainter(*this);
    m_sound = new SoundPlayer(*this);
    m_ui.SetDialogStage([this](QWidget* dialog, bool shown) { StageDialog(dialog, shown); });
}

void frmScreenSaver::WatchControl(QWidget* control, ControlInput input) { m_input->WatchControl(control, input); }

frmScreenSaver::~frmScreenSaver()
{
    m_ui.SetDialogStage({});
    m_foreground.reset(); // its controls before the window's other children
    if (m_cursorHidden) {
        ShowCursor(true);
        m_cursorHidden = false;
    }
}

bool frmScreenSaver::FirstInstance()
{
    // The builder's preview holds a lock of its own: it never keeps the real
    // screen saver from starting (xss-lock, a session lock, a suspend), and
    // gives way to it.
    if (PreviewMode()) {
        m_instance = std::make_unique<SingleInstance>(QStringLiteral("Lumifram-preview"), true);
        return m_instance->isFirst();
    }
    SingleInstance::EndHolder(QStringLiteral("Lumifram-preview"));
    m_instance = std::make_unique<SingleInstance>(QStringLiteral("Lumifram"));
    return m_instance->isFirst();
}

bool frmScreenSaver::PreviewMode()
{
    return qEnvironmentVariable("LUMIFRAME_PREVIEW") == QLatin1String("1");
}

bool frmScreenSaver::AppScreenSaver_Init(const QStringList& arguments)
{
    if (!FirstInstance())
        return false;

    const QString commandLine = arguments.join(' ').toLower();
    if (commandLine.contains('s')) {
        frmScreenSaver_Init();
        return true;
    }
    if (commandLine.contains('c')) {
        // There are no drive letters here: the recorded folder must be absolute,
        // and changing to it is the whole of the change of drive and folder.
        const QString location = ReadSetting(QLatin1String(storekeys::kInstallation),
                                             QLatin1String(storekeys::kLocation));
        const QString program =
            QDir(location).filePath(ExecutableFileName(QStringLiteral("Screen Saver Lumiframe")));
        const bool started = !location.isEmpty() && QDir::isAbsolutePath(location) &&
                             ChangeDirectory(location) && FileExists(program) &&
                             StartProgram(program, {}, location);
        if (!started)
            m_ui.MsgBox(QStringLiteral("Please Use Screen Saver Lumiframe To Build Your Screen Saver"),
                        QStringLiteral("Error"));
        return false;
    }
    return false;
}

void frmScreenSaver::frmScreenSaver_Init()
{
    // The first frame already shows the colour the screen saver will show, not
    // the system's grey while the store is read and the pictures are decoded.
    // A tiled background lays its tiles on the design's grey, which comes with
    // the first tile: a tile that is refused leaves this colour.
    BackColor = ColorFromStoreValue(ReadBackgroundColor());
    // Without a window manager full screen alone leaves a small window: take the
    // screen's geometry first.
    setGeometry(primaryScreenGeometry());
    // Made topmost, and taken from the window manager (no taskbar entry),
    // before it is first shown: changing flags later re-creates the native
    // window, which costs a whole extra map and paint at start-up.
    m_saver->Prepare(this);
    showFullScreen();
    activateWindow();
    setFocus();
    CoverOtherMonitors();
}

void frmScreenSaver::CoverOtherMonitors()
{
    m_covers = new MonitorCovers(this, [this](QWidget* cover) { m_saver->Prepare(cover); });
    connect(m_covers, &MonitorCovers::ending, this, &frmScreenSaver::EndingInput);
    connect(m_covers, &MonitorCovers::moved, this, [this](QPointF global) {
        // Measured against the same anchor as a move over this window.
        m_input->MouseMoved(global.x() - geometry().x(), global.y() - geometry().y());
    });
    connect(m_covers, &MonitorCovers::changed, this, [this] { KeepAbove(nullptr); });
    m_covers->setColour(BackColor);
    m_covers->update();
}

void frmScreenSaver::HoldDesktop()
{
    if (m_covers)
        m_covers->setColour(BackColor);
    KeepAbove(nullptr);
    m_holdingDesktop = true;
    m_saver->HoldInput(this);
}

void frmScreenSaver::StageDialog(QWidget* dialog, bool shown)
{
    // Before the screen is covered (configure mode) a box is an ordinary window.
    if (!isVisible() || m_unloaded)
        return;
    if (shown) {
        // Above the covers and out of the window manager's hands like them,
        // with the keys (and a pointer to click with) until it is answered.
        m_saver->Prepare(dialog);
        KeepAbove(dialog);
        m_saver->HoldInput(this, true);
        return;
    }
    m_saver->ReleaseInput();
    KeepAbove(nullptr);
    if (m_holdingDesktop)
        m_saver->HoldInput(this);
    activateWindow();
}

void frmScreenSaver::KeepAbove(QWidget* prompt)
{
    QList<QWidget*> stack = m_covers ? m_covers->covers() : QList<QWidget*>();
    stack.append(this);
    if (prompt)
        stack.append(prompt);
    m_saver->SetStack(stack);
}

bool frmScreenSaver::Form_Load(const QStringList& arguments)
{
    if (!AppScreenSaver_Init(arguments))
        return false;

    // Each chosen file that is missing is told of in turn, before anything shows.
    for (const ConfigNotice& notice : LoadScreenSaverConfig(Config, m_passwordHold, [this] { return m_unloaded; }))
        m_ui.MsgBox(notice.text, notice.title);
    const bool copyrighted = ReadSetting(QLatin1String(storekeys::kCopyright),
                                         QLatin1String(storekeys::kCopyright)) ==
                             QLatin1String(kCopyrightMarker);
    // A preview's store is read whole now: the builder may remove it.
    if (PreviewMode()) {
        std::fputs("store read\n", stdout);
        std::fflush(stdout);
    }
    // A chosen file on a share that did not answer at once lets input run
    // while it is waited for: the user may have ended the screen saver.
    if (m_unloaded)
        return true;
    if (Config.Password) {
        const QString problem = PasswordHoldProblem(m_passwordHold);
        if (!problem.isEmpty())
            qWarning("Lumifram: the stored password cannot be checked (%s); the screen saver "
                     "ends without asking for it", qPrintable(problem));
    }

    const QRect screenRect = primaryScreenGeometry();
    ScreenHeightPx = toInt16(screenRect.height());
    ScreenWidthPx = toInt16(screenRect.width());

    if (!copyrighted) {
        m_ui.MsgBox(QStringLiteral("You have not given the Screen Saver anything to do!"),
                    QStringLiteral("Error"), this);
        return false;
    }

    m_foreground = MakeForeground(*this);
    m_background->Start([this] { PrepareForeground(); });

    if (Config.Sound)
        m_sound->StartSound();

    ShowCursor(false);
    m_cursorHidden = true;

    ClientWidth = toInt16(width());
    ClientHeight = toInt16(height());

    // Running: from now on every key and click is the input watch's.
    HoldDesktop();
    return true;
}

void frmScreenSaver::HideBackgroundPicture() { m_background->HidePicture(); }

QColor frmScreenSaver::DesignBackColor() const
{
    return palette().color(QPalette::Button); // the system's 3D face colour
}

void frmScreenSaver::SetBackColor(const QColor& color)
{
    if (BackColor == color)
        return;
    BackColor = color;
    if (m_covers)
        m_covers->setColour(BackColor);
    update();
}

int frmScreenSaver::SpeedInterval() const
{
    return SpeedIntervalMs(Config.ImageSpeed);
}

bool frmScreenSaver::PicturesPending() const
{
    return m_background->PicturesPending() || (m_foreground && m_foreground->PicturesPending());
}

void frmScreenSaver::PrepareForeground()
{
    if (m_foreground)
        m_foreground->Start();
}

void frmScreenSaver::EndingInput()
{
    if (Closing)
        return;
    Closing = true;

    m_asking = Config.Password && PasswordRequiredBy(m_passwordHold);
    if (m_foreground)
        m_foreground->Pause();

    if (!m_asking) {
        Unload();
        return;
    }

    auto* prompt = new frmScreenSaverPassWord(m_passwordHold, this);
    // Above the screen saver, out of the window manager's hands like it;
    // no context menu, whose popup would take the held input away.
    m_saver->Prepare(prompt);
    prompt->txtPassword->setContextMenuPolicy(Qt::NoContextMenu);
    KeepAbove(prompt);
    // Not modal: keys typed before the prompt has the keyboard arrive at this
    // window, which hands them on (a modal prompt would have them dropped).
    // Clicks and moves meanwhile end nothing, as Closing holds.
    prompt->setModal(false);
    m_prompt = prompt;
    for (const std::unique_ptr<QKeyEvent>& key : std::exchange(m_typedAhead, {}))
        prompt->TypeAhead(*key);
    connect(prompt, &QDialog::finished, this, &frmScreenSaver::PromptAnswered);
    prompt->show();
}

void frmScreenSaver::PromptAnswered()
{
    if (!m_prompt)
        return;
    m_prompt->deleteLater();
    m_prompt = nullptr;
    m_asking = false;
    m_keysDown.clear(); // released on the prompt
    KeepAbove(nullptr);
    activateWindow(); // the keys come back to this window, not to where the prompt was
    if (m_foreground)
        m_foreground->Resume();
    // Input that came while the prompt closed (the rest of a typed word, the
    // hand on the mouse) still belongs to the answer: the watch listens
    // again from the next turn of the event loop.
    QTimer::singleShot(0, this, [this] { Closing = false; });
}

void frmScreenSaver::Unload()
{
    if (m_unloaded)
        return;
    // The release of the key that ended it is the screen saver's too: given
    // back before it, the window beneath would receive it.
    if (!m_keysDown.isEmpty()) {
        if (!std::exchange(m_unloadWaitsForKeys, true))
            QTimer::singleShot(kKeysUpWithinMs, this, [this] {
                m_keysDown.clear();
                Unload();
            });
        return;
    }
    m_unloaded = true;
    close();
}

void frmScreenSaver::InputLost()
{
    if (m_unloaded || !m_holdingDesktop)
        return;
    m_keysDown.clear(); // their releases go where the keys went
    Closing = true;      // nothing else ends it meanwhile
    if (!(Config.Password && PasswordRequiredBy(m_passwordHold))) {
        Unload();
        return;
    }
    if (m_lock)
        return; // asked already
    m_lock = new DesktopLock(this);
    connect(m_lock, &DesktopLock::locked, this, &frmScreenSaver::Unload);
    connect(m_lock, &DesktopLock::failed, this, [this](const QString& why) {
        // No lock to hand over to: a prompt nobody can type into would lock
        // the user out, so the screen saver gives the screen back.
        qWarning("Lumifram: another window took the keyboard, and the desktop's lock could not "
                 "be asked to lock the session (%s); the screen saver ends without its password",
                 qPrintable(why));
        Unload();
    });
    m_lock->Lock();
}

void frmScreenSaver::closeEvent(QCloseEvent* event)
{
    if (!m_unloaded) {
        // Closed from outside (a window manager's close): that is an ending
        // input like any other, so a password is still asked.
        event->ignore();
        EndingInput();
        return;
    }
    // Nothing moves from here on.
    m_background->Stop();
    // The user gets the screen, the keyboard and the pointer back at once;
    // taking a movie's pipeline down comes after and may take a moment.
    m_saver->ReleaseInput();
    if (m_covers)
        m_covers->clear();
    hide();
    m_saver->Flush();
    // A new screen saver may start from here on, even while a thread of
    // this one still waits on a share that stopped answering.
    m_instance.reset();
    ReportEngineEnded(0);
    // The movie and the sound end with the window, not a moment later with
    // the process; decodes still running are of no more use.
    if (m_foreground)
        m_foreground->Stop();
    m_sound->Stop();
    if (m_cursorHidden) {
        ShowCursor(true);
        m_cursorHidden = false;
    }
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    event->accept();
    emit unloaded();
}

void frmScreenSaver::PaintPicture(const QImage& picture, int x, int y, QSize size)
{
    m_surface.Paint(picture, x, y, size);
}

void frmScreenSaver::ShowSurfaceOver(PictureBox* control) { m_surface.ShowOver(control); }

void frmScreenSaver::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), BackColor);
    m_surface.Draw(painter, event->rect());
}

void frmScreenSaver::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The surface is made when first painted on.
    if (!m_surface.Image().isNull())
        m_surface.Resize();
}

void frmScreenSaver::mousePressEvent(QMouseEvent*) { EndingInput(); }

void frmScreenSaver::mouseMoveEvent(QMouseEvent* event)
{
    m_input->MouseMoved(event->position().x(), event->position().y());
}

void frmScreenSaver::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat() && m_keysDown.remove(keyId(*event)) && m_keysDown.isEmpty() &&
        m_unloadWaitsForKeys)
        Unload();
}

void frmScreenSaver::keyPressEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat() && !m_asking)
        m_keysDown.insert(keyId(*event));
    // Once a key asked for the password, what follows is the password,
    // however fast it is typed.
    if (m_asking) {
        if (m_prompt)
            m_prompt->TypeAhead(*event);
        else
            m_typedAhead.emplace_back(event->clone());
        return;
    }
    EndingInput();
}
