#pragma once

#include "core/Vocabulary.h"

#include <QImage>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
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

// The candidate's name under its caption, the hidden count of automatic answers and the
// countdown under its caption, along the top of the window.
struct TIntestazione {
    QLabel* didascaliaNome;
    QLineEdit* nome;
    QLabel* risposteAutomatiche;
    QLabel* didascaliaTempo;
    QLabel* tempo;
};
TIntestazione creaIntestazione(QWidget* parent, const QString& nomeTempo, const QString& testoTempo);

// The "V" and "F" answers with their captions: pressing one releases the other, and both may be up.
struct TRisposte {
    QPushButton* vero;
    QPushButton* falso;
    QLabel* etichettaVero;
    QLabel* etichettaFalso;
};
TRisposte creaRisposte(QWidget* parent);

// The pink ground a summary lies on; hidden.
QWidget* pannelloRiepilogo(QWidget* parent, const QString& name);

// Shows the window at once, or fades it in on the ticks of `timer` when the display options ask
// for that; a fade already under way ends at once. Returns the opacity step per tick (of 255).
int avviaDissolvenza(QWidget* window, QTimer* timer, int passo);
// One tick of the fade-in: the timer stops once the window is opaque.
void passoDissolvenza(QWidget* window, QTimer* timer, int passo);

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

// The arrows, the summary button, their captions and the frame round the summary button, along
// the bottom of the question page from the window's right edge.
struct TBarraInferiore {
    QPushButton* avanti;
    QPushButton* indietro;
    QPushButton* fineScheda;
    QLabel* successiva1;
    QLabel* successiva2;
    QLabel* precedente1;
    QLabel* precedente2;
    QLabel* riepilogo;
    QFrame* cornice;
};
void disponiBarraInferiore(const TBarraInferiore& barra, int larghezzaFinestra);

// The "back to the questions" and "close the exam" pair that shows with the summary; hidden.
struct TPulsantiRiepilogo {
    QWidget* pannello;
    QPushButton* modifica;
    QPushButton* conferma;
};
TPulsantiRiepilogo creaPulsantiRiepilogo(QWidget* parent);

// The page of a question with one statement and a "V"/"F" answer.
struct TPaginaDomanda {
    QWidget* navigatore;
    QLabel* figura;
    QWidget* testo;
    QLabel* lingua;
    QFrame* cornice;
    QPushButton* vero;
    QPushButton* falso;
    QLabel* etichettaVero;
    QLabel* etichettaFalso;
    QPushButton* audio;
    QLabel* etichettaAudio;
    QLabel* numero;
    QLabel* etichettaNumero;
};
// In a custom screen mode the places the page already has are kept; the statement's frame
// stands out of its text by `cornice`.
void disponiPaginaDomanda(const TPaginaDomanda& pagina, TvtScreenMode mode, int larghezzaFinestra, QRect testo,
                          QMargins cornice);

// The road sign of a summary row from the login's "Signal" package; null for no figure.
QImage figuraSegnale(const QString& figura);

} // namespace simlook
