#pragma once

class QWidget;

// Shows a window application-modal and returns once it is hidden, closed or destroyed; events
// keep running meanwhile. It also returns as soon as the program leaves its event loops
// (QCoreApplication::exit), so that a program asked to end never waits on a modal window.
void showModal(QWidget* window);
