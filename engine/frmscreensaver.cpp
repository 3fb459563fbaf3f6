#include "frmscreensaver.h"

#include "activemovie.h"
#include "copyright.h"
#include "display.h"
#include "frmscreensaverpassword.h"
#include "mmcontrol.h"
#include "picturebox.h"
#include "picturefile.h"
#include "picturelayout.h"
#include "settingsstore.h"
#include "singleinstance.h"
#include "system.h"
#include "timer.h"
#include "uiservice.h"
#include "updatepacer.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace {

// Design positions and sizes are in twips; controls are placed in pixels.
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

// Rounds a measure to the design's 16-bit integers.
int16_t toInt16(double value) { return static_cast<int16_t>(std::lround(value)); }

} // namespace

frmScreenSaver::frmScreenSaver(UiService& ui, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_ui(ui)
{
    setWindowTitle(QStringLiteral("Lumifram"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    BackColor = palette().color(QPalette::Button); // the system's 3D face colour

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
    bmpBackground->setAutoRedraw(true);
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

    for (QWidget* control : {static_cast<QWidget*>(bmpFloat), static_cast<QWidget*>(bmpBackground),
                             static_cast<QWidget*>(ImageStretchSlide),
                             static_cast<QWidget*>(ActiveMovie1)}) {
        control->setFocusPolicy(Qt::NoFocus); // keys always reach the window (key preview)
        control->setMouseTracking(true);
        control->installEventFilter(this);
    }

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
        const QString location = ReadSetting(QStringLiteral("Installation"), QStringLiteral("Location"));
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
    // Without a window manager full screen alone leaves a small window: take the
    // screen's geometry first.
    setGeometry(primaryScreenGeometry());
    // Made topmost before it is first shown: changing the flag later re-creates
    // the native window, which costs a whole extra map and paint at start-up.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    showFullScreen();
    activateWindow();
    setFocus();
}

bool frmScreenSaver::Form_Load(const QStringList& arguments)
{
    if (!AppScreenSaver_Init(arguments))
        return false;

    LoadScreenSaverConfig(Config, Tag, m_ui);

    bmpBackground->setAutoSize(true);
    KeyPreview = true;

    const QRect screenRect = primaryScreenGeometry();
    ScreenHeightPx = toInt16(screenRect.height());
    ScreenWidthPx = toInt16(screenRect.width());

    if (ReadSetting(QStringLiteral("Copyright"), QStringLiteral("Copyright")) !=
        QLatin1String(kCopyrightMarker)) {
        m_ui.MsgBox(QStringLiteral("You have not given the Screen Saver anything to do!"),
                    QStringLiteral("Error"), this);
        return false;
    }

    StartBackground();

    if (Config.Sound == QLatin1String("True"))
        StartSound();

    SetWindowPosTopmost(this);

    ShowCursor(false);
    m_cursorHidden = true;

    ScaleMode = twips::ScaleMode::Pixels;

    ClientWidth = toInt16(width());
    ClientHeight = toInt16(height());
    return true;
}

void frmScreenSaver::StartBackground()
{
    if (Config.Background != QLatin1String("Image")) {
        ApplyBackgroundColor();
        PrepareForeground();
    } else if (Config.BackgroundImage != QLatin1String("Centered")) {
        AutoRedraw = true;
        TimerTile->setEnabled(true);
        TimerTile->setInterval(10);
    } else {
        ApplyBackgroundColor();
        bmpBackground->show();
        // Of a picture larger than the screen only the middle shows (and is
        // decoded); the margin covers the halves the centring rounds.
        PictureRequest request;
        request.visibleSize = QSize(ScreenWidthPx + 4, ScreenHeightPx + 4);
        request.centred = true;
        if (!ShowFileInPictureBox(Config.BackgroundImageFileName, bmpBackground, request) &&
            HasPictureExtension(Config.BackgroundImageFileName))
            bmpBackground->hide(); // a picture's name but no picture: the colour alone
        // Centred on the whole screen, not the client area; a picture larger
        // than the screen is cut equally on both sides.
        bmpBackground->move(CentredPosition(bmpBackground->size(), ScreenWidthPx, ScreenHeightPx));
        PrepareForeground();
    }
}

void frmScreenSaver::ApplyBackgroundColor()
{
    // A stored colour value is red + 256 * green + 65536 * blue.
    const int32_t value = Config.BackgroundColor;
    BackColor = QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    update();
}

int frmScreenSaver::SpeedInterval() const
{
    return Config.ImageSpeed >= 100 ? Config.ImageSpeed : 100 - Config.ImageSpeed;
}

void frmScreenSaver::PrepareForeground()
{
    if (Config.Foreground == QLatin1String("Image"))
        PrepareFloatingImage();
    else if (Config.Foreground == QLatin1String("Slideshow"))
        PrepareSlideshow();
    else if (Config.Foreground == QLatin1String("Movie"))
        PrepareMovie();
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

    if (Config.Password != QLatin1String("True") || Tag.isEmpty()) {
        Unload();
        return;
    }

    {
        frmScreenSaverPassWord prompt(Tag, this);
        prompt.exec();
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
