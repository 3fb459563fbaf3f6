#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

class PictureBox;
class PictureJob;
class Timer;
class PartContext;
struct LoadedPicture;

// The background under the foreground: the window's colour, one picture
// centred on the screen over it, or one picture tiled over the window, a
// tile at each tick of TimerTile. Every picture is decoded off the window's
// thread.
class BackgroundPainter : public QObject {
    Q_OBJECT
public:
    explicit BackgroundPainter(PartContext& context);

    // Paints the background the window's choices name; `ready` runs once it
    // is in place: at once for a colour or a centred picture (which shows
    // when decoded), after the last tile for a tiled one.
    void Start(std::function<void()> ready);
    // The window unloads: no more tiles, no more decoding.
    void Stop();
    bool PicturesPending() const;
    // A slide stretched over the screen hides the centred picture.
    void HidePicture();

private:
    void TimerTile_Timer();
    void StartCentred();
    // The window's colour becomes the chosen one.
    void ApplyBackgroundColor();
    void AskForTile();

    PartContext& m_context;
    // The controls carry their design names as object names.
    // The centred picture; for a tiled one it only holds the tile.
    PictureBox* bmpBackground = nullptr;
    Timer* TimerTile = nullptr;
    // The next tile's pixel position (TileX 0: tiling not begun).
    int16_t TileX = 0;
    int16_t TileY = 0;
    PictureJob* m_job = nullptr;
    std::function<void()> m_ready;
    std::shared_ptr<LoadedPicture> m_tilePicture; // null: not ready
    bool m_tileAsked = false;
};
