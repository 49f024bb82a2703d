#pragma once

#include "engine/ConteggioDomande.h"
#include "results/model/JudgementBars.h"

#include <QDateTime>
#include <QString>

class ClientDataSet;

// Questions still available per kind for a student's stick. None is ever below zero: a student
// past the sheet limit has no exam questions left.
struct TDisponibiliKey {
    int MaxNormali = 0;
    int MaxDifficili = 0;
    int MaxDubbie = 0;
    int MaxErrori = 0;
    int MaxEsame = 0;
    int schedeDaSvolgere = 0;
};

// What the stick window shows of a student's work at school in the last six months.
struct TRiepilogoKey {
    bool letto = false; // the archive could be counted; otherwise nothing below is meant to be shown
    TConteggioDomande conteggio;
    TDisponibiliKey disponibili;
    QString html; // the summary's seven lists
    TBarreGiudizio barre;
    QString media; // the caption under the verdict
};

TDisponibiliKey disponibiliKey(const TConteggioDomande& c, int domandeXScheda, int maxSchede);
QString riepilogoHtml(const TConteggioDomande& c, const TDisponibiliKey& d);
// The bars, verdict, judgement and average for Svolte done and Errate wrong out of Totale; the
// words are always Italian.
TBarreGiudizio giudizioKey(int Totale, int Svolte, int Errate, int domandeXScheda, int larghezzaBarraSvolte,
                           QString* media);

// Counts the archive's answers since `adesso` minus six calendar months and builds the summary.
// The archive's position and filter are given back as they were.
TRiepilogoKey LeggiArchiviAllievo(ClientDataSet* archivio, const QDateTime& adesso, int domandeXScheda, int maxSchede,
                                  int larghezzaBarraSvolte = 0);
