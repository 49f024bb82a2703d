#pragma once

#include "core/Vocabulary.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The look the older-layout exam windows share: their labels and buttons, the question page's
// places per screen mode and the road signs of their summaries.
namespace simlook {

// Captions on the window's green ground.
inline const QString TestoVerde = QStringLiteral("color:#2e4a26;font:bold 10pt \"Arial\";background:transparent;");

// A label that lets clicks through to what lies below.
QLabel* etichetta(QWidget* parent, const QString& name, const QString& style);
// A button that takes no focus: the window's own keys drive the sheet.
QPushButton* bottone(QWidget* parent, const QString& name);
// A button showing one of our pictures.
QPushButton* bottoneFigura(QWidget* parent, const QString& name, const QString& picture, QSize size);

// Per screen mode: background, navigator left, figure box, question text left and width, the
// "Vero" button's left, the number label's width and its distance from the right edge, font size.
struct TLayoutSchermo {
    QString sfondo;
    int navigatore;
    QRect figura;
    int testoLeft, testoWidth;
    int vero;
    int numeroWidth, numeroDaDestra;
    int fontSize;
};
TLayoutSchermo layoutPer(TvtScreenMode mode);

// The road sign of a summary row from the login's "Signal" package; null for no figure.
QImage figuraSegnale(const QString& figura);

} // namespace simlook
