#pragma once

// The arithmetic of the engine's pictures, apart from any window: where a
// stretched slide goes, the slide interval, and the 16-bit positions.

#include <QRect>
#include <QSize>

#include <cstdint>
#include <limits>

// Positions, steps and counters are 16-bit. A sum that leaves the range
// stays at its edge instead of wrapping round (or stopping the engine): a
// picture pushed that far is off the screen either way.
int16_t saturate16(int value);

// The stretched slide's place for a picture of `picture` size, all in pixels:
// as wide as the screen for a landscape picture (height < width), as tall as
// the screen otherwise, proportions kept and centred on the other axis. The
// other side is worked out in twips from the screen's width or height,
// rounded to a whole twip, then to whole pixels (ties to even, like every
// rounding of the design).
QRect StretchedSlideRect(const QSize& picture, int screenWidthPx, int screenHeightPx,
                         double twipsPerPixel);

// A slide shown whole: as large as it fits on the screen, proportions kept,
// centred; the rest of the screen stays the background colour. Pixels. A
// small picture grows to at most `mostScale` screen pixels a picture pixel
// (a thumbnail stretched over the whole screen is a blur).
QRect WholeSlideRect(const QSize& picture, int screenWidthPx, int screenHeightPx,
                     double mostScale = std::numeric_limits<double>::infinity());

// How much a whole slide may grow: twice its own pixels, on the screen's
// device pixels (`devicePixelRatio` of them a pixel on a scaled desktop).
inline double WholeSlideMostScale(double devicePixelRatio) { return 2.0 / devicePixelRatio; }

// The top-left corner that centres a box of `box` size in a client area;
// halves round to even.
QPoint CentredPosition(const QSize& box, int clientWidth, int clientHeight);

// The slide timer's interval, seconds x 1000 ms, in 32 bits: the stored value
// goes up to three digits, far past the 32 seconds a 16-bit product holds. A
// negative value gives 0, which leaves the timer idle.
int SlideIntervalMs(int16_t seconds);

// A slide's slow drift and zoom over its time on the screen: at one end the
// whole picture, at the other a part of it `zoom` times smaller about
// `focus` (fractions of the picture's width and height, 0 to 1), so that
// no frame shows past the picture's edge.
struct PanZoom {
    double zoom = 1.1; // at most about a tenth
    double focusX = 0.5, focusY = 0.5;
    bool zoomIn = true; // whole first, the part last
};

// How much larger a drifting slide is decoded than its place: its closest
// frame is then drawn at its own pixels.
inline constexpr double kPanZoomMost = 1.1;

// The part of a picture of `picture` size shown `progress` (0 to 1) of the
// way through its time, in the picture's pixels: the rectangle moves evenly
// from one end to the other.
QRectF PanZoomSource(const QSizeF& picture, const PanZoom& motion, double progress);

// A motion for slide number `slide` from the random number `random` (any
// 32 bits): a focus anywhere on the picture, zooming in and out by turns.
PanZoom PanZoomFor(int slide, quint32 random);
