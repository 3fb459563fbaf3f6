#pragma once

#include <QImage>
#include <QSize>

class QVideoFrame;

// A decoded video frame as a picture to paint, converted on the CPU.
//
// The toolkit's own conversion goes through the graphics stack, which on a
// machine without a GPU (a virtual X server) means a software OpenGL
// renderer at ten times the cost of decoding the movie. Planar YUV 4:2:0
// (what the usual movie decoders give) and packed RGB are converted here;
// any other layout falls back to the toolkit. YUV frames come out at `target`
// size (nearest sampling; the frame's own size when empty); other frames at
// their own size, for the painter to scale.
QImage VideoFrameImage(const QVideoFrame& frame, QSize target = QSize());
