#pragma once

#include "widgets/KeyFaces.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

// An on-screen QWERTY keyboard for a touch screen. It never takes the focus: a key typed on it
// goes to the widget that has the focus, as a real key press would. Keys are numbered from 0,
// row by row, left to right.
class TouchKeyboard : public QWidget {
    Q_OBJECT
public:
    explicit TouchKeyboard(QWidget* parent = nullptr);

    int keyCount() const { return int(m_keys.size()); }
    int indexOf(Qt::Key key) const;
    QRectF keyRect(int index) const;
    // What the key shows, and in which font.
    QString keyCaption(int index) const;
    QFont keyFont(int index) const;
    // Types the key as if it were touched.
    void press(int index);

    QSize sizeHint() const override;

signals:
    void keyClicked(int index);                             // before the key reaches the focused widget
    void keyDown(int key, Qt::KeyboardModifiers modifiers); // after

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Key {
        Qt::Key code;
        QString text;    // what the key types; empty for the control keys
        QString caption; // what it shows
        qreal units;     // width in key widths
        int row;
    };
    int keyAt(const QPointF& position) const;
    void layoutKeys();
    KeyFace faceOf(int index, bool pressed, qreal ratio) const;

    QList<Key> m_keys;
    QList<QRectF> m_rects;
    int m_pressed = -1;
    KeyboardPictures m_pictures;
    QSize m_picturesSize; // the size the pictures kept were drawn for
};
