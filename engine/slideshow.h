#pragma once

#include "foreground.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <memory>

class ImageBox;
class PictureBox;
class PictureJob;
class Timer;
struct SlideAhead;

// The pictures of one folder, one after another at each tick of
// TimerSlides, in name order: at their own size centred on the window
// (in bmpFloat), or stretched to the screen (ImageStretchSlide). The folder
// is listed and every slide decoded off the window's thread, the next one
// while the one before shows, so that a tick only puts a ready picture on
// the screen.
class SlideShow final : public QObject, public Foreground {
    Q_OBJECT
public:
    explicit SlideShow(frmScreenSaver& window);
    ~SlideShow() override;

    void Start() override;
    // A slide at its own size hides while the password prompt is open.
    void Pause() override;
    void Resume() override;
    void Stop() override;
    bool PicturesPending() const override;

    void TimerSlides_Timer();

    PictureBox* bmpFloat = nullptr;
    ImageBox* ImageStretchSlide = nullptr;
    Timer* TimerSlides = nullptr;
    // Names at positions 1..SlideCount (index 0 unused).
    QStringList SlideFiles;
    int16_t SlideCount = 0;
    int16_t SlideIndex = 0;

private:
    void PrepareNextSlide();
    void PrepareSlideAfter(int16_t from);
    void ShowPreparedSlide();

    frmScreenSaver& m_window;
    PictureJob* m_job = nullptr;
    std::shared_ptr<SlideAhead> m_ahead; // the next slide, ready
    std::shared_ptr<SlideAhead> m_shown; // the slide on the screen
    bool m_owed = false;             // a tick came before its slide was ready
    int m_ticks = 0;                 // ticks of TimerSlides so far
    int m_jobTick = 0;               // the tick by which the job has had its interval
    bool m_inTick = false;           // TimerSlides_Timer is running
    bool m_listing = false;          // the job also lists the folder
    int m_passedOver = 0;            // slides not ready at their tick, in a row
    std::shared_ptr<std::atomic<int>> m_trying; // the index being decoded
    bool m_shownBeforePause = false;
};
