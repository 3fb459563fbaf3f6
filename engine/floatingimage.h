#pragma once

#include "foreground.h"

#include <QObject>

#include <cstdint>
#include <memory>

class FramePacer;
class PictureBox;
class PictureJob;
class Timer;
struct LoadedPicture;

// One picture floating diagonally over the screen and bouncing off its
// edges, a step at each tick of TimerBounce; with the vapor trail, every
// position leaves a copy painted on the window's surface. Positions are
// pixels, held in 16 bits.
class FloatingImage final : public QObject, public Foreground {
    Q_OBJECT
public:
    explicit FloatingImage(PartContext& context);
    ~FloatingImage() override;

    void Start() override;
    // Around the password prompt: the motion stops and the picture hides.
    void Pause() override;
    void Resume() override;
    void Stop() override;
    bool PicturesPending() const override;

private:
    void TimerBounce_Timer();
    // Loads the picture into bmpFloat, from its decode the first time only:
    // a step of 0 starts every tick over, and must not read it again.
    void LoadFloatingPicture();

    PartContext& m_context;
    // The controls carry their design names as object names.
    PictureBox* bmpFloat = nullptr;
    Timer* TimerBounce = nullptr;
    int16_t FloatX = 0;
    int16_t FloatY = 0;
    int16_t FloatStepX = 0;
    int16_t FloatStepY = 0;
    bool FloatLoaded = false;
    PictureJob* m_job = nullptr;
    std::shared_ptr<LoadedPicture> m_picture; // null: not ready
    bool m_pictureRead = false;
    bool m_shownBeforePause = false;
    FramePacer* m_pacer = nullptr; // made on the first move
};
