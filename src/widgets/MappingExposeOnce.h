#pragma once

#include <QObject>

class QWindow;

// A window mapped on an X display hears of it twice: the toolkit's own notice of the mapping and
// the display's expose, both for the whole window and in the same pass of the event loop. Each
// sends the whole picture to the screen, the second identical to the first: work nobody sees,
// which a slow station pays for. This filter lets the first notice of a mapping through and drops
// a second that comes in the same pass; every later expose (a part uncovered, a window shown
// again) goes through.
class MappingExposeOnce : public QObject {
public:
    // Watches `window` for as long as it lives.
    explicit MappingExposeOnce(QWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class State { WaitingForMapping, MappingHeard, Settled };
    State m_state = State::WaitingForMapping;
};
