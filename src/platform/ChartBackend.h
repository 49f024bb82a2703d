#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace platform {

// One line of the chart: the value of point x at values[x].
struct ChartSeries {
    QList<double> values;
    QColor color;
    QString title;
    bool visible = false;
};

// A band of the plot's back wall, from the band above it (the axis top for the first) down to
// the value `upTo`.
struct ChartWallBand {
    double upTo = 0;
    QColor color;
};

// Everything the chart draws: lines with circle markers on a value axis that runs downward from 0
// at the top to `axisMaximum`, and bottom labels taken from the marks of the points.
struct ChartScene {
    QList<ChartSeries> series;
    QStringList marks; // the bottom label of point x
    double axisMaximum = 0.2;
    double axisStep = 0.02;
    QString axisTitle;
    QList<ChartWallBand> wall; // empty: a plain wall
    int marginLeft = 0;        // pixels around the plot
    int marginRight = 0;
};

// The chart widget of the results window. Mouse and wheel input on it are handed back to the
// window, which decides what they move.
class ChartView {
public:
    struct Events {
        std::function<void(int x)> pressed; // widget coordinates
        std::function<void(int x)> moved;   // only while a button is held
        std::function<void()> released;
        std::function<void(int delta)> wheel; // positive: away from the user
        std::function<void()> doubleClicked;
    };

    virtual ~ChartView() = default;
    virtual QWidget* widget() = 0;
    virtual void setEvents(Events events) = 0;
    virtual void setScene(const ChartScene& scene) = 0;
    // The point positions shown, `first` at the left edge and `last` at the right (fractions
    // allowed); cheap enough to follow a drag.
    virtual void setVisibleRange(double first, double last) = 0;
};

// Everything that needs the charts library, made by the charts module (platform/ChartModule.h):
// the program itself never links it, so the login does not wait for it.
class ChartBackend {
public:
    virtual ~ChartBackend() = default;
    virtual std::unique_ptr<ChartView> newChartView(QWidget* parent) = 0;
};

} // namespace platform

// The one symbol the module exports; the number changes whenever the classes above change, so a
// module of another build is refused instead of called through the wrong layout.
#define VT_CHART_BACKEND_ENTRY vantorigoChartBackendV1
