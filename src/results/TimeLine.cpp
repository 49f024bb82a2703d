/*
 * Draws a time line and lets the user drag its indicator. Times and pixels are converted by xOf
 * and timeAt, which share the bar's rectangle and the limits, so painting and mouse handling
 * agree. Every setter only stores its values and asks for a repaint.
 */
#include "results/TimeLine.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int Margine = 12;
constexpr int AltezzaBarraTempo = 10;
constexpr int Tacche = 7;

} // namespace

TTimeLine::TTimeLine(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(44);
    setCursor(Qt::SizeHorCursor);
}

void TTimeLine::setRange(const QDateTime& da, const QDateTime& a) {
    m_da = da;
    m_a = a;
    update();
}

void TTimeLine::setLimits(const QDateTime& da, const QDateTime& a) {
    m_limiteDa = da;
    m_limiteA = a;
    update();
}

void TTimeLine::setIndicator(const QDateTime& posizione) {
    m_indicatore = posizione;
    update();
}

QRect TTimeLine::barra() const {
    // At least 1 pixel wide, because timeAt divides by this width.
    return QRect(Margine, 6, qMax(1, width() - 2 * Margine), AltezzaBarraTempo);
}

// Maps a time linearly onto the bar, clamping it to the limits. With a widget 224 wide the bar
// starts at 12 and is 200 wide, so day 5 of a 10-day span lies at 12 + 100 = 112. Empty or
// reversed limits give the left end.
int TTimeLine::xOf(const QDateTime& posizione) const {
    const QRect b = barra();
    const qint64 span = m_limiteDa.secsTo(m_limiteA);
    if (span <= 0)
        return b.left();
    const qint64 s = qBound<qint64>(0, m_limiteDa.secsTo(posizione), span);
    return b.left() + static_cast<int>(s * b.width() / span);
}

// The inverse of xOf: in that example x = 112 gives dx = 100 and so day 5. An x beyond the bar
// gives the nearer limit.
QDateTime TTimeLine::timeAt(int x) const {
    const QRect b = barra();
    const qint64 span = m_limiteDa.secsTo(m_limiteA);
    if (span <= 0)
        return m_limiteDa;
    const int dx = qBound(0, x - b.left(), b.width());
    return m_limiteDa.addSecs(span * dx / b.width());
}

void TTimeLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect b = barra();
    p.setPen(QColor(0x8a, 0x9b, 0xb0));
    p.setBrush(QColor(0xe4, 0xea, 0xf0));
    p.drawRoundedRect(b, 4, 4);
    if (m_da.isValid() && m_a.isValid()) {
        const QRect range(QPoint(xOf(m_da), b.top()), QPoint(xOf(m_a), b.bottom()));
        p.setBrush(QColor(0xb9, 0xd7, 0xa8));
        p.drawRect(range);
    }
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 0.8);
    p.setFont(f);
    p.setPen(QColor(0x38, 0x4d, 0x2b));
    const qint64 span = m_limiteDa.secsTo(m_limiteA);
    if (span > 0) {
        // Spans of up to three days label the marks with hours, longer ones with the year.
        const bool ore = span <= 3 * 24 * 3600;
        for (int t = 0; t <= Tacche; ++t) {
            const QDateTime q = m_limiteDa.addSecs(span * t / Tacche);
            const int x = xOf(q);
            p.drawLine(x, b.bottom() + 1, x, b.bottom() + 4);
            const QString testo = q.toString(ore ? QStringLiteral("dd/MM hh:mm") : QStringLiteral("dd/MM/yy"));
            const int w = p.fontMetrics().horizontalAdvance(testo);
            // Centred under its mark, but shifted inwards at the ends so the text is not cut off.
            p.drawText(qBound(0, x - w / 2, width() - w), b.bottom() + 5 + p.fontMetrics().ascent(), testo);
        }
    }
    if (m_indicatore.isValid()) {
        const int x = xOf(m_indicatore);
        p.setPen(QPen(QColor(0xc0, 0x39, 0x2b), 2));
        p.drawLine(x, b.top() - 4, x, b.bottom() + 2);
        p.setBrush(QColor(0xc0, 0x39, 0x2b));
        const QPoint punta[3] = {{x - 6, 0}, {x + 6, 0}, {x, b.top() + 2}};
        p.drawPolygon(punta, 3);
    }
}

void TTimeLine::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_trascina = true;
    // The press is handled as a first move, so the indicator jumps to the pointer and is announced
    // at once.
    mouseMoveEvent(event);
}

void TTimeLine::mouseMoveEvent(QMouseEvent* event) {
    if (!m_trascina)
        return;
    m_indicatore = timeAt(event->position().toPoint().x());
    update();
    emit indicatorPositionChanging(m_indicatore);
}

void TTimeLine::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_trascina || event->button() != Qt::LeftButton)
        return;
    m_trascina = false;
    emit indicatorPositionChanged(m_indicatore);
}
