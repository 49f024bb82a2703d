#pragma once

#include <QEventLoop>
#include <QtGlobal>

#include <functional>

// Animations made of steps meant to last a millisecond or a few each (an opacity, a size), shown
// by the time gone by and at most once a display refresh. A loop that repaints and sleeps a
// millisecond per step pushes hundreds of frames a second that no display shows, and starves the
// rest of the program on a slow machine; paced by the clock the motion keeps its speed and length
// in a frame every 16 ms, and a slow machine shows it in fewer.
namespace steppedanimation {

constexpr int kFrameMs = 16;

// The step due `elapsedMs` into steps of `stepMs` each: `count` once they are all over.
int dueStep(qint64 elapsedMs, int stepMs, int count);

// Shows steps 0 .. count - 1 by the clock, skipping those a frame would not show, and returns
// when the last one has had its time; events of `flags` run between frames. `show` returns false
// to stop at once. Steps of no length are each shown once, as fast as they come.
void play(int count, int stepMs, const std::function<bool(int step)>& show,
          QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

} // namespace steppedanimation
