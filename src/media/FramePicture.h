#pragma once

#include <QImage>

class QVideoFrame;

// The picture of a decoded video frame, made on the processor.
//
// Why not QVideoFrame::toImage(): on a display without a graphics card it converts through a
// software OpenGL context, which costs half a second or more for the first frame of every thread
// and several threads of its own after that. The formats the decoders hand over (planar and
// packed YUV, 32-bit RGB) are converted here directly; any other goes through toImage().
QImage pictureOfFrame(const QVideoFrame& frame);
