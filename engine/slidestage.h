#pragma once

#include "ownedcontrol.h"
#include "picturelayout.h"
#include "slideoverlay.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>

class ImageBox;
class PartContext;
class PictureBox;
class PictureJob;
class SlideFade;
struct SlideLayer;
class SlideLibrary;
class Timer;
struct SharedOrder;
struct SlideAhead;
struct SlideView;

// One monitor's slide show: its own order, its next slide decoded ahead, and
// its own fade, on a surface (the saver window, or a monitor's cover) with a
// box for a slide at its own size and one for a stretched slide.
class SlideStage : public QObject
{
public:
    SlideStage(PartContext& context, std::shared_ptr<SlideLibrary> library, QWidget* surface,
               PictureBox* box, ImageBox* stretched, int startAfter, QObject* parent);
    ~SlideStage() override;

    QWidget* Surface() const { return m_surface; }
    SlideFade* Fade() const { return m_fade; }
    // Told the position of every slide put on the screen.
    std::function<void(int)> shown;
    bool Busy() const;

    // The list grew, or is complete.
    void ListGrew();

    void Tick();

    void Stop();

    void Pause();

    // Takes the next position in this monitor's order and decodes it.
    void Advance();

    // The shown slide's drift and zoom, when chosen.
    const PanZoom& Motion() const { return m_drift.motion; }
    // Shows the slide `progress` (0 to 1) of the way through its drift.
    void DriftTo(double progress);

private:
    SlideView View() const;

    QSize ClientSize() const;
    // The monitor's part of the surface, where the caption and the clock go.
    QRect MonitorRect() const;

    void Prepare(int position);

    void Prepared(SlideAhead slide);

    void ShowPrepared();

    // Where a slide lies on the surface.
    QRect PlaceOf(const SlideAhead& slide) const;

    void Place(const SlideAhead& slide, const SlideAhead* before);
    // The slide's control, once a fade that drew it is over.
    void ShowSlideControl();

    // A slide that drifts and zooms: its motion, since it began to show.
    struct Drift {
        bool on = false;
        PanZoom motion;
        QSizeF picture;
        QElapsedTimer since;
    };
    bool Drifting() const;
    SlideLayer LayerOf(const SlideAhead& slide, const Drift& drift) const;
    double DriftProgress(const Drift& drift) const;
    static QRectF DriftSource(const Drift& drift, double progress);
    void TimerDrift_Timer();
    // The next frame of the shown slide's drift, and of the one leaving.
    void DriftFrame();

    // The clock's time and place, once a second.
    void TickClock();
    static constexpr int kClockTickMs = 1000;

    // How long the window's thread waits for a shown slide's file to answer.
    static constexpr int kChangeCheckMs = 50;

    PartContext& m_context;
    std::shared_ptr<SlideLibrary> m_libraryShared; // its decoding threads hold it too
    SlideLibrary& m_library;
    QPointer<QWidget> m_surface;
    QPointer<PictureBox> m_box;
    QPointer<ImageBox> m_stretched;
    // The stage's own controls on its surface.
    OwnedControl<SlideFade> m_fade;
    OwnedControl<ImageBox> m_fill;        // beside a whole slide, when chosen
    OwnedControl<SlideOverlay> m_caption; // when and where, when chosen
    OwnedControl<SlideOverlay> m_clock;   // when chosen
    Timer* m_clockTimer = nullptr;
    Timer* m_driftTimer = nullptr; // when slides drift
    Drift m_drift;                 // the slide shown
    Drift m_leaving;               // the one fading out
    int m_drifts = 0;              // slides that drifted so far
    // The last caption's corner: the first goes bottom left.
    SlideOverlay::Corner m_captionCorner = SlideOverlay::TopLeft;
    SlideOverlay::Corner m_clockCorner = SlideOverlay::TopRight;
    qint64 m_clockMinute = -1;
    std::shared_ptr<SharedOrder> m_order;
    PictureJob* m_job = nullptr;
    std::shared_ptr<SlideAhead> m_ahead; // the next slide, ready
    std::shared_ptr<SlideAhead> m_shown; // the slide on the screen
    int m_index = 0;                     // the position shown last
    bool m_waiting = true;               // every picture known has had its turn: the list must grow
    bool m_stopped = false;              // the window unloads
    bool m_owed = false;                 // a tick came before its slide was ready
    int m_ticks = 0;                     // ticks so far
    int m_jobTick = 0;                   // the tick by which the job has had its interval
    bool m_inTick = false;               // Tick is running
    int m_passedOver = 0;                // slides not ready at their tick, in a row
    int m_misses = 0;                    // files in a row that were no picture
};
