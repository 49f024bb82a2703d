#pragma once

#include <QColor>
#include <QPushButton>

// A push button on a rounded vertical gradient, lighter under the mouse and flat while pressed,
// drawn by itself: a style sheet would cost the window's first show its parsing.
class GradientButton : public QPushButton {
    Q_OBJECT
public:
    struct Colours {
        QColor top, bottom;           // at rest
        QColor hoverTop, hoverBottom; // under the mouse
        QColor pressed;
        QColor border;
        QColor text;
    };

    GradientButton(const QString& text, const Colours& colours, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Colours m_colours;
};
