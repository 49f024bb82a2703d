#pragma once

#include "platform/ChartBackend.h"

#include <QChartView>

class QCategoryAxis;

// The results chart on Qt Charts: line series with circle markers, an inverted value axis and
// bottom labels from the points' marks, relabelled for the positions on show only.
class ResultsChartView final : public QChartView, public platform::ChartView {
public:
    explicit ResultsChartView(QWidget* parent);

    QWidget* widget() override { return this; }
    void setEvents(Events events) override { m_events = std::move(events); }
    void setScene(const platform::ChartScene& scene) override;
    void setVisibleRange(double first, double last) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void fitAxis();
    void fitTitle();
    void nameTicks();
    void paintWall();
    void relabel(double first, double last);

    Events m_events;
    QCategoryAxis* m_bottom = nullptr;
    QCategoryAxis* m_left = nullptr;
    QFont m_titleFont; // the value axis's title at its full size
    QStringList m_marks;
    QList<platform::ChartWallBand> m_wall;
    double m_axisMaximum = 1; // in percent, as the axis shows it
    double m_overflow = 0;    // how far the lowest point lies beyond the maximum
    double m_step = 0;        // the scene's axis step, in percent
    double m_interval = 0;    // between two named ticks: the step or a multiple of it
    double m_padTop = 0;      // room above 0 and below the lowest point for a whole marker
    double m_padBottom = 0;
};
