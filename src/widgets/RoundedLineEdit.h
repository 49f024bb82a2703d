#pragma once

#include <QColor>
#include <QLineEdit>

// A line edit on a white rounded box with a thin border that thickens while it has the focus,
// drawn by itself: a style sheet would cost the window's first show its parsing.
class RoundedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    RoundedLineEdit(const QColor& border, const QColor& focusBorder, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_border;
    QColor m_focusBorder;
};
