#pragma once

#include "engine/ExamResultDialog.h"
#include "engine/ExamWindowLink.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class QEvent;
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
// The two answer buttons pressed as the answer `svolta` shows ("V", "F" or empty).
void mostraSvolta(QPushButton* vero, QPushButton* falso, const QString& svolta);
// A question's number is red when the archive lacks it, purple when the master does, else `normale`.
QString coloreNumero(const TDomandaMostrata& shown, const QString& normale);
// Empties a layout that is rebuilt, deleting its widgets with it.
void svuota(QLayout* layout);
// The figure fitted into the box keeping its proportions.
QSize adattaFigura(QSize image, int boxWidth, int boxHeight);
// A null image when the file cannot be read.
QImage caricaFigura(const QString& file, QSize box);
// The road sign `Figura` of an exam question from the signs folder, fitted into the box. A null
// image for no figure ("0", blank or not a number: silently) and for a file missing or unreadable:
// that is logged and, unless the teacher hid such messages, announced, with `classe` in front.
QImage figuraEsame(const QString& Figura, QSize box, const QString& classe);

// Runs an exam window's result dialog over `owner` and returns the button's result.
int mostraDialogoEsito(QWidget* owner, const TDialogoEsito& dialogo);
// The result dialog's actions of the exam window `finestra` over its model and hooks: the dialog
// centred over `proprietarioDialogo` (the screen for none), `nuova` drawing the next sheet. The
// actions are run at once: they keep references to `hooks`, not copies.
TAzioniEsito azioniEsito(QWidget* finestra, QWidget* proprietarioDialogo, SchedaEsameModel* model,
                         const THooksSchedaEsame& hooks, std::function<void()> nuova);
// The debug window, with the composition of the sheet listed in it when asked.
void mostraDebug(const SchedaEsameModel* model, bool listaScheda);
// A double click with Ctrl and Alt on an exam window's clock opens the debug window, when debugging is on.
void mostraDebugDaOrologio(const SchedaEsameModel* model, const QEvent* doppioClick);
// An exam window leaves as by "Uscita": closed when it is on screen, the quiz form cleared; the
// dispatcher then gives the menu back. Also the way out of a sheet the composer refused.
void leave(QWidget* finestra, const THooksSchedaEsame& hooks);
// What an exam window's closing leaves behind it: the login panels or the grey cover before the
// main menu, unless the quiz form's review follows.
void dopoChiusura(bool correzioneVisibile);

} // namespace schedaesame
