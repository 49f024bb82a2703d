#pragma once

#include "platform/Clock.h"
#include "results/model/ResultSamples.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <functional>

// The archived exam sheets: the list of a period, one sheet's caption and answers, and its
// questions four at a time.

// The period of the list: the numSk newest sheets (1..609), or those between da and a.
struct TTimeRange {
    int numSk = 0;
    QDateTime da;
    QDateTime a;
    QString str; // the period's name
};

// Item Indice of the period selector ("Ultime 30 schede", "Solo oggi" ... "Dall'inizio a oggi") at
// the time `adesso`; an index outside the list counts as the first item.
TTimeRange ImpostaTimeRangeStorico(int Indice, const QDateTime& adesso = platform::clock().now());

struct TVoceStorico {
    QString caption;   // the sheet's id, "E012"
    QString info;      // its date, "03-feb-25"
    int progresso = 0; // percent wrong
    int tag = 0;       // its entry in ArrStoricoEsame
};

struct TListaStorico {
    QList<TVoceStorico> voci; // newest first
    int totale = 0;           // sheets in the history with their answers
    QString LbSchede;         // "30 schede in lista ..." or "Nessuna scheda disponibile ..."
};

TListaStorico CaricaSchedeStorico(const TArrCampioni<TStoricoEsame>& storico, const TTimeRange& Range);

// "Scheda E012 del 03-02-2025 ore 10:41 - un errore commesso su 30 domande svolte".
QString DidascaliaScheda(const TStoricoEsame& scheda);
// The sheet's number, as its spinner shows it (12 for E012).
int NumeroScheda(const TStoricoEsame& scheda);

// One position of an archived sheet.
struct TDomandaScheda {
    bool letta = false; // the list held a readable item for this position
    int IdMaster = 0;
    QString Svolta; // "V", "F", or empty when unanswered
    bool ok = false;
};

inline constexpr int MaxPosizioniScheda = 70;

struct TDomandeScheda {
    std::array<TDomandaScheda, MaxPosizioniScheda> posizioni; // position n at [n - 1]
    int numero = 0;                                           // positions of the sheet, 0..70

    const TDomandaScheda& operator[](int n) const { return posizioni.at(static_cast<std::size_t>(n - 1)); }
    // Wrong or unanswered: the sheet counted it as an error.
    bool errata(int n) const { return (*this)[n].letta && !(*this)[n].ok; }
};

// The answers of a sheet from its list "[01_1234_V_V][02_0087__F][03_A234_F_F]...": position n of
// 1..TotDomande (at most 70) from its item, its identifier as engine/DomandeEsame decodes it (the
// whole number of earlier versions too). An item that is not of that form, names another position,
// repeats one already read or lies past the list's 1024 characters leaves its position unread.
TDomandeScheda LeggiListaRisposte(const QString& lista, int TotDomande);

// What a question row of the sheet panel shows.
struct TRigaDomanda {
    int numero = 0; // the question's position; 0: the row is empty
    QString testo;
    bool conFigura = false;
    int figura = 0; // road-sign id in the "Signal" package
    bool casellaV = false;
    bool casellaF = false;
    int coloreV = 0;
    int coloreF = 0;
    bool segnoErrore = false;
};

inline constexpr int ColoreGiusta = 32768;
inline constexpr int ColoreSbagliata = 255;
inline constexpr int ColoreTerzinaErrata = 8421504;

struct TVistaDomande {
    std::array<TRigaDomanda, 4> righe;
    bool BtFindErr = false;
    bool BtScrollUp = false;
    bool BtScrollDw = false;
};

// The question bank's text and road-sign number of a question id; false when there is none.
using TCercaDomanda = std::function<bool(int id, QString& testo, QString& figura)>;

// Four questions from position Top + 1. In CAP-B a triplet with any wrong statement is one error:
// its three rows show the mark and its right "V" answers turn grey.
TVistaDomande VisualizzaDomandeScheda(const TDomandeScheda& domande, int Top, bool capB, const TCercaDomanda& cerca);

// The top that brings the next error after the first shown row into the first row, at most the
// last four rows; -1 when there is none (the next search starts again at the first question).
int ProssimoErrore(const TDomandeScheda& domande, int Top);
