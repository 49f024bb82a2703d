#include "widgets/MappingExposeOnce.h"

#include <QEvent>
#include <QTimer>
#include <QWindow>

MappingExposeOnce::MappingExposeOnce(QWindow* window) : QObject(window) {
    window->installEventFilter(this);
}

bool MappingExposeOnce::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide) {
        m_state = State::WaitingForMapping;
        return false;
    }
    if (event->type() != QEvent::Expose)
        return false;
    // A window no longer exposed (hidden, covered whole) is mapped anew when it comes back.
    if (!static_cast<QWindow*>(watched)->isExposed()) {
        m_state = State::WaitingForMapping;
        return false;
    }
    switch (m_state) {
    case State::WaitingForMapping:
        m_state = State::MappingHeard;
        // Posted events run only once the notices queued with this one have been handled.
        QTimer::singleShot(0, this, [this] {
            if (m_state == State::MappingHeard)
                m_state = State::Settled;
        });
        return false;
    case State::MappingHeard:
        m_state = State::Settled;
        return true;
    case State::Settled:
        break;
    }
    return false;
}
