/*
 * Moves and bounces pictures along one axis at a time, and advances tiles and slides. The
 * functions keep no state: callers pass the current values in and store the result for the next
 * call.
 */
#include "rules.h"

#include "picturelayout.h"

int SpeedIntervalMs(int16_t speed) { return speed >= 100 ? speed : 100 - speed; }

bool PastFarEdge(int position, int extent, int limit) { return position + extent > limit; }

bool PastNearEdge(int position) { return position < 0; }

FloatAxis FloatAxisTick(FloatAxis axis, int extent, int limit, int16_t imageStep)
{
    axis.position = saturate16(axis.position + axis.step);
    // The position is not pulled back; at 95 with extent 20 and limit 100 only the step turns
    // negative, and repeating this while still outside changes nothing.
    if (PastFarEdge(axis.position, extent, limit))
        axis.step = saturate16(-int(imageStep));
    if (PastNearEdge(axis.position))
        axis.step = imageStep;
    return axis;
}

int16_t MovieAxisStep(double position, double extent, double limit, int16_t step)
{
    if (extent + position > limit)
        step = saturate16(-int(step));
    if (position < 0)
        step = saturate16(-int(step));
    return step;
}

TileStep NextTile(int16_t x, int16_t y, int boxWidth, int boxHeight, int clientWidth,
                  int clientHeight)
{
    TileStep next{saturate16(x + boxWidth), y, false};
    // A tile starting exactly at the right edge still counts as on this row.
    if (next.x > clientWidth) {
        next.x = 1;
        next.y = saturate16(y + boxHeight);
    }
    next.done = next.y > clientHeight;
    return next;
}

// Using >= also returns to 1 when the index lies beyond a shorter list.
int NextSlideIndex(int index, int count) { return index >= count ? 1 : index + 1; }
