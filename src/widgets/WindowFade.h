#pragma once

class QWidget;

// Steps a window's opacity (alpha 0..255) from `from` towards `to` by `step`, repainting after
// each step and pausing `pauseMs` (events keep running); the window ends at exactly `to`.
void fadeWindow(QWidget* window, int from, int to, int step, int pauseMs);
