#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

class MonitorCovers;
class PictureBox;
class QWidget;
struct ScreenSaverConfig;

// What a part of the running screen saver (the background, a foreground, the
// sound) sees of the window it runs on, and all it may do there. The saver
// window is its one implementation; nothing else of the window is a part's.
class PartContext
{
public:
    // How input on a part's control counts. A move of more than 10 pixels
    // over any of them ends the screen saver.
    enum class ControlInput {
        None,        // no click or key on it ends anything (the movie)
        Clicks,      // a click or key on it ends the screen saver
        ClicksMoves, // moves measured on the control itself (the floating picture)
    };

    // The choices as loaded, files found missing already replaced.
    virtual const ScreenSaverConfig& Choices() const = 0;
    // The widget a part makes its controls on: the saver window.
    virtual QWidget& Host() = 0;
    // The primary screen's size and the window's client area, in pixels, as
    // measured during start-up (the client area is empty until then).
    virtual QSize ScreenSize() const = 0;
    virtual QSize ClientSize() const = 0;
    // The animation timers' interval for the chosen speed, in milliseconds.
    virtual int SpeedInterval() const = 0;

    // Paints a picture on the window's surface at (x, y) pixels, at the given
    // size (the picture's own size when empty); the screen shows it within a
    // display frame.
    virtual void PaintPicture(const QImage& picture, int x, int y, QSize size = QSize()) = 0;
    // What is painted on the surface shows over `control` too.
    virtual void ShowSurfaceOver(PictureBox* control) = 0;
    // Makes a part's control pass its input to the input watch as `input` says.
    virtual void WatchControl(QWidget* control, ControlInput input) = 0;

    // The window's colour, and the other monitors' covers'.
    virtual void SetBackColor(const QColor& color) = 0;
    // The window's colour in the design (a tiled background's).
    virtual QColor DesignBackColor() const = 0;
    // The covers of the other monitors (null before the window shows).
    virtual MonitorCovers* Covers() const = 0;
    // A slide stretched over the screen hides the centred background picture.
    virtual void HideBackgroundPicture() = 0;

protected:
    ~PartContext() = default;
};
