#pragma once

#include <QObject>

class QAbstractButton;

// Drops a click on a button that has just appeared or moved under the pointer: a person who
// clicks twice on one spot, where the second click lands on another button that took its place,
// meant the first button only. "Just" is the desktop's double-click interval.
class FreshButtonGuard : public QObject {
public:
    // Guards the button for as long as it lives; the guard belongs to the button.
    static void guard(QAbstractButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FreshButtonGuard(QAbstractButton* button);
    bool fresh() const;

    qint64 m_appearedAt = 0;
    bool m_appeared = false;
};
