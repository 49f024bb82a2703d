#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QWidget;

// A stroke from `from` to `to` that counts as a swipe to the right: mostly sideways and at least
// MinDistance pixels long.
bool IsRightSwipe(QPoint from, QPoint to);

// Calls `onSwipe` when the left button (or a finger: touch reaches widgets as the left button) is
// pressed on `target` and let go further right as IsRightSwipe says; that release is then taken,
// so the stroke is not also a click. Any other press and release passes on untouched.
class RightSwipe : public QObject {
public:
    static constexpr int MinDistance = 80;

    RightSwipe(QWidget* target, std::function<void()> onSwipe);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onSwipe;
    QPoint m_pressedAt;
    bool m_pressed = false;
};
