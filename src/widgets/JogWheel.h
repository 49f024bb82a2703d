#pragma once

#include <QAbstractSlider>

// A horizontal thumb wheel: dragging it sideways or turning the mouse wheel over it moves the
// value; the ribs slide with the value so that it looks like it turns.
class JogWheel : public QAbstractSlider {
    Q_OBJECT
public:
    explicit JogWheel(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_dragX = 0;
    int m_dragValue = 0;
    bool m_dragging = false;
};
