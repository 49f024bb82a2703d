#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QPainter;

// A panel with a clickable header bar that shows or hides its list of buttons. The header can
// carry a lock picture, which means the panel takes no click. Expanding does not collapse the
// neighbours: the window decides that.
class ExpanderPanel : public QWidget {
    Q_OBJECT
public:
    explicit ExpanderPanel(const QString& caption, QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }
    void setCaptionColors(const QColor& from, const QColor& to);

    // Adds a button under the previous ones; the panel takes ownership.
    void addButton(QAbstractButton* button);
    const QList<QAbstractButton*>& buttons() const { return m_buttons; }

    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    void setLocked(bool locked);
    bool isLocked() const { return m_locked; }

    static constexpr int kHeaderHeight = 38;
    static constexpr int kButtonHeight = 40;

signals:
    void headerClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    void draw(QPainter& painter) const;

    QString m_caption;
    QColor m_from{0xA4, 0x5A, 0x3C};
    QColor m_to{0x68, 0x84, 0x5B};
    QList<QAbstractButton*> m_buttons;
    bool m_expanded = false;
    bool m_locked = false;
};
