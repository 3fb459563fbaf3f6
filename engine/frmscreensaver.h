#pragma once

#include "screensaverconfig.h"
#include "twips.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <memory>

class ActiveMovie;
class ImageBox;
class MMControl;
class MonitorCovers;
class PictureBox;
class SaverWindow;
class PictureJob;
struct LoadedPicture;
struct SlideAhead;
class SingleInstance;
class Timer;
class UiService;
class FramePacer;
class UpdatePacer;

// The screen saver's full-screen window. Loading it (Form_Load) runs the whole
// start-up; from then on timers animate the chosen foreground and the first
// ending input goes through frmScreenSaver_Destroy.
class frmScreenSaver : public QWidget {
    Q_OBJECT
public:
    explicit frmScreenSaver(UiService& ui, QWidget* parent = nullptr);
    ~frmScreenSaver() override;

    // Start-up. `arguments` is the command line without the program's path.
    // True when the screen saver is now running; false when the program is to
    // end (second instance, configure mode, no mode, no copyright marker).
    bool Form_Load(const QStringList& arguments);

    // The mode decision and the configure mode; true for run mode.
    bool AppScreenSaver_Init(const QStringList& arguments);
    // False when another instance is running and singleInstance is 1.
    bool MyApp_Init(int16_t singleInstance);
    void frmScreenSaver_Init();

    // Every ending input comes here: ends the program, or asks for the password.
    void frmScreenSaver_Destroy();
    // The movement test for a pointer position in pixels.
    void MouseMoved(double x, double y);

    // Starts the foreground once the background is in place.
    void PrepareForeground();

    // Timer and control handlers.
    void TimerTile_Timer();
    void TimerBounce_Timer();
    void TimerSlides_Timer();
    void TimerMovie_Timer();
    void ActiveMovie1_StateChange(int oldState, int newState);
    void MMControl1_Done(int notifyCode);

    // The sound start of start-up.
    void StartSound();

    // True once the window has unloaded and the program is to end.
    bool isUnloaded() const { return m_unloaded; }

    // A picture is being decoded (off the window's thread) and not yet shown.
    bool PicturesPending() const;

    // The animation timers' interval for Config.ImageSpeed, in milliseconds.
    int SpeedInterval() const;

    QColor BackColor;

    // Paints a picture on the window's surface at (x, y) pixels, at the given
    // size (the picture's own size when empty). The screen shows it within a
    // display frame.
    void PaintPicture(const QImage& picture, int x, int y, QSize size = QSize());
    const QImage& surface() const { return m_surface; }

    // The window's controls.
    ActiveMovie* ActiveMovie1 = nullptr;
    MMControl* MMControl1 = nullptr;
    Timer* TimerMovie = nullptr;
    PictureBox* bmpFloat = nullptr;
    PictureBox* bmpBackground = nullptr;
    Timer* TimerSlides = nullptr;
    Timer* TimerTile = nullptr;
    Timer* TimerBounce = nullptr;
    ImageBox* ImageStretchSlide = nullptr;

    ScreenSaverConfig Config;
    // The screen's and the client area's size in pixels, in 16-bit fields.
    int16_t ScreenHeightPx = 0;
    int16_t ScreenWidthPx = 0;
    int16_t ClientWidth = 0;
    int16_t ClientHeight = 0;
    // The password hold: the stored digest while a password is required;
    // empty once it has been typed, or when none is asked.
    QString Tag;

    // Input watch: the mouse anchor in pixels (both 0: none taken yet).
    int16_t MouseX = 0;
    int16_t MouseY = 0;
    bool Closing = false;

    // Tiled background: the next tile's pixel position (TileX 0: not begun).
    int16_t TileX = 0;
    int16_t TileY = 0;

    // Floating image, pixels.
    int16_t FloatX = 0;
    int16_t FloatY = 0;
    int16_t FloatStepX = 0;
    int16_t FloatStepY = 0;
    bool FloatLoaded = false;

    // Slide show: names at positions 1..SlideCount (index 0 unused).
    QStringList SlideFiles;
    int16_t SlideCount = 0;
    int16_t SlideIndex = 0;

    // Bouncing movie, twips.
    int16_t MovieStepX = 0;
    int16_t MovieStepY = 0;

    // The sound file, kept for every repeat.
    QString SoundFile;

signals:
    // The window has unloaded: the program ends.
    void unloaded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Unload();
    void resizeSurface();
    void StartBackground();
    // The window's colour becomes Config.BackgroundColor.
    void ApplyBackgroundColor();
    // The window's colour in the design (a tiled background's).
    QColor DesignBackColor() const;
    // The window's colour, and the other monitors' covers'.
    void SetBackColor(const QColor& color);
    // Foreground branches of PrepareForeground.
    void PrepareFloatingImage();
    void PrepareSlideshow();
    void PrepareMovie();
    // Places the movie control by Config.ForegroundMovieCentered.
    void PlaceMovie();
    // Loads the floating picture into bmpFloat, from its file the first time
    // only: a step of 0 starts every tick over, and must not read it again.
    void LoadFloatingPicture();
    // Covers the other monitors, keeps every window of ours above other
    // programs' (the prompt, while open, at the top) and holds the input.
    void CoverOtherMonitors();
    void HoldDesktop();
    void KeepAbove(QWidget* prompt);
    // The slide show's next slide, decoded ahead while the one before shows.
    void PrepareNextSlide();
    void PrepareSlideAfter(int16_t from);
    void ShowPreparedSlide();

    // Every picture is decoded off the window's thread; a tick only ever
    // shows a picture that is ready.
    PictureJob* m_backgroundJob = nullptr;
    PictureJob* m_floatJob = nullptr;
    PictureJob* m_slideJob = nullptr;
    std::shared_ptr<LoadedPicture> m_tilePicture;  // null: not ready
    bool m_tileAsked = false;
    std::shared_ptr<LoadedPicture> m_floatPicture; // null: not ready
    std::shared_ptr<SlideAhead> m_slideAhead;      // the next slide, ready
    std::shared_ptr<SlideAhead> m_slideShown;      // the slide on the screen
    bool m_slideOwed = false; // a tick came before its slide was ready
    int m_slideTicks = 0;         // ticks of TimerSlides so far
    int m_slideJobTick = 0;       // the tick by which the slide job has had its interval
    bool m_inSlideTick = false;   // TimerSlides_Timer is running
    bool m_slideListing = false;  // the slide job also lists the folder
    int m_slidesPassedOver = 0;   // slides not ready at their tick, in a row
    std::shared_ptr<std::atomic<int>> m_slideTrying; // the index being decoded

    UiService& m_ui;
    std::unique_ptr<SingleInstance> m_instance;
    QImage m_surface;
    bool m_cursorHidden = false;
    bool m_unloaded = false;
    bool m_floatPictureRead = false;
    SaverWindow* m_saver = nullptr;        // a child
    MonitorCovers* m_covers = nullptr;     // a child: made when the window shows
    UpdatePacer* m_surfacePacer = nullptr; // a child: made on the first paint
    FramePacer* m_floatPacer = nullptr;    // a child: made on the first move
};
