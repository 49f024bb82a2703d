#include "widgets/DialogPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void centreDialog(QWidget* dialog, const QWidget* over) {
    if (!dialog->testAttribute(Qt::WA_Resized))
        dialog->adjustSize();
    QRect target;
    if (over)
        target = QRect(over->mapToGlobal(QPoint(0, 0)), over->size());
    else if (const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen())
        target = screen->geometry();
    // The inside of the dialog, not its frame: move() would place the frame, and on a desktop that
    // draws one the dialog would stand off by its width.
    if (target.isValid())
        dialog->setGeometry(QRect(target.center() - dialog->rect().center(), dialog->size()));
}
