#pragma once

#include "results/model/ResultModes.h"

#include <QDateTime>
#include <QString>

// How the results chart moves along its points: in rmLegacy a window of M sheets slides along the
// bottom axis; in the other modes the chart shows pages of a chosen size.

// The bottom axis of rmLegacy, in point positions (a point's x is its place in its series).
struct TFinestraAsse {
    double minimo = 0;
    double massimo = 0;
    bool operator==(const TFinestraAsse&) const = default;
};

// The newest M of N sheets, or 0..M when there are fewer.
TFinestraAsse FinestraLegacyIniziale(int N, int M);
// One sheet back (indietro) or forward, as the paging buttons and the hot spots move it; a button
// that is disabled (nothing further that way) leaves the window as it is.
TFinestraAsse ScorriLegacy(const TFinestraAsse& finestra, bool indietro, int N, int M);
// After a drag the window is held inside the sheets.
TFinestraAsse TrattieniLegacy(const TFinestraAsse& finestra, int N, int M);
bool IndietroLegacyPossibile(const TFinestraAsse& finestra);
bool AvantiLegacyPossibile(const TFinestraAsse& finestra, int N);

// The pages of rmEsame and rmStatistica.
struct TPagineGrafico {
    int punti = 0;       // points of the longest series shown
    int dimensione = 15; // points per page; 0 or less: all on one page
    int pagina = 1;      // 1-based

    int pagine() const;
    void vaiA(int nuova); // held inside 1..pagine()
    void ultima() { vaiA(pagine()); }
};

// A page size for N exam points when M sheets per page do not divide them evenly: a size between
// 14 and 30 that divides them, else one whose last page is nearly full, else 15.
int SchedePerPagina(int N, int M);

// The pages after a recount: sheet by sheet M sheets to a page on the last page, over time the
// page size for the points on the last page, in the statistics mode on the first page.
TPagineGrafico PagineIniziali(TResultModes GrResultMode, int punti, int M);

// The page size after a press of the page-size buttons ("+" grows while below the points, "-"
// shrinks while above 2).
int DimensionePaginaPiu(int dimensione, int punti);
int DimensionePaginaMeno(int dimensione);
// The page size after a wheel step: away from the user (delta > 0) one smaller down to 10, toward
// the user one larger up to 30 and at least 10; a chart on one page starts from 30.
int DimensionePaginaRotella(int dimensione, int delta);
// The page a drag of dx pixels leads to: five pixels a page, backward when dragging right; a page
// outside the chart leaves the current one.
int PaginaTrascinata(int pagina, int pagine, int dx);

// The chart's page labels and paging buttons (an empty text leaves that label as it is).
struct TEtichetteGrafico {
    QString SlPanning;
    QString SlbNumSchede;
    QString LbSpGraphics;
    bool BtPanningL = false;
    bool BtPanningR = false;
    bool BtNumSchedeL = false;
    bool BtNumSchedeR = false;
    bool hotSpot = false; // the hot spots' heights below apply
    int altezzaHsLeft = 0;
    int altezzaHsRight = 0;
};

// The hot spots over the chart's left and right edges that page while held.
struct TRettangolo {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TRettangolo&) const = default;
};
struct THotSpot {
    TRettangolo sinistro;
    TRettangolo destro;
};
// margineDestro: the chart's right margin and inner right margin together.
THotSpot PosizioneHotSpot(int larghezzaGrafico, int altezzaGrafico, int larghezzaAsse, int larghezzaPannello,
                          int margineDestro);

// rmLegacy: N sheets, M per window.
TEtichetteGrafico EtichetteLegacy(int N, int M, const TFinestraAsse& finestra, int altezzaGrafico);
// rmEsame and rmStatistica: `punti` are the points named in the caption (in rmStatistica those of
// the series of the kind index, all three for index 0).
TEtichetteGrafico EtichettePagine(TResultModes GrResultMode, int punti, const TPagineGrafico& pagine,
                                  const QDateTime& SogliaTimeline, int altezzaGrafico);
