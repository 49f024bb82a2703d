/*
 * Watches a widget's mouse events through an event filter: a left press stores its position, and
 * the matching release is measured against it. The filter is a child of its target, so it goes
 * when the target does.
 */
#include "widgets/RightSwipe.h"

#include <QMouseEvent>
#include <QWidget>

#include <cstdlib>
#include <utility>

bool IsRightSwipe(QPoint from, QPoint to) {
    const int dx = to.x() - from.x();
    const int dy = std::abs(to.y() - from.y());
    // The slope limit is one half: 100 pixels across allow at most 50 up or down.
    return dx >= RightSwipe::MinDistance && dy * 2 <= dx;
}

RightSwipe::RightSwipe(QWidget* target, std::function<void()> onSwipe)
    : QObject(target), m_onSwipe(std::move(onSwipe)) {
    target->installEventFilter(this);
}

bool RightSwipe::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // Screen coordinates keep the stroke's length right even if the target moves
            // meanwhile.
            const QPoint at = mouse->globalPosition().toPoint();
            if (event->type() == QEvent::MouseButtonPress) {
                m_pressed = true;
                m_pressedAt = at;
            } else if (std::exchange(m_pressed, false) && IsRightSwipe(m_pressedAt, at)) {
                if (m_onSwipe)
                    m_onSwipe();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
