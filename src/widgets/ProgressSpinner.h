#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// A spinning ring of dots that says "working". It turns one dot per step while running.
class ProgressSpinner : public QWidget {
    Q_OBJECT
public:
    explicit ProgressSpinner(QWidget* parent = nullptr);

    void setStep(int milliseconds);
    int step() const { return m_timer.interval(); }
    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }
    void setColor(const QColor& color);

    QSize sizeHint() const override { return {64, 64}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_timer;
    int m_position = 0;
    QColor m_color{0x2E, 0x7D, 0x32};
};
