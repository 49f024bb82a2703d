#pragma once

#include <functional>

class QWidget;

// Steps a window's opacity (alpha 0..255) from `from` towards `to` by `step`, pausing `pauseMs`
// between steps (events keep running); the window ends at exactly `to`. Only the opacity changes:
// the window's contents are not drawn again for a step.
void fadeWindow(QWidget* window, int from, int to, int step, int pauseMs);

// Called with the window at every step of every fade (none when nothing is set).
void setFadeStepObserver(std::function<void(QWidget*)> observer);
