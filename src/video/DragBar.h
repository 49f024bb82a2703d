#pragma once

#include <QColor>
#include <QWidget>

// A bar filled from its left edge up to a given width (the seek bar and the volume bar of the
// video window) that reports where the left button presses, drags and lets go over it.
class DragBar : public QWidget {
    Q_OBJECT
public:
    DragBar(const QColor& empty, const QColor& full, QWidget* parent = nullptr);

    void setFill(int width);
    int fill() const { return m_fill; }

signals:
    // x in the bar's coordinates, clamped to the bar.
    void pressed(int x);
    void dragged(int x);
    void released(int x);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int clampedX(const QMouseEvent* event) const;

    QColor m_empty;
    QColor m_full;
    int m_fill = 0;
};
