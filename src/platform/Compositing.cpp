#include "platform/Compositing.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <cstdint>

#if defined(VT_HAVE_XRANDR) && QT_CONFIG(xcb)
// The X headers come last: their macros would break Qt's headers.
#include <X11/Xlib.h>
#if defined(VT_HAVE_XFIXES)
#include <X11/extensions/Xfixes.h>
#endif
#endif

namespace platform {

namespace {

int pinnedAnswer = -1;

#if defined(VT_HAVE_XRANDR) && QT_CONFIG(xcb)

// A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs.
Atom managerSelection(::Display* dpy) {
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(dpy));
    return XInternAtom(dpy, name.constData(), False);
}

#if defined(VT_HAVE_XFIXES)

// Keeps the answer: the display tells whenever the manager's selection changes hands, and only
// then is the question asked again. The question is a round trip, and it is wanted while a
// window shows, when the display is busy drawing and the answer would wait for that drawing.
class ManagerWatch : public QObject, public QAbstractNativeEventFilter {
public:
    // The application's watch, made at first use; none where the display has no XFixes.
    static ManagerWatch* of(::Display* dpy) {
        static QPointer<ManagerWatch> watch;
        static QPointer<QGuiApplication> watchedApplication;
        if (watchedApplication != qGuiApp) {
            watchedApplication = qGuiApp;
            int eventBase = 0;
            int errorBase = 0;
            watch = XFixesQueryExtension(dpy, &eventBase, &errorBase) ? new ManagerWatch(dpy, eventBase) : nullptr;
        }
        return watch;
    }

    bool running() {
        if (m_running < 0)
            m_running = XGetSelectionOwner(m_display, m_selection) != None ? 1 : 0;
        return m_running == 1;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        // The event as the protocol lays it out (XFixesSelectionNotify).
        struct SelectionNotice {
            std::uint8_t type;
            std::uint8_t subtype;
            std::uint16_t sequence;
            std::uint32_t window;
            std::uint32_t owner;
            std::uint32_t selection;
        };
        const auto* event = static_cast<const SelectionNotice*>(message);
        if ((event->type & 0x7f) == m_notifyType && event->selection == m_selection)
            m_running = -1;
        return false;
    }

private:
    ManagerWatch(::Display* dpy, int eventBase)
        : QObject(qGuiApp), m_display(dpy), m_selection(managerSelection(dpy)),
          m_notifyType(eventBase + XFixesSelectionNotify) {
        // Told before the first question, so that no change is missed between the two.
        XFixesSelectSelectionInput(dpy, DefaultRootWindow(dpy), m_selection,
                                   XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                       XFixesSelectionClientCloseNotifyMask);
        qGuiApp->installNativeEventFilter(this);
    }

    ::Display* m_display;
    Atom m_selection;
    int m_notifyType;
    int m_running = -1;
};

#endif

// Without the display's notice the answer holds until the event loop runs again: one window's
// showing asks it several times (its shape, the cover beneath it, its fade).
bool askedThisPass(::Display* dpy) {
    static int answer = -1;
    if (answer < 0) {
        answer = XGetSelectionOwner(dpy, managerSelection(dpy)) != None ? 1 : 0;
        QTimer::singleShot(0, qGuiApp, [] { answer = -1; });
    }
    return answer == 1;
}

bool compositingManagerRunning() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ::Display* dpy = x11 ? x11->display() : nullptr;
    if (!dpy)
        return false;
#if defined(VT_HAVE_XFIXES)
    if (ManagerWatch* watch = ManagerWatch::of(dpy))
        return watch->running();
#endif
    return askedThisPass(dpy);
}

#else

bool compositingManagerRunning() {
    return false;
}

#endif

} // namespace

bool windowTranslucency() {
    if (pinnedAnswer >= 0)
        return pinnedAnswer == 1;
    if (!qGuiApp)
        return false;
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")))
        return true;
    return platform == QLatin1String("xcb") && compositingManagerRunning();
}

void setWindowTranslucencyForTesting(int answer) {
    pinnedAnswer = answer;
}

} // namespace platform
