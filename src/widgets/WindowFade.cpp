#include "widgets/WindowFade.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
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

void fadeWindow(QWidget* window, int from, int to, int step, int pauseMs) {
    const QPointer<QWidget> guard(window);
    const int direction = to >= from ? 1 : -1;
    const int stride = std::max(1, std::abs(step)) * direction;
    for (int alpha = from; guard && (to - alpha) * direction > 0; alpha += stride) {
        guard->setWindowOpacity(alpha / 255.0);
        if (stepObserver())
            stepObserver()(guard);
        if (pauseMs > 0) {
            QEventLoop loop;
            QTimer::singleShot(pauseMs, &loop, &QEventLoop::quit);
            loop.exec();
        } else {
            QCoreApplication::processEvents();
        }
    }
    if (guard)
        guard->setWindowOpacity(to / 255.0);
}
