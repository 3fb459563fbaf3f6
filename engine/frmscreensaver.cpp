#include "frmscreensaver.h"

#include "activemovie.h"
#include "copyright.h"
#include "display.h"
#include "frmscreensaverpassword.h"
#include "mmcontrol.h"
#include "monitorcovers.h"
#include "picturebox.h"
#include "picturefile.h"
#include "picturejob.h"
#include "picturelayout.h"
#include "password.h"
#include "saverwindow.h"
#include "pictureloader.h"
#include "rules.h"
#include "settingsstore.h"
#include "singleinstance.h"
#include "storecolor.h"
#include "storekeys.h"
#include "system.h"
#include "timer.h"
#include "uiservice.h"
#include "updatepacer.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace {

// The controls' first places and sizes are given in twips; they are placed in pixels.
QRect twipsRect(int left, int top, int width, int height)
{
    auto px = [](int t) { return int(std::lround(twips::toPixels(t))); };
    return QRect(px(left), px(top), px(width), px(height));
}

QRect primaryScreenGeometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 800, 600);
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

    ActiveMovie1 = new ActiveMovie(this);
    ActiveMovie1->setGeometry(twipsRect(3120, 3840, 3990, 420));
    ActiveMovie1->hide();

    MMControl1 = new MMControl(this);

    TimerMovie = new Timer(this);

    bmpFloat = new PictureBox(this);
    bmpFloat->setGeometry(twipsRect(2160, 1440, 480, 480));
    bmpFloat->setEnabled(false);
    bmpFloat->setAutoSize(true);
    bmpFloat->setBorderStyle(0);
    bmpFloat->hide();

    bmpBackground = new PictureBox(this);
    bmpBackground->setGeometry(twipsRect(2400, 1560, 6375, 3015));
    bmpBackground->setAutoSize(true);
    bmpBackground->setBorderStyle(1);
    bmpBackground->hide();

    TimerSlides = new Timer(this);
    TimerTile = new Timer(this, 0, false);
    TimerBounce = new Timer(this);

    ImageStretchSlide = new ImageBox(this);
    ImageStretchSlide->setGeometry(twipsRect(240, 1680, 2055, 2055));
    ImageStretchSlide->setStretch(true);
    ImageStretchSlide->hide();
    // An image control is drawn on the window's surface, under picture boxes.
    ImageStretchSlide->lower();
    // The centred background lies under everything that moves or plays over
    // it: the floating picture, a slide at its own size and the movie. (The
    // trail is painted on the window's surface and so stays under it.)
    bmpBackground->stackUnder(bmpFloat);
    ActiveMovie1->raise();

    for (QWidget* control : {static_cast<QWidget*>(bmpFloat), static_cast<QWidget*>(bmpBackground),
                             static_cast<QWidget*>(ImageStretchSlide),
                             static_cast<QWidget*>(ActiveMovie1)}) {
        control->setFocusPolicy(Qt::NoFocus); // keys always reach the window (key preview)
        control->setMouseTracking(true);
        control->installEventFilter(this);
    }

    m_backgroundJob = new PictureJob(this);
    m_floatJob = new PictureJob(this);
    m_slideJob = new PictureJob(this);

    connect(TimerTile, &Timer::fired, this, &frmScreenSaver::TimerTile_Timer);
    connect(TimerBounce, &Timer::fired, this, &frmScreenSaver::TimerBounce_Timer);
    connect(TimerSlides, &Timer::fired, this, &frmScreenSaver::TimerSlides_Timer);
    connect(TimerMovie, &Timer::fired, this, &frmScreenSaver::TimerMovie_Timer);
    connect(ActiveMovie1, &ActiveMovie::StateChange, this,
            &frmScreenSaver::ActiveMovie1_StateChange);
    connect(MMControl1, &MMControl::Done, this, &frmScreenSaver::MMControl1_Done);
}

frmScreenSaver::~frmScreenSaver()
{
    if (m_cursorHidden) {
        ShowCursor(true);
        m_cursorHidden = false;
    }
}

bool frmScreenSaver::MyApp_Init(int16_t singleInstance)
{
    if (singleInstance != 1)
        return true;
    m_instance = std::make_unique<SingleInstance>(QStringLiteral("Lumifram"));
    return m_instance->isFirst();
}

bool frmScreenSaver::AppScreenSaver_Init(const QStringList& arguments)
{
    if (!MyApp_Init(1))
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
    ScreenSaverConfig first;
    ReadScreenSaverConfig(first);
    BackColor = ColorFromStoreValue(first.BackgroundColor);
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
    connect(m_covers, &MonitorCovers::ending, this, &frmScreenSaver::frmScreenSaver_Destroy);
    connect(m_covers, &MonitorCovers::moved, this, [this](QPointF global) {
        // Measured against the same anchor as a move over this window.
        MouseMoved(global.x() - geometry().x(), global.y() - geometry().y());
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
    m_saver->HoldInput(this);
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

    LoadScreenSaverConfig(Config, Tag, m_ui);
    if (Config.Password) {
        const QString problem = PasswordHoldProblem(Tag);
        if (!problem.isEmpty())
            qWarning("Lumifram: the stored password cannot be checked (%s); the screen saver "
                     "ends without asking for it", qPrintable(problem));
    }

    bmpBackground->setAutoSize(true);

    const QRect screenRect = primaryScreenGeometry();
    ScreenHeightPx = toInt16(screenRect.height());
    ScreenWidthPx = toInt16(screenRect.width());

    if (ReadSetting(QLatin1String(storekeys::kCopyright), QLatin1String(storekeys::kCopyright)) !=
        QLatin1String(kCopyrightMarker)) {
        m_ui.MsgBox(QStringLiteral("You have not given the Screen Saver anything to do!"),
                    QStringLiteral("Error"), this);
        return false;
    }

    StartBackground();

    if (Config.Sound)
        StartSound();

    SetWindowPosTopmost(this);

    ShowCursor(false);
    m_cursorHidden = true;

    ClientWidth = toInt16(width());
    ClientHeight = toInt16(height());

    // Running: from now on every key and click is the input watch's.
    HoldDesktop();
    return true;
}

void frmScreenSaver::StartBackground()
{
    if (Config.Background != BackgroundKind::Image) {
        ApplyBackgroundColor();
        PrepareForeground();
    } else if (Config.BackgroundImage != BackgroundLayout::Centered) {
        TimerTile->setEnabled(true);
        TimerTile->setInterval(10);
    } else {
        ApplyBackgroundColor();
        // Centred on the whole screen, not the client area; a picture larger
        // than the screen is cut equally on both sides.
        auto centre = [this] {
            bmpBackground->move(
                CentredPosition(bmpBackground->size(), ScreenWidthPx, ScreenHeightPx));
        };
        const QString& file = Config.BackgroundImageFileName;
        if (file.isEmpty() || !HasPictureExtension(file)) {
            // Nothing to load: the empty box shows at its design size.
            bmpBackground->show();
            centre();
        } else {
            // Decoded off the window's thread; the box shows with its picture.
            // Of a picture larger than the screen only the middle shows (and
            // is decoded); the margin covers the halves the centring rounds.
            PictureRequest request;
            request.visibleSize = QSize(ScreenWidthPx + 4, ScreenHeightPx + 4);
            request.centred = true;
            m_backgroundJob->start<LoadedPicture>(
                [file, request](const PictureJob::Cancelled& cancelled) {
                    return LoadPicture(file, request, &cancelled);
                },
                [this, centre](LoadedPicture picture) {
                    // A picture's name but no picture: the colour alone.
                    if (picture.isNull())
                        return;
                    bmpBackground->setPicture(picture);
                    centre();
                    bmpBackground->show();
                });
        }
        PrepareForeground();
    }
}

void frmScreenSaver::ApplyBackgroundColor() { SetBackColor(ColorFromStoreValue(Config.BackgroundColor)); }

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
    return m_backgroundJob->isBusy() || m_floatJob->isBusy() || m_slideJob->isBusy();
}

void frmScreenSaver::PrepareForeground()
{
    switch (Config.Foreground) {
    case ForegroundKind::Image: PrepareFloatingImage(); break;
    case ForegroundKind::Slideshow: PrepareSlideshow(); break;
    case ForegroundKind::Movie: PrepareMovie(); break;
    case ForegroundKind::None: break;
    }
}

void frmScreenSaver::MouseMoved(double x, double y)
{
    if (MouseX == 0 && MouseY == 0) {
        MouseX = toInt16(std::nearbyint(x));
        MouseY = toInt16(std::nearbyint(y));
        return;
    }
    if (std::abs(x - MouseX) > 10 || std::abs(y - MouseY) > 10) {
        MouseX = toInt16(std::nearbyint(x));
        MouseY = toInt16(std::nearbyint(y));
        frmScreenSaver_Destroy();
    }
}

void frmScreenSaver::frmScreenSaver_Destroy()
{
    if (Closing)
        return;
    Closing = true;

    TimerBounce->setEnabled(false);
    const bool floatWasVisible = !bmpFloat->isHidden();
    bmpFloat->hide();

    if (!Config.Password || !PasswordRequiredBy(Tag)) {
        Unload();
        return;
    }

    {
        frmScreenSaverPassWord prompt(Tag, this);
        // Above the screen saver, out of the window manager's hands like it;
        // no context menu, whose popup would take the held input away.
        m_saver->Prepare(&prompt);
        prompt.txtPassword->setContextMenuPolicy(Qt::NoContextMenu);
        KeepAbove(&prompt);
        prompt.exec();
        KeepAbove(nullptr);
        activateWindow(); // the keys come back to this window, not to where the prompt was
    }

    TimerBounce->setEnabled(true);
    bmpFloat->setVisible(floatWasVisible);
    DoEvents();
    Closing = false;
}

void frmScreenSaver::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    close();
}

void frmScreenSaver::closeEvent(QCloseEvent* event)
{
    if (!m_unloaded) {
        // Closed from outside (a window manager's close): that is an ending
        // input like any other, so a password is still asked.
        event->ignore();
        frmScreenSaver_Destroy();
        return;
    }
    TimerTile->setEnabled(false);
    TimerBounce->setEnabled(false);
    TimerSlides->setEnabled(false);
    TimerMovie->setEnabled(false);
    // The user gets the screen, the keyboard and the pointer back at once;
    // taking a movie's pipeline down comes after and may take a moment.
    m_saver->ReleaseInput();
    if (m_covers)
        m_covers->clear();
    hide();
    m_saver->Flush();
    // Decodes still running are of no more use: their helpers are stopped.
    for (PictureJob* job : {m_backgroundJob, m_floatJob, m_slideJob})
        job->cancel();
    // The movie and the sound end with the window, not a moment later with
    // the process. Neither raises an event that could start them again.
    ActiveMovie1->setFileName(QString());
    MMControl1->setCommand(QStringLiteral("Close"));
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
    if (picture.isNull())
        return;
    if (m_surface.size() != this->size())
        resizeSurface();
    if (size.isEmpty())
        size = picture.size();
    const QRect target(QPoint(x, y), size);
    {
        QPainter painter(&m_surface);
        if (size == picture.size())
            painter.drawImage(target.topLeft(), picture);
        else
            painter.drawImage(target, picture);
    }
    // Every copy is kept on the surface at once; the screen shows them at
    // most once a display frame (a 1 ms trail would flush at every tick).
    if (!m_surfacePacer)
        m_surfacePacer = new UpdatePacer(this);
    m_surfacePacer->update(target);
}

void frmScreenSaver::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), BackColor);
    if (!m_surface.isNull())
        painter.drawImage(event->rect(), m_surface, event->rect());
}

void frmScreenSaver::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The surface costs 8 MB at 1920x1080: it is made when first painted on.
    if (!m_surface.isNull())
        resizeSurface();
}

void frmScreenSaver::resizeSurface()
{
    if (m_surface.size() == size())
        return;
    QImage grown(size(), QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    if (!m_surface.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, m_surface);
    }
    m_surface = std::move(grown);
}

void frmScreenSaver::mousePressEvent(QMouseEvent*) { frmScreenSaver_Destroy(); }

void frmScreenSaver::mouseMoveEvent(QMouseEvent* event)
{
    MouseMoved(event->position().x(), event->position().y());
}

void frmScreenSaver::keyPressEvent(QKeyEvent*) { frmScreenSaver_Destroy(); }

bool frmScreenSaver::eventFilter(QObject* watched, QEvent* event)
{
    const bool isFloat = watched == bmpFloat;
    const bool endsOnClick = isFloat || watched == bmpBackground || watched == ImageStretchSlide;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (endsOnClick)
            frmScreenSaver_Destroy();
        return true;
    case QEvent::MouseMove:
        if (isFloat) {
            const auto* move = static_cast<QMouseEvent*>(event);
            MouseMoved(move->position().x(), move->position().y());
        }
        // Movement over the other controls does not count.
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true; // a click ends on release; the movie takes no input at all
    case QEvent::KeyPress:
        if (endsOnClick)
            frmScreenSaver_Destroy();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}
