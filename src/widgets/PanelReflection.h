#pragma once

#include <QPointer>
#include <QWidget>

// The mirror image of another widget, fading downwards, as on a glossy floor. It follows every
// repaint of the widget it reflects.
class PanelReflection : public QWidget {
    Q_OBJECT
public:
    explicit PanelReflection(QWidget* source, QWidget* parent = nullptr);

    QWidget* source() const { return m_source; }

signals:
    void doubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPointer<QWidget> m_source;
    bool m_grabbing = false;
};
