/*
 * Hosts a VideoDisplay in a tool window that takes no focus and, when shown over an area, is tied
 * to the active window so that it stays above it.
 */
#include "results/FormVfloat.h"

#include "results/VideoDisplay.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWindow>

TFormVfloat* FormVfloat = nullptr;

TFormVfloat::TFormVfloat() : TGlobalForm(FormVfloat) {
    setObjectName(QStringLiteral("FormVfloat"));
    // A tool window stays above the window it belongs to and never takes the keyboard from it.
    setWindowFlag(Qt::Tool);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    FloatDisplay = new VideoDisplay(this);
    FloatDisplay->setObjectName(QStringLiteral("FloatDisplay"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FloatDisplay);
    publishGlobal();
}

void TFormVfloat::mostraSu(const QRect& area) {
    QWidget* owner = QApplication::activeWindow();
    if (owner && owner != this) {
        // winId forces the native windows to exist; until then windowHandle is null and there is
        // nothing to link.
        winId();
        owner->winId();
        windowHandle()->setTransientParent(owner->windowHandle());
    }
    setGeometry(area);
    show();
    raise();
}
