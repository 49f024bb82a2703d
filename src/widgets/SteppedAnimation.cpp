/*
 * Plays numbered steps against a clock: each frame asks which step is due, shows it if it is new,
 * then waits in a local event loop.
 */
#include "widgets/SteppedAnimation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace steppedanimation {

int dueStep(qint64 elapsedMs, int stepMs, int count) {
    if (stepMs <= 0)
        return count;
    // With steps of 20 ms, 50 ms gives step 2; a negative time counts as 0.
    return int(std::min<qint64>(count, std::max<qint64>(elapsedMs, 0) / stepMs));
}

void play(int count, int stepMs, const std::function<bool(int step)>& show, QEventLoop::ProcessEventsFlags flags) {
    if (stepMs <= 0) {
        for (int step = 0; step < count; ++step) {
            if (!show(step))
                return;
            QCoreApplication::processEvents(flags);
        }
        return;
    }
    const qint64 lengthMs = qint64(count) * stepMs;
    QElapsedTimer clock;
    clock.start();
    // No step has this number, so step 0 counts as new.
    int shown = -1;
    for (qint64 elapsed = 0; elapsed < lengthMs; elapsed = clock.elapsed()) {
        const int due = dueStep(elapsed, stepMs, count);
        if (due != shown) {
            if (!show(due))
                return;
            shown = due;
        }
        QEventLoop wait;
        // The wait is cut to the time left, so the last frame does not outlast the animation.
        QTimer::singleShot(int(std::clamp<qint64>(lengthMs - clock.elapsed(), 0, kFrameMs)), &wait, &QEventLoop::quit);
        wait.exec(flags);
    }
}

} // namespace steppedanimation
