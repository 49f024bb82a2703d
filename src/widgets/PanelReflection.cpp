#include "widgets/PanelReflection.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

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
    // Only the source's bottom strip, as high as the reflection, shows in it: painting the rest
    // of the source (its fields, its buttons, their texts) again would be thrown away.
    const qreal ratio = devicePixelRatioF();
    const int stripHeight = std::min(height(), m_source->height());
    const QRect strip(0, m_source->height() - stripHeight, m_source->width(), stripHeight);
    QImage mirrored((QSizeF(strip.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    mirrored.setDevicePixelRatio(ratio);
    mirrored.fill(Qt::transparent);
    m_grabbing = true;
    m_source->render(&mirrored, QPoint(), QRegion(strip), RenderFlags(DrawWindowBackground | DrawChildren));
    m_grabbing = false;
    mirrored.mirror(false, true);
    {
        QPainter fade(&mirrored);
        fade.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient alpha(0, 0, 0, height());
        alpha.setColorAt(0, QColor(0, 0, 0, 90));
        alpha.setColorAt(1, QColor(0, 0, 0, 0));
        fade.fillRect(QRect(QPoint(0, 0), strip.size()), alpha);
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), mirrored);
}
