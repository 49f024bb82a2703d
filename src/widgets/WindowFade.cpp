/*
 * Moves a window's opacity in timed steps, reporting each to one process-wide observer, or jumps
 * to the end value where translucency is missing.
 */
#include "widgets/WindowFade.h"

#include "platform/Compositing.h"
#include "widgets/SteppedAnimation.h"

#include <QPointer>
#include <QWidget>

#include <cstdlib>

namespace {
std::function<void(QWidget*)>& stepObserver() {
    static std::function<void(QWidget*)> observer;
    return observer;
}
} // namespace

void setFadeStepObserver(std::function<void(QWidget*)> observer) {
    stepObserver() = std::move(observer);
}

bool fadesShown() {
    return platform::windowTranslucency();
}

void fadeWindow(QWidget* window, int from, int to, int step, int pauseMs) {
    if (!fadesShown()) {
        // Nobody would see the steps: only the wait and the repaints would remain.
        window->setWindowOpacity(to / 255.0);
        return;
    }
    // Events run between steps may delete the window; the guard then turns null and is checked
    // before each use.
    const QPointer<QWidget> guard(window);
    // A step of 0 counts as 1, so the division below is valid.
    const int stride = std::max(1, std::abs(step)) * (to >= from ? 1 : -1);
    // Rounds up: 0 to 255 by 20 gives 274 / 20 = 13 steps.
    const int steps = (std::abs(to - from) + std::abs(stride) - 1) / std::abs(stride);
    steppedanimation::play(steps, pauseMs, [&](int index) {
        if (!guard)
            return false;
        guard->setWindowOpacity((from + index * stride) / 255.0);
        if (stepObserver())
            stepObserver()(guard);
        return true;
    });
    if (guard)
        guard->setWindowOpacity(to / 255.0);
}
