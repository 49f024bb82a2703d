/*
 * Filters a window's events, refuses close requests from outside and queues the window's own way
 * out instead.
 */
#include "widgets/CloseRequest.h"

#include <QCloseEvent>
#include <QWidget>

namespace {

class CloseRequestRoute final : public QObject {
public:
    CloseRequestRoute(QWidget* window, std::function<void()> wayOut) : QObject(window), m_wayOut(std::move(wayOut)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The platform's requests come spontaneous; close() in code does not.
        if (watched != parent() || event->type() != QEvent::Close || !event->spontaneous())
            return false;
        // Ignoring the event keeps the window open; returning true below keeps it from the
        // window's own handler.
        event->ignore();
        if (!m_pending) {
            m_pending = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Cleared before the call, so a request made while wayOut runs is queued anew.
                    m_pending = false;
                    m_wayOut();
                },
                Qt::QueuedConnection);
        }
        return true;
    }

private:
    std::function<void()> m_wayOut;
    bool m_pending = false;
};

} // namespace

void routeCloseRequests(QWidget* window, std::function<void()> wayOut) {
    // The window owns the route as its parent.
    new CloseRequestRoute(window, std::move(wayOut));
}
