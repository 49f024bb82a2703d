#pragma once

#include <QPlainTextEdit>

// The developers' monitor of a stick's assignment: a text box over the stick window that the mouse
// drags about and a double click hides.
class KeyMonitorMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit KeyMonitorMemo(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPoint m_presa; // where the mouse took the box, in its own coordinates
};
