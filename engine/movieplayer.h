#pragma once

#include "foreground.h"
#include "media/playstate.h"

#include <QObject>

#include <memory>

#include <cstdint>

class ActiveMovie;
class Timer;

// The movie, bouncing over the screen a step at each tick of TimerMovie or
// centred on it, replayed at the next of its five display sizes each time
// it ends. Its place is worked out in twips, as the design has it; the movie
// control keeps its place in twips exactly, so steps of less than a pixel
// still add up.
class MoviePlayer final : public QObject, public Foreground {
    Q_OBJECT
public:
    explicit MoviePlayer(PartContext& context);
    ~MoviePlayer() override;

    void Start() override;
    // Takes the movie's pipeline down; the window is already off the screen.
    void Stop() override;

private:
    void TimerMovie_Timer();
    void ActiveMovie1_StateChange(PlayState oldState, PlayState newState);
    // Places the movie by Config.ForegroundMovieCentered.
    void PlaceMovie();

    PartContext& m_context;
    // The controls carry their design names as object names.
    std::unique_ptr<ActiveMovie> ActiveMovie1; // on the saver window, this part's own
    Timer* TimerMovie = nullptr;
    // The bounce's steps, twips.
    int16_t MovieStepX = 0;
    int16_t MovieStepY = 0;
};
