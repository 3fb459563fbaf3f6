#pragma once

#include "foreground.h"
#include "job.h"
#include "ownedcontrol.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

class ImageBox;
class PictureBox;
class SlideFade;
class SlideLibrary;
class SlideStage;
class Timer;

// The pictures of one folder (and, when chosen, of every folder below it),
// one after another at each tick of TimerSlides: at their own size centred
// (in bmpFloat), or stretched to the screen (ImageStretchSlide); in name
// order or shuffled; switching at once or fading; on the primary monitor, or
// on every monitor, each with its own order. The folder is listed and every
// slide decoded off the window's thread, the next one while the one before
// shows, so that a tick only puts a ready picture on the screen.
class SlideShow final : public QObject, public Foreground {
    Q_OBJECT
public:
    explicit SlideShow(PartContext& context);
    ~SlideShow() override;

    void Start() override;
    // A slide at its own size hides while the password prompt is open.
    void Pause() override;
    void Resume() override;
    void Stop() override;
    bool PicturesPending() const override;

    // Pictures listed so far.
    int SlideCount() const { return m_slideCount; }
    // The position of the slide the primary monitor shows, 0 before the first.
    int SlideIndex() const { return m_slideIndex; }
    // The name at a position of the list (1..SlideCount), within the folder.
    QString SlideFile(int position) const;
    // The primary monitor's fade.
    SlideFade* Fade() const;
    // The primary monitor's stage.
    SlideStage* Primary() const { return m_primary.get(); }
    // The monitors showing slides besides the primary one.
    int OtherMonitors() const { return int(m_others.size()); }

private:
    void TimerSlides_Timer();
    void ListGrew();
    void FollowMonitors();

    PartContext& m_context;
    // The controls carry their design names as object names.
    // On the saver window, this part's own.
    std::unique_ptr<PictureBox> bmpFloat;
    std::unique_ptr<ImageBox> ImageStretchSlide;
    Timer* TimerSlides = nullptr;
    int m_slideCount = 0;
    int m_slideIndex = 0;
    std::shared_ptr<SlideLibrary> m_library;
    std::unique_ptr<SlideStage> m_primary;
    // A monitor's cover showing slides: its boxes, and the stage on them
    // (which goes first).
    struct CoverStage {
        OwnedControl<PictureBox> box;
        OwnedControl<ImageBox> stretched;
        std::unique_ptr<SlideStage> stage;
    };
    std::vector<std::unique_ptr<CoverStage>> m_others;
    bool m_started = false;
    bool m_listComplete = false;
    bool m_shownBeforePause = false;
    // The listing's news is waiting for the window's thread.
    std::shared_ptr<std::atomic<bool>> m_newsPosted;
    JobInbox m_inbox; // the list's news, while the show lives
};
