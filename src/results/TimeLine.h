#pragma once

#include <QDateTime>
#include <QWidget>

// A time line with one draggable indicator: it spans its limits, shades its range and moves the
// indicator between the limits. While dragged it tells each new position; on the drop it tells
// the final one once.
class TTimeLine : public QWidget {
    Q_OBJECT
public:
    explicit TTimeLine(QWidget* parent = nullptr);

    void setRange(const QDateTime& da, const QDateTime& a);
    void setLimits(const QDateTime& da, const QDateTime& a);
    void setIndicator(const QDateTime& posizione);
    QDateTime indicator() const { return m_indicatore; }
    QDateTime rangeFrom() const { return m_da; }
    QDateTime rangeTo() const { return m_a; }

    // Where the indicator of `posizione` is drawn, and the time under x (held inside the limits).
    int xOf(const QDateTime& posizione) const;
    QDateTime timeAt(int x) const;

signals:
    void indicatorPositionChanging(const QDateTime& posizione);
    void indicatorPositionChanged(const QDateTime& posizione);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect barra() const;

    QDateTime m_da, m_a, m_limiteDa, m_limiteA, m_indicatore;
    bool m_trascina = false;
};
