/*
 * Keeps the last frame given and repaints the whole widget from it, background first and picture
 * centred on top.
 */
#include "video/VideoDisplay.h"

#include <QPainter>

VideoDisplay::VideoDisplay(QWidget* parent) : QWidget(parent) {
    // Qt no longer erases the widget before painting, so paintEvent() has to fill every pixel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VideoDisplay::showFrame(const QImage& frame) {
    if (frame.isNull())
        return;
    m_frame = frame;
    update();
}

void VideoDisplay::clear() {
    m_frame = QImage();
    update();
}

void VideoDisplay::setBackground(const QColor& colour) {
    m_background = colour;
    update();
}

void VideoDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    if (m_frame.isNull())
        return;
    // A 640x480 frame in an 800x450 widget becomes 600x450, leaving 100 pixels of background on
    // each side.
    const QSize fitted = m_frame.size().scaled(size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), fitted);
    target.moveCenter(rect().center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_frame);
}
