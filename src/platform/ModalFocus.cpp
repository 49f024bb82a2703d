/*
 * Keeps one X11 focus-out notice from the toolkit after a modal window is mapped. A native event
 * filter turns map, focus-in and focus-out events into calls on ModalFocusHandOver, which
 * remembers the window being given the keyboard. Order matters: a map arms the decision, and a
 * focus-in or the swallowed focus-out disarms it. In a build without the xcb parts, installing
 * does nothing.
 */
#include "platform/ModalFocus.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>

#if defined(VT_HAVE_XRANDR) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace platform {

void ModalFocusHandOver::mapped(quint32 window, bool topModal) {
    if (topModal)
        m_givingTo = window;
}

bool ModalFocusHandOver::ignoreFocusOut(const Leaving& leaving) {
    // A notice failing one of these tests comes through and leaves m_givingTo set, so a later one
    // can still match. After mapped(7, true), a blocked window 3 losing the keyboard normally to
    // the outside is swallowed once; a second such notice finds 0 and passes.
    if (!m_givingTo || leaving.window == m_givingTo || !leaving.normal || !leaving.elsewhere || !leaving.blocked)
        return false;
    m_givingTo = 0;
    return true;
}

void ModalFocusHandOver::focusIn() {
    m_givingTo = 0;
}

#if defined(VT_HAVE_XRANDR) && QT_CONFIG(xcb)

namespace {

QWindow* madeWindow(quint32 id) {
    const QWindowList windows = QGuiApplication::allWindows();
    // handle() is tested before winId(), because winId() would create the native window of one
    // that has none yet.
    for (QWindow* window : windows)
        if (window->handle() && window->winId() == id)
            return window;
    return nullptr;
}

bool isTopModal(quint32 id) {
    const QWindow* modal = QGuiApplication::modalWindow();
    return modal && modal->handle() && modal->winId() == id;
}

// As the toolkit blocks windows under an application-modal one: all but that window and the ones
// it owns.
bool blockedByModal(quint32 id) {
    QWindow* modal = QGuiApplication::modalWindow();
    QWindow* window = madeWindow(id);
    if (!modal || !window || modal->modality() != Qt::ApplicationModal)
        return false;
    // The walk starts at the window itself and follows parents and transient parents, so the modal
    // window and the dialogs it owns do not count as blocked.
    for (const QWindow* owner = window; owner; owner = owner->parent(QWindow::IncludeTransients))
        if (owner == modal)
            return false;
    return true;
}

class FocusNoticeFilter : public QAbstractNativeEventFilter {
public:
    FocusNoticeFilter() { qGuiApp->installNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit only marks an event sent by another client; masking it off leaves the
        // event's type.
        switch (event->response_type & 0x7f) {
        case XCB_MAP_NOTIFY: {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            // A map notice can also be delivered to a parent watching its children; only the copy
            // a window gets about itself counts.
            if (map->event == map->window)
                m_handOver.mapped(map->window, isTopModal(map->window));
            return false;
        }
        case XCB_FOCUS_IN:
            m_handOver.focusIn();
            return false;
        case XCB_FOCUS_OUT: {
            const auto* out = reinterpret_cast<const xcb_focus_out_event_t*>(event);
            ModalFocusHandOver::Leaving leaving;
            leaving.window = out->event;
            leaving.normal = out->mode == XCB_NOTIFY_MODE_NORMAL;
            leaving.elsewhere =
                out->detail == XCB_NOTIFY_DETAIL_NONLINEAR || out->detail == XCB_NOTIFY_DETAIL_NONLINEAR_VIRTUAL;
            leaving.blocked = blockedByModal(out->event);
            // True ends the event's handling here. The other cases return false, so the toolkit
            // still sees the events that were only observed.
            return m_handOver.ignoreFocusOut(leaving);
        }
        default:
            return false;
        }
    }

private:
    ModalFocusHandOver m_handOver;
};

} // namespace

void installModalFocusHandOver() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // Static, so a second call installs no second filter. Its constructor uses qGuiApp, hence the
    // check above.
    static FocusNoticeFilter filter;
}

#else

void installModalFocusHandOver() {}

#endif

} // namespace platform
