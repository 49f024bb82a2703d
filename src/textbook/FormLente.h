#pragma once

#include "textbook/model/LensMap.h"

#include <QImage>
#include <QWidget>

// The lens over the textbook's page: a child of the page panel laid exactly over the page, which
// redraws the page as shown when it opened with the circle around the pointer magnified. Made by
// the book's AttivaLente, freed by its ChiudiLente; the book handles every key pressed on it.
class TFLente : public QWidget {
    Q_OBJECT
public:
    // `page` is the page as shown, grabbed from the screen.
    TFLente(const QImage& page, QWidget* parent);

    // FLenteView: the lens at `pointer`, in the lens's coordinates.
    void FLenteView(QPoint pointer);
    const QImage& shown() const { return m_work; }

signals:
    void chiudi();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    lens::Map m_map;
    QImage m_source;
    QImage m_work;
};
