#pragma once

#include <functional>

class QWidget;

// The window manager's close button, Alt+F4 or a desktop's "close" reach a window as a close
// request from outside the program. A window that routes them answers such a request as its own
// way out does (an exam sheet's summary and closing rule, the quiz form's question, the lessons'
// "Menu"), so the desktop never takes a student past a rule of the program nor leaves him without
// the way back his window gives. The window's own closing, in code, passes as before.
//
// `wayOut` runs once the request has been answered, from the event loop: a window cannot close
// while it is still being asked to. Requests that come while it waits to run are one request.
void routeCloseRequests(QWidget* window, std::function<void()> wayOut);
