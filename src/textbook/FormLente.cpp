/*
 * Paints a page image with a magnified circle under the pointer. Every view is rendered from the
 * untouched m_source into m_work, so magnification never builds on an earlier view.
 */
#include "textbook/FormLente.h"

#include <QMouseEvent>
#include <QPainter>

TFLente::TFLente(const QImage& page, QWidget* parent)
    : QWidget(parent), m_map(lens::mappaLente(lens::kModo)), m_source(page.convertToFormat(QImage::Format_RGB32)),
      m_work(m_source) {
    setObjectName(QStringLiteral("FLente"));
    setWindowTitle(QStringLiteral("Magnifying glass"));
    // Without tracking, moves would arrive only while a button is held down.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    resize(m_source.size());
}

void TFLente::FLenteView(QPoint pointer) {
    lens::renderLente(m_source, m_work, m_map, pointer);
    update();
}

void TFLente::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, m_work);
}

void TFLente::mouseMoveEvent(QMouseEvent* event) {
    FLenteView(event->position().toPoint());
}

void TFLente::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton)
        emit chiudi();
}
