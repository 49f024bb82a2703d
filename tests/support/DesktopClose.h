#pragma once

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <QWindow>

// A close request as the window manager sends one (its close button, Alt+F4, a taskbar's "close"):
// to the window's platform window, which asks the widget as a request from outside the program
// and closes it when the widget accepts. A window that a modal window blocks never gets one.
// Returns whether the window accepted.
inline bool closeFromDesktop(QWidget* window) {
    QWindow* handle = window->windowHandle();
    const QWidget* modal = QApplication::activeModalWidget();
    if (!handle || !window->isVisible() || (modal && modal != window))
        return false;
    QCloseEvent request;
    QCoreApplication::sendEvent(handle, &request);
    return request.isAccepted();
}
