#include "ResultsChartView.h"

#include <QCategoryAxis>
#include <QChart>
#include <QFontMetrics>
#include <QLineSeries>
#include <QLinearGradient>
#include <QLocale>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr int LineWidth = 4;
constexpr qreal MarkerSize = 9;
// More labels than this on the bottom axis would overwrite each other: every k-th is shown.
constexpr int MostLabels = 30;
// The error ratios are shown in percent: "3,3" reads where "0.033" did not.
constexpr double Percent = 100;
// A marker at 0 or at the maximum lies whole inside the plot: the axis runs this many pixels beyond
// both ends.
constexpr qreal EdgePixels = MarkerSize / 2 + LineWidth;
// The smallest type the value axis's title takes to be whole.
constexpr qreal MinimumTitlePoints = 6;

} // namespace

ResultsChartView::ResultsChartView(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::NoRubberBand);
    setMouseTracking(false);
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    // The value axis names its ticks itself: Qt's own ticks would run on into the room kept
    // beyond the maximum and name values the chart never holds.
    m_left = new QCategoryAxis(chart);
    m_left->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_left->setReverse(true);
    m_titleFont = m_left->titleFont();
    m_bottom = new QCategoryAxis(chart);
    m_bottom->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Upright: a date with its count is too long to slant between close points.
    m_bottom->setLabelsAngle(-90);
    QFont small = m_bottom->labelsFont();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    m_bottom->setLabelsFont(small);
    chart->addAxis(m_left, Qt::AlignLeft);
    chart->addAxis(m_bottom, Qt::AlignBottom);
    setChart(chart);
    connect(chart, &QChart::plotAreaChanged, this, [this] { fitAxis(); });
}

void ResultsChartView::setScene(const platform::ChartScene& scene) {
    QChart* c = chart();
    c->removeAllSeries();
    m_marks = scene.marks;
    m_wall = scene.wall;
    m_axisMaximum = (scene.axisMaximum > 0 ? scene.axisMaximum : 1) * Percent;
    // Values beyond the maximum (a capped CQC sheet is drawn a little below it) widen the bottom.
    m_overflow = 0;
    for (const platform::ChartSeries& data : scene.series)
        for (double v : data.values)
            m_overflow = qMax(m_overflow, v * Percent - m_axisMaximum);
    m_step = scene.axisStep * Percent;
    m_interval = 0; // the ticks are named anew
    fitAxis();
    paintWall();
    m_left->setTitleText(scene.axisTitle.isEmpty() ? QString() : scene.axisTitle + QStringLiteral(" (%)"));
    fitTitle();
    c->setMargins(QMargins(scene.marginLeft, 4, scene.marginRight, 4));
    for (const platform::ChartSeries& data : scene.series) {
        auto* line = new QLineSeries;
        line->setName(data.title);
        QPen pen(data.color);
        pen.setWidth(LineWidth);
        line->setPen(pen);
        line->setPointsVisible(true);
        line->setMarkerSize(MarkerSize);
        QList<QPointF> points;
        points.reserve(data.values.size());
        for (int x = 0; x < data.values.size(); ++x)
            points.append(QPointF(x, data.values[x] * Percent));
        line->replace(points);
        c->addSeries(line);
        line->attachAxis(m_left);
        line->attachAxis(m_bottom);
        line->setVisible(data.visible);
    }
}

// The value axis's title runs along the plot's height: one longer than that (as some languages make
// it) takes a smaller type rather than Qt Charts' "...".
void ResultsChartView::fitTitle() {
    const qreal room = chart()->plotArea().height() - 2 * EdgePixels;
    QFont font = m_titleFont;
    while (room > 0 && font.pointSizeF() - 0.5 >= MinimumTitlePoints &&
           QFontMetricsF(font).horizontalAdvance(m_left->titleText()) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    if (m_left->titleFont() != font)
        m_left->setTitleFont(font);
}

// The axis range and its labels follow the height of the plot: the edge markers whole, and ticks
// no closer than a label's height (Qt Charts draws labels that do not fit as "...").
void ResultsChartView::fitAxis() {
    fitTitle();
    const qreal height = chart()->plotArea().height() > 4 * EdgePixels ? chart()->plotArea().height() : 150;
    const double span = m_axisMaximum + m_overflow;
    const double perPixel = span / (height - 2 * EdgePixels);
    const double padTop = EdgePixels * perPixel;
    const double padBottom = m_overflow + padTop;
    double interval = m_axisMaximum; // without a step: 0 and the maximum
    if (m_step > 0) {
        const double labelSpan = (QFontMetrics(m_left->labelsFont()).height() + 4) * perPixel;
        interval = m_step * std::max(1.0, std::ceil(labelSpan / m_step - 1e-9));
    }
    if (qFuzzyCompare(padTop, m_padTop) && qFuzzyCompare(padBottom, m_padBottom) && qFuzzyCompare(interval, m_interval))
        return;
    m_padTop = padTop;
    m_padBottom = padBottom;
    m_interval = interval;
    m_left->setRange(-m_padTop, m_axisMaximum + m_padBottom);
    nameTicks();
    paintWall();
}

// Ticks from 0 by the interval, none beyond the maximum; the room around them carries none.
void ResultsChartView::nameTicks() {
    for (const QString& label : m_left->categoriesLabels())
        m_left->remove(label);
    m_left->setStartValue(-m_padTop);
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    // The maximum and the step come in single precision: a tick on the maximum may lie a hair off.
    for (int k = 0; k * m_interval <= m_axisMaximum + m_interval * 1e-6; ++k)
        m_left->append(italian.toString(k * m_interval, 'g', 3), k * m_interval);
}

void ResultsChartView::paintWall() {
    if (m_wall.isEmpty()) {
        chart()->setPlotAreaBackgroundVisible(false);
        return;
    }
    // Hard edges between the bands: each colour runs from the band above to its own limit.
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    const double span = m_padTop + m_axisMaximum + m_padBottom;
    double from = -m_padTop;
    for (const platform::ChartWallBand& band : m_wall) {
        const double top = qBound(0.0, (from + m_padTop) / span, 1.0);
        const double bottom = qBound(0.0, (band.upTo * Percent + m_padTop) / span, 1.0);
        gradient.setColorAt(top, band.color);
        gradient.setColorAt(qMax(top, bottom - 0.0001), band.color);
        from = band.upTo * Percent;
    }
    chart()->setPlotAreaBackgroundBrush(gradient);
    chart()->setPlotAreaBackgroundVisible(true);
}

void ResultsChartView::setVisibleRange(double first, double last) {
    if (last <= first)
        last = first + 1;
    relabel(first, last);
    m_bottom->setRange(first, last);
}

void ResultsChartView::relabel(double first, double last) {
    for (const QString& label : m_bottom->categoriesLabels())
        m_bottom->remove(label);
    const int from = qMax(0, static_cast<int>(std::ceil(first)));
    const int to = qMin(static_cast<int>(m_marks.size()) - 1, static_cast<int>(std::floor(last)));
    const int step = qMax(1, (to - from + 1 + MostLabels - 1) / MostLabels);
    m_bottom->setStartValue(first);
    for (int x = from; x <= to; x += step) {
        // Labels are keys of the axis: a repeated mark gets an invisible difference.
        QString label = m_marks[x];
        while (m_bottom->categoriesLabels().contains(label))
            label += QChar(0x200B);
        m_bottom->append(label, x);
    }
}

void ResultsChartView::mousePressEvent(QMouseEvent* event) {
    if (m_events.pressed)
        m_events.pressed(event->position().toPoint().x());
    event->accept();
}

void ResultsChartView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::NoButton && m_events.moved)
        m_events.moved(event->position().toPoint().x());
    event->accept();
}

void ResultsChartView::mouseReleaseEvent(QMouseEvent* event) {
    if (m_events.released)
        m_events.released();
    event->accept();
}

void ResultsChartView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (m_events.doubleClicked)
        m_events.doubleClicked();
    event->accept();
}

void ResultsChartView::wheelEvent(QWheelEvent* event) {
    if (m_events.wheel && event->angleDelta().y() != 0)
        m_events.wheel(event->angleDelta().y());
    event->accept();
}
