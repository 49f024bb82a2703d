#include "platform/Compositing.h"

#include <QGuiApplication>
#include <QTimer>

#if defined(VT_HAVE_XRANDR) && QT_CONFIG(xcb)
// The X headers come last: their macros would break Qt's headers.
#include <X11/Xlib.h>
#endif

namespace platform {

namespace {

int pinnedAnswer = -1;

bool compositingManagerRunning() {
#if defined(VT_HAVE_XRANDR) && QT_CONFIG(xcb)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ::Display* dpy = x11 ? x11->display() : nullptr;
    if (!dpy)
        return false;
    // A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(dpy));
    const Atom selection = XInternAtom(dpy, name.constData(), False);
    return XGetSelectionOwner(dpy, selection) != 0;
#else
    return false;
#endif
}

bool askDesktop() {
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")))
        return true;
    return platform == QLatin1String("xcb") && compositingManagerRunning();
}

} // namespace

// The question is a round trip to the display, and one window's showing asks it several times
// (its shape, the cover beneath it, its fade): the answer holds until the event loop runs again.
bool windowTranslucency() {
    if (pinnedAnswer >= 0)
        return pinnedAnswer == 1;
    if (!qGuiApp)
        return false;
    static int answer = -1;
    if (answer < 0) {
        answer = askDesktop() ? 1 : 0;
        QTimer::singleShot(0, qGuiApp, [] { answer = -1; });
    }
    return answer == 1;
}

void setWindowTranslucencyForTesting(int answer) {
    pinnedAnswer = answer;
}

} // namespace platform
