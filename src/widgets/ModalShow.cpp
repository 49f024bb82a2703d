#include "widgets/ModalShow.h"

#include <QEventLoop>
#include <QPointer>
#include <QWidget>

void showModal(QWidget* window) {
    const QPointer<QWidget> guard(window);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    QEventLoop loop;
    while (guard && guard->isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}
