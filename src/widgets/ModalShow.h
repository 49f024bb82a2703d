#pragma once

class QWidget;

// Shows a window application-modal and returns once it is hidden, closed or destroyed; events
// keep running meanwhile.
void showModal(QWidget* window);
