#pragma once

#include "foreground.h"
#include "pictures/picture.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

class FramePacer;
class PictureBox;
class PictureJob;
class Timer;

// The floating picture for a screen of `screen` window pixels, `ratio`
// screen pixels each: at its own size in screen pixels where it fits the
// screen (decoded only as far as `request` sees), else scaled down, whole,
// to a third of the screen's smaller side.
LoadedPicture LoadFloatingImage(const QString& file, PictureRequest request, const QSize& screen, double ratio,
                                const std::atomic_bool& cancelled);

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
    std::unique_ptr<PictureBox> bmpFloat; // on the saver window, this part's own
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
