/*
 * Notes the clock each time the button is shown or moved and swallows mouse presses, releases and
 * double clicks until the double-click interval has passed. Keyboard presses go through.
 */
#include "widgets/FreshButtonGuard.h"

#include "platform/Clock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>

void FreshButtonGuard::guard(QAbstractButton* button) {
    button->installEventFilter(new FreshButtonGuard(button));
}

FreshButtonGuard::FreshButtonGuard(QAbstractButton* button) : QObject(button) {}

bool FreshButtonGuard::fresh() const {
    return m_appeared && platform::clock().tickCount() - m_appearedAt < QApplication::doubleClickInterval();
}

bool FreshButtonGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
        m_appeared = true;
        m_appearedAt = platform::clock().tickCount();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // Returning true keeps the event from the button. When only the press falls within the
        // interval, the later release finds the button not down and clicks nothing.
        if (fresh())
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
