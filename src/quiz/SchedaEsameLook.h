#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QLabel;
class QLayout;
class QPushButton;
class QWidget;

// Widget helpers shared by the exam sheet's question page, navigator and summary.
namespace schedaesame {

// A thick bottom border marks an answered question or a completed group.
QString stileBottone(const QString& fondo, bool risposto);
// The buttons take no focus: the window's own keys drive the sheet.
QPushButton* bottone(QWidget* parent, const QString& name, const QString& text);
QLabel* etichetta(QWidget* parent, const QString& name, const QString& text = QString());
// Empties a layout that is rebuilt, deleting its widgets with it.
void svuota(QLayout* layout);
// The figure fitted into the box keeping its proportions.
QSize adattaFigura(QSize image, int boxWidth, int boxHeight);
// A null image when the file cannot be read.
QImage caricaFigura(const QString& file, QSize box);

} // namespace schedaesame
