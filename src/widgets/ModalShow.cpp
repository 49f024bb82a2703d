#include "widgets/ModalShow.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace {

// Ends the loop of a modal window when the window goes away.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget* window, QEventLoop& loop) : m_loop(loop) {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            m_loop.quit();
        return false;
    }

private:
    QEventLoop& m_loop;
};

} // namespace

void showModal(QWidget* window) {
    const QPointer<QWidget> guard(window);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    if (!guard || !guard->isVisible())
        return;
    QEventLoop loop;
    HideWatcher watcher(window, loop);
    // A loop of its own, not a polling one: QCoreApplication::exit() ends it like every other.
    loop.exec();
    if (guard)
        guard->removeEventFilter(&watcher);
}
