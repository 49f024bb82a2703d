/*
 * Draws a ring of dots whose shades move on one place at each timer tick. The tick advances the
 * position and asks for a repaint; painting works out each dot's shade from how far it lies behind
 * that position. Stopping leaves the position alone, so a later start goes on from there.
 */
#include "widgets/ProgressSpinner.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr int kDots = 12;
}

ProgressSpinner::ProgressSpinner(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(sizeHint());
    m_timer.setInterval(60);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_position = (m_position + 1) % kDots;
        update();
    });
}

void ProgressSpinner::setStep(int milliseconds) {
    // An interval of 0 would make the timer fire whenever the event loop is idle, so 1 ms is the
    // least.
    m_timer.setInterval(std::max(1, milliseconds));
}

void ProgressSpinner::start() {
    m_timer.start();
}

void ProgressSpinner::stop() {
    m_timer.stop();
}

void ProgressSpinner::setColor(const QColor& color) {
    m_color = color;
    update();
}

void ProgressSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal side = std::min(width(), height());
    const qreal dot = side / 8.0;
    painter.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < kDots; ++i) {
        // The head of the ring is the darkest dot; the tail fades behind it.
        const int age = (m_position - i + kDots) % kDots;
        QColor colour = m_color;
        // Opacity is 1.0 at the head, 0.575 at age 6 and about 0.22 at age 11, so no dot vanishes.
        colour.setAlphaF(1.0 - age / static_cast<qreal>(kDots) * 0.85);
        painter.setBrush(colour);
        painter.save();
        painter.rotate(360.0 * i / kDots);
        const qreal radius = dot / 2.0 + (age == 0 ? 1.0 : 0.0);
        painter.drawEllipse(QPointF(0, -(side / 2.0 - dot)), radius, radius);
        painter.restore();
    }
}
