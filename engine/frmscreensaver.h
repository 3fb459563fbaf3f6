#pragma once

#include "foreground.h"
#include "screensaverconfig.h"
#include "twips.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class BackgroundPainter;
class frmScreenSaverPassWord;
class PictureBox;
class QKeyEvent;
class MonitorCovers;
class SaverWindow;
class SingleInstance;
class SoundPlayer;
class UiService;
class UpdatePacer;

// The screen saver's full-screen window. Loading it (Form_Load) runs the whole
// start-up; from then on the background, the foreground and the sound run by
// themselves (each a class of its own, on its own timers), and the first
// ending input goes through frmScreenSaver_Destroy. The window keeps the
// input, the ending, the other monitors' covers and the surface painted on.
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

    // True once the window has unloaded and the program is to end.
    bool isUnloaded() const { return m_unloaded; }

    // A picture is being decoded (off the window's thread) and not yet shown.
    bool PicturesPending() const;

    // The animation timers' interval for Config.ImageSpeed, in milliseconds.
    int SpeedInterval() const;

    // The parts of the screen saver. The foreground exists from start-up on
    // (null before, or when the program ends at once).
    BackgroundPainter& Background() const { return *m_background; }
    Foreground* foreground() const { return m_foreground.get(); }
    SoundPlayer& Sound() const { return *m_sound; }
    // The covers of the other monitors (null before the window shows).
    MonitorCovers* Covers() const { return m_covers; }

    // How input on a control of a part counts.
    // A move of more than 10 pixels over any of them ends the screen saver.
    enum class ControlInput {
        None,         // no click or key on it ends anything (the movie)
        Clicks,       // a click or key on it ends the screen saver
        ClicksMoves,  // moves measured on the control itself (the floating picture)
    };
    // Makes a part's control pass its input to the input watch as `input` says.
    void WatchControl(QWidget* control, ControlInput input);

    QColor BackColor;
    // The window's colour becomes Config.BackgroundColor.
    void ApplyBackgroundColor();
    // The window's colour in the design (a tiled background's).
    QColor DesignBackColor() const;
    // The window's colour, and the other monitors' covers'.
    void SetBackColor(const QColor& color);

    // Paints a picture on the window's surface at (x, y) pixels, at the given
    // size (the picture's own size when empty). The screen shows it within a
    // display frame.
    void PaintPicture(const QImage& picture, int x, int y, QSize size = QSize());
    const QImage& surface() const { return m_surface; }
    // What is painted on the surface shows over `control` too (a centred
    // background picture, which a floating picture's trail crosses).
    void ShowSurfaceOver(PictureBox* control);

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
    // The password prompt closed without ending the screen saver (a wrong
    // password, Escape, its time up), or with the password typed right.
    void PromptAnswered();
    void resizeSurface();
    // Covers the other monitors, keeps every window of ours above other
    // programs' (the prompt, while open, at the top) and holds the input.
    void CoverOtherMonitors();
    void HoldDesktop();
    void KeepAbove(QWidget* prompt);
    // A message shown while the screen is covered: above it, with the input.
    void StageDialog(QWidget* dialog, bool shown);

    UiService& m_ui;
    std::unique_ptr<SingleInstance> m_instance;
    BackgroundPainter* m_background = nullptr; // a child
    SoundPlayer* m_sound = nullptr;            // a child
    std::unique_ptr<Foreground> m_foreground;
    QImage m_surface;
    bool m_cursorHidden = false;
    bool m_unloaded = false;
    bool m_holdingDesktop = false; // the input is the screen saver's, once running
    // From the key that asks for the password until the prompt closes; keys
    // typed before the prompt exists wait in m_typedAhead.
    bool m_asking = false;
    frmScreenSaverPassWord* m_prompt = nullptr;
    std::vector<std::unique_ptr<QKeyEvent>> m_typedAhead;
    SaverWindow* m_saver = nullptr;        // a child
    MonitorCovers* m_covers = nullptr;     // a child: made when the window shows
    UpdatePacer* m_surfacePacer = nullptr; // a child: made on the first paint
    // The controls the surface is shown over, each repainted at its own pace.
    std::vector<std::pair<QPointer<PictureBox>, UpdatePacer*>> m_under;
};
