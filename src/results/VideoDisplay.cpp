/*
 * Receives video frames through a sink, keeps the latest as an image and paints it centred on
 * black.
 */
#include "results/VideoDisplay.h"

#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>

VideoDisplay::VideoDisplay(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QVideoSink* VideoDisplay::videoSink() {
    if (!m_sink) {
        m_sink = new QVideoSink(this);
        connect(m_sink, &QVideoSink::videoFrameChanged, this, &VideoDisplay::showFrame);
    }
    return m_sink;
}

void VideoDisplay::clear() {
    m_frame = QImage();
    update();
}

void VideoDisplay::showFrame(const QVideoFrame& frame) {
    if (!frame.isValid())
        return;
    const QImage image = frame.toImage();
    // An unusable frame leaves the last picture on show.
    if (image.isNull())
        return;
    m_frame = image;
    update();
}

void VideoDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_frame.isNull())
        return;
    // Fits the picture inside the widget: 320x240 in 800x400 becomes 533x400, with black at the
    // sides.
    const QSize fitted = m_frame.size().scaled(size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), fitted);
    target.moveCenter(rect().center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_frame);
}
