#pragma once

// The engine's rules of motion and order, apart from any window: the timers'
// speed, the floating picture's and the movie's bounce, the tile advance and
// the slide order. Every value is the engine's 16-bit integer; sums are made
// in 32 bits and held to 16 (see saturate16).

#include <cstdint>

// The animation timers' interval in milliseconds for a stored speed: the
// speed itself from 100 up, else 100 - speed (the builder's 1..99 give
// 99..1 ms; 0, nothing stored, gives 100 ms).
int SpeedIntervalMs(int16_t speed);

// The bounce tests of a picture whose near edge is at `position` and which
// is `extent` long on that axis, in a window `limit` long. The far edge is
// passed only when the picture reaches beyond the window's last pixel; the
// near edge only below 0 (a picture exactly at 0 or exactly touching the
// far side has not yet crossed).
bool PastFarEdge(int position, int extent, int limit);
bool PastNearEdge(int position);

// One axis of the floating picture at a tick: the position moves by the
// step, then the far edge is tested and the near one after it, so the near
// one wins when both hold. The step is set from `imageStep`, never negated.
struct FloatAxis {
    int16_t position = 0;
    int16_t step = 0;
};
FloatAxis FloatAxisTick(FloatAxis axis, int extent, int limit, int16_t imageStep);

// One axis of the movie's bounce: both edges are tested where the movie
// stands (before its move) and each negates the step, so two that hold at
// once cancel out. Positions and sizes in twips.
int16_t MovieAxisStep(double position, double extent, double limit, int16_t step);

// The tile after the one laid at (x, y) by a box of `boxWidth` x `boxHeight`
// (its outer size): on along the row, or to the start of the next row once
// past the right edge; `done` once the next row starts below the window.
struct TileStep {
    int16_t x = 0;
    int16_t y = 0;
    bool done = false;
};
TileStep NextTile(int16_t x, int16_t y, int boxWidth, int boxHeight, int clientWidth,
                  int clientHeight);

// The slide after `index` in a list of `count` (positions 1..count): the
// first after the last, and the first after 0 (nothing shown yet).
int NextSlideIndex(int index, int count);
