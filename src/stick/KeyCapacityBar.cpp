/*
 * Paints a rounded bar whose width stands for the capacity, filled from the left with a gradient
 * part for each kind that has questions and closed by the number still free. The setters store
 * what they get and ask for a repaint, so the drawing is worked out later in paintEvent from the
 * stored values. A double click goes out as a signal and changes nothing here.
 */
#include "stick/KeyCapacityBar.h"

#include "widgets/BgrColor.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace {
// Light and dark colour of each kind (BGR), top to bottom.
constexpr std::array<std::pair<int, int>, 5> kColori = {
    {{10086056, 7590534}, {11645421, 9014756}, {10022383, 2279133}, {16563121, 16028292}, {8047083, 5217006}}};
} // namespace

KeyCapacityBar::KeyCapacityBar(QWidget* parent) : QWidget(parent) {
    setToolTip(QString::fromUtf8("Contenuto della chiavetta in base alla quantità e alla tipologia delle domande - "
                                 "Doppio click per azzerare tutto"));
    setMinimumHeight(28);
}

void KeyCapacityBar::setValues(const std::array<int, 5>& values, int capacity, const QString& freeText) {
    m_values = values;
    m_capacity = capacity;
    m_freeText = freeText;
    update();
}

void KeyCapacityBar::setDescriptions(const QStringList& descriptions) {
    m_descriptions = descriptions;
    update();
}

void KeyCapacityBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QColor(0x8A, 0x9A, 0x80));
    p.setBrush(QColor(0xF4, 0xF6, 0xF0));
    p.drawRoundedRect(area, 4, 4);
    int usati = 0;
    double x = area.left();
    // Pixels per question: 420 pixels for 840 questions give 0.5, so 100 questions take 50 pixels.
    // Without a capacity it stays 0, which avoids the division and leaves the coloured parts out.
    const double scala = m_capacity > 0 ? area.width() / m_capacity : 0;
    p.setFont(QFont(QStringLiteral("Arial"), 7, QFont::Bold));
    for (int k = 0; k < 5; ++k) {
        const int v = std::max(0, m_values[k]);
        // A part is cut at the right edge when the questions exceed the capacity, while usati
        // still takes the full number.
        const double w = std::min(v * scala, area.right() - x);
        usati += v;
        if (w <= 0)
            continue;
        const QRectF parte(x, area.top(), w, area.height());
        QLinearGradient g(parte.topLeft(), parte.bottomLeft());
        g.setColorAt(0, colorFromBgr(kColori[k].first));
        g.setColorAt(1, colorFromBgr(kColori[k].second));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRect(parte);
        p.setPen(Qt::black);
        const QString testo = QString::number(v) + QLatin1Char(' ') + m_descriptions.value(k);
        if (p.fontMetrics().horizontalAdvance(testo) < w)
            p.drawText(parte, Qt::AlignCenter, testo);
        x += w;
    }
    const QRectF libera(x, area.top(), area.right() - x, area.height());
    p.setPen(QColor(0x3A, 0x4D, 0x2B));
    // Never below zero: 120 questions on a capacity of 100 show 0 free.
    const QString testo = QString::number(std::max(0, m_capacity - usati)) + QLatin1Char(' ') + m_freeText;
    if (p.fontMetrics().horizontalAdvance(testo) < libera.width())
        p.drawText(libera, Qt::AlignCenter, testo);
}

void KeyCapacityBar::mouseDoubleClickEvent(QMouseEvent*) {
    emit doubleClicked();
}
