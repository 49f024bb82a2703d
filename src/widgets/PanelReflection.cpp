#include "widgets/PanelReflection.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

PanelReflection::PanelReflection(QWidget* source, QWidget* parent) : QWidget(parent), m_source(source) {
    setAttribute(Qt::WA_TranslucentBackground);
    if (source)
        source->installEventFilter(this);
}

bool PanelReflection::eventFilter(QObject* watched, QEvent* event) {
    // Grabbing the source repaints it; that repaint must not ask for another reflection.
    if (watched == m_source && !m_grabbing &&
        (event->type() == QEvent::Paint || event->type() == QEvent::Resize || event->type() == QEvent::Show))
        update();
    return false;
}

void PanelReflection::mouseDoubleClickEvent(QMouseEvent*) {
    emit doubleClicked();
}

void PanelReflection::paintEvent(QPaintEvent*) {
    if (!m_source || !m_source->isVisible())
        return;
    m_grabbing = true;
    const QImage picture = m_source->grab().toImage();
    m_grabbing = false;

    QImage mirrored = picture.mirrored(false, true).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter fade(&mirrored);
        fade.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient alpha(0, 0, 0, height());
        alpha.setColorAt(0, QColor(0, 0, 0, 90));
        alpha.setColorAt(1, QColor(0, 0, 0, 0));
        fade.fillRect(mirrored.rect(), alpha);
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), mirrored);
}
