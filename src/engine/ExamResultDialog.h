#pragma once

#include "core/Vocabulary.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>

// The result dialog every exam window shows at the end of a sheet, without its widgets: what it
// says, which buttons it offers, and what each choice does.

// The dialog's results; a dialog closed without a button, or with any other result, counts as
// "Uscita".
enum TRisultatoEsito { EsitoCorrezione = 1, EsitoUscita = 2, EsitoNuova = 4, EsitoRisultati = 5 };

struct TBottoneEsito {
    QString caption;
    int result = EsitoUscita;
};

struct TDialogoEsito {
    QString caption;
    QString body; // the dialog's HTML
    QList<TBottoneEsito> buttons;
    QColor fill;
};

// The dialog for a sheet with `errori` errors and its verdict line: "Correzione" only when there is
// an error to review, "Nuova" only while another sheet can be drawn.
TDialogoEsito DialogoEsito(int errori, const QString& esito, bool nuovaPossibile);

// What the choices do; an empty action does nothing.
struct TAzioniEsito {
    std::function<int(const TDialogoEsito&)> mostra; // runs the dialog and returns its result
    std::function<bool()> nuovaPossibile;
    std::function<void()> fermaAudio;
    std::function<void()> risultati;  // the results window, modal; the dialog comes back after it
    std::function<void()> correzione; // the review of the wrong questions in the quiz form
    std::function<void()> nuova;      // a new sheet in the same window
    std::function<void()> uscita;     // the window closes
};

// Shows the dialog until a choice other than "Risultati" is made and returns that choice.
int ComputaErrori(int errori, const QString& esito, const TAzioniEsito& azioni);

// What follows the closing of an exam window.
enum class TDopoChiusuraEsame {
    PannelliLogin, // the internal menu is on: the login panels show again
    CoperturaMenu, // the forms behind are greyed before the main menu shows
    Nulla,         // the quiz form's review follows, or the edition has no login panels
};
TDopoChiusuraEsame DopoChiusuraEsame(bool menuInterno, TOperateModes mode, bool correzioneVisibile);
