#pragma once

#include <functional>

class QWidget;

// Whether the display shows a window's opacity (a compositing manager runs): where it does not, a
// fade would be a wait with repaints and no visible change.
bool fadesShown();

// Steps a window's opacity (alpha 0..255) from `from` towards `to` by `step`, each step lasting
// `pauseMs` (events keep running), shown by the clock at most once a display refresh
// (widgets/SteppedAnimation.h); the window ends at exactly `to`. Only the opacity changes: the
// window's contents are not drawn again for a step. Where fades are not shown the window takes `to`
// at once, without a step.
void fadeWindow(QWidget* window, int from, int to, int step, int pauseMs);

// Called with the window at every step shown of every fade (none when nothing is set).
void setFadeStepObserver(std::function<void(QWidget*)> observer);
