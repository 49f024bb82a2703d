#include "ResultsChartView.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QValueAxis>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr int LineWidth = 4;
constexpr qreal MarkerSize = 9;
// More labels than this on the bottom axis would overwrite each other: every k-th is shown.
constexpr int MostLabels = 30;

} // namespace

ResultsChartView::ResultsChartView(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::NoRubberBand);
    setMouseTracking(false);
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    m_left = new QValueAxis(chart);
    m_left->setReverse(true);
    m_left->setLabelFormat(QStringLiteral("%.3g"));
    m_bottom = new QCategoryAxis(chart);
    m_bottom->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_bottom->setLabelsAngle(-60);
    QFont small = m_bottom->labelsFont();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    m_bottom->setLabelsFont(small);
    chart->addAxis(m_left, Qt::AlignLeft);
    chart->addAxis(m_bottom, Qt::AlignBottom);
    setChart(chart);
}

void ResultsChartView::setScene(const platform::ChartScene& scene) {
    QChart* c = chart();
    c->removeAllSeries();
    m_marks = scene.marks;
    m_wall = scene.wall;
    m_axisMaximum = scene.axisMaximum > 0 ? scene.axisMaximum : 1;
    m_left->setRange(0, m_axisMaximum);
    if (scene.axisStep > 0) {
        m_left->setTickType(QValueAxis::TicksDynamic);
        m_left->setTickAnchor(0);
        m_left->setTickInterval(scene.axisStep);
    }
    m_left->setTitleText(scene.axisTitle);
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
            points.append(QPointF(x, data.values[x]));
        line->replace(points);
        c->addSeries(line);
        line->attachAxis(m_left);
        line->attachAxis(m_bottom);
        line->setVisible(data.visible);
    }
    paintWall();
}

void ResultsChartView::paintWall() {
    if (m_wall.isEmpty()) {
        chart()->setPlotAreaBackgroundVisible(false);
        return;
    }
    // Hard edges between the bands: each colour runs from the band above to its own limit.
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    double from = 0;
    for (const platform::ChartWallBand& band : m_wall) {
        const double top = qBound(0.0, from / m_axisMaximum, 1.0);
        const double bottom = qBound(0.0, band.upTo / m_axisMaximum, 1.0);
        gradient.setColorAt(top, band.color);
        gradient.setColorAt(qMax(top, bottom - 0.0001), band.color);
        from = band.upTo;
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
