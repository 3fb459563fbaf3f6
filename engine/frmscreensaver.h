#pragma once

#include "foreground.h"
#include "paintedsurface.h"
#include "partcontext.h"
#include "screensaverconfig.h"
#include "twips.h"

#include <QImage>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class BackgroundPainter;
class DesktopLock;
class frmScreenSaverPassWord;
class InputWatch;
class PictureBox;
class QKeyEvent;
class MonitorCovers;
class SaverWindow;
class SingleInstance;
class SoundPlayer;
class UiService;

// The screen saver's full-screen window. Loading it (Form_Load) runs the whole
// start-up; from then on the background, the foreground and the sound run by
// themselves (each a class of its own, on its own timers, seeing the window
// only as their PartContext), and every ending input goes through
// EndingInput. The window keeps the input, the ending and the other
// monitors' covers; what the parts paint and keep is its PaintedSurface.
class frmScreenSaver : public QWidget, public PartContext {
    Q_OBJECT
public:
    explicit frmScreenSaver(UiService& ui, QWidget* parent = nullptr);
    ~frmScreenSaver() override;

    // Start-up. `arguments` is the command line without the program's path.
    // True when the screen saver is now running; false when the program is to
    // end (second instance, configure mode, no mode, no copyright marker).
    bool Form_Load(const QStringList& arguments);

    // Every ending input comes here: ends the program, or asks for the
    // password (the prompt's answer comes later, by its signal).
    void EndingInput();

    // True once the window has unloaded and the program is to end.
    bool isUnloaded() const { return m_unloaded; }

    // A picture is being decoded (off the window's thread) and not yet shown.
    bool PicturesPending() const;

    // The foreground, from start-up on (null before, or when the program
    // ends at once).
    Foreground* foreground() const { return m_foreground.get(); }

    // What the parts see of the window.
    const ScreenSaverConfig& Choices() const override { return Config; }
    QWidget& Host() override { return *this; }
    QSize ScreenSize() const override { return {ScreenWidthPx, ScreenHeightPx}; }
    QSize ClientSize() const override { return {ClientWidth, ClientHeight}; }
    int SpeedInterval() const override;
    void PaintPicture(const QImage& picture, int x, int y, QSize size = QSize()) override;
    void ShowSurfaceOver(PictureBox* control) override;
    void WatchControl(QWidget* control, ControlInput input) override;
    void SetBackColor(const QColor& color) override;
    QColor DesignBackColor() const override;
    MonitorCovers* Covers() const override { return m_covers; }
    void HideBackgroundPicture() override;

    // The pictures painted on the window so far (the trail, the tiles).
    const QImage& surface() const { return m_surface.Image(); }

signals:
    // The window has unloaded: the program ends.
    void unloaded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The mode decision and the configure mode; true for run mode.
    bool AppScreenSaver_Init(const QStringList& arguments);
    // False when another engine is running already: a second one ends at
    // once, in every mode.
    bool FirstInstance();
    // Run by the builder's Preview (LUMIFRAME_PREVIEW=1), over a store of its own.
    static bool PreviewMode();
    // Covers the screen in the stored colour, before anything is decoded.
    void frmScreenSaver_Init();
    // Starts the foreground once the background is in place.
    void PrepareForeground();
    // The password prompt closed without ending the screen saver (a wrong
    // password, Escape, its time up), or with the password typed right.
    void PromptAnswered();
    void Unload();
    // The keys are no longer the screen saver's (another window took them
    // and kept them): ends as if the user had come back, or, while a
    // password is required, first hands the session to the desktop's lock.
    void InputLost();
    // Covers the other monitors, keeps every window of ours above other
    // programs' (the prompt, while open, at the top) and holds the input.
    void CoverOtherMonitors();
    void HoldDesktop();
    void KeepAbove(QWidget* prompt);
    // A message shown while the screen is covered: above it, with the input.
    void StageDialog(QWidget* dialog, bool shown);

    UiService& m_ui;
    ScreenSaverConfig Config;
    QColor BackColor;
    // The screen's and the client area's size in pixels, in 16-bit fields.
    int16_t ScreenHeightPx = 0;
    int16_t ScreenWidthPx = 0;
    int16_t ClientWidth = 0;
    int16_t ClientHeight = 0;
    // The stored password digest while a password is required; empty once it
    // has been typed, or when none is asked.
    QString m_passwordHold;
    InputWatch* m_input = nullptr; // a child: the pointer and the parts' controls
    // The ending input at work (the whole time the prompt is open).
    bool Closing = false;

    std::unique_ptr<SingleInstance> m_instance;
    BackgroundPainter* m_background = nullptr; // a child
    SoundPlayer* m_sound = nullptr;            // a child
    std::unique_ptr<Foreground> m_foreground;
    PaintedSurface m_surface{this};
    bool m_cursorHidden = false;
    bool m_unloaded = false;
    bool m_holdingDesktop = false; // the input is the screen saver's, once running
    // From the key that asks for the password until the prompt closes; keys
    // typed before the prompt exists wait in m_typedAhead.
    bool m_asking = false;
    frmScreenSaverPassWord* m_prompt = nullptr;
    std::vector<std::unique_ptr<QKeyEvent>> m_typedAhead;
    SaverWindow* m_saver = nullptr;        // a child
    DesktopLock* m_lock = nullptr;         // a child, made when first needed
    // Keys pressed on the window and not yet released: their releases must
    // not reach the window beneath once the screen saver is gone.
    QSet<quint32> m_keysDown;
    bool m_unloadWaitsForKeys = false;
    MonitorCovers* m_covers = nullptr;     // a child: made when the window shows
};
