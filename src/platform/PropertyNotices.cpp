/*
 * Drops PropertyChangeMask from the events this client receives for an X11 window, and does
 * nothing when built without xcb or XRandR.
 */
#include "platform/PropertyNotices.h"

#include <QGuiApplication>
#include <QWindow>

#if defined(VT_HAVE_XRANDR) && QT_CONFIG(xcb)
// The X header comes last: its macros would break Qt's headers.
#include <X11/Xlib.h>
#endif

namespace platform {

void stopPropertyNotices(QWindow* window) {
#if defined(VT_HAVE_XRANDR) && QT_CONFIG(xcb)
    if (!window || !window->handle() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ::Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window->winId(), &attributes))
        return;
    // XSelectInput replaces this client's whole mask, so the current one is read first; a mask
    // built from nothing would stop the window's other events.
    XSelectInput(display, window->winId(), attributes.your_event_mask & ~PropertyChangeMask);
    XFlush(display);
#else
    Q_UNUSED(window);
#endif
}

} // namespace platform
