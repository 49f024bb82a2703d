/*
 * Works out which part of the results chart is in view: a sliding window in rmLegacy, numbered
 * pages in the other modes. The caller holds the window or the pages, passes them in after each
 * button press, drag or wheel step, and then asks for the labels that match the new state. The
 * tests that stop the legacy window at either end also switch its buttons and hot spots, so the
 * two agree.
 */
#include "results/model/ChartPaging.h"

#include "core/Globals.h"
#include "core/TextTable.h"

#include <cmath>

namespace {

constexpr int PaginaPredefinita = 15;
constexpr int PaginaMinimaRotella = 10;
constexpr int PaginaMassima = 30;
constexpr int PaginaMinimaPulsanti = 2;
constexpr int PixelPerPagina = 5;
constexpr int MargineHotSpot = 30;

int arrotondaPari(double x) {
    // Under the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4.
    return static_cast<int>(std::nearbyint(x));
}

// Whole pages of `passo` points needed for `punti`, at least one.
int pagineDi(int punti, int passo) {
    if (passo < 1 || punti <= 0)
        return 1;
    // Rounds up: 45 points by 15 give 59 / 15 = 3 pages, 46 points give 4.
    return (punti + passo - 1) / passo;
}

} // namespace

TFinestraAsse FinestraLegacyIniziale(int N, int M) {
    if (N < M)
        return {0, double(M)};
    return {double(N - M), double(N)};
}

bool IndietroLegacyPossibile(const TFinestraAsse& finestra) {
    return finestra.minimo > 0;
}

bool AvantiLegacyPossibile(const TFinestraAsse& finestra, int N) {
    return N > finestra.massimo;
}

TFinestraAsse ScorriLegacy(const TFinestraAsse& finestra, bool indietro, int N, int M) {
    if (indietro ? !IndietroLegacyPossibile(finestra) : !AvantiLegacyPossibile(finestra, N))
        return finestra;
    // Rounding the right edge first brings a dragged window back to whole positions: 29.6..44.6
    // moved back becomes 29..44, the same as from 30..45.
    const int m = arrotondaPari(finestra.massimo) + (indietro ? -1 : 1);
    if (m - M < 0)
        return {0, double(M)};
    return {double(m - M), double(m)};
}

TFinestraAsse TrattieniLegacy(const TFinestraAsse& finestra, int N, int M) {
    if (finestra.minimo < 0)
        return {0, double(M)};
    if (N < finestra.massimo)
        return {double(N - M), double(N)};
    return finestra;
}

int TPagineGrafico::pagine() const {
    return dimensione < 1 ? 1 : pagineDi(punti, dimensione);
}

void TPagineGrafico::vaiA(int nuova) {
    // The upper bound comes from punti and dimensione, so both must be set before moving. Changing
    // them later does not correct pagina until the next call.
    pagina = qBound(1, nuova, pagine());
}

int SchedePerPagina(int N, int M) {
    if (M < 1)
        M = PaginaPredefinita;
    if (N % M == 0)
        return M;
    int p = PaginaPredefinita;
    for (int c = 14; c <= 30; ++c) {
        if (N % c == 0) {
            p = c;
            break;
        }
    }
    if (N % p == 0)
        return p;
    // Nothing from 14 to 30 divides N. The largest size that leaves more than 20 on the last page
    // is taken, or a divisor from 10 to 13. 47 sheets give 26, with 21 on the second page; 31
    // sheets find neither and get 15.
    for (int c = 30; c >= 10; --c) {
        if (N % c == 0 || N % c > 20)
            return c;
    }
    return p;
}

TPagineGrafico PagineIniziali(TResultModes GrResultMode, int punti, int M) {
    TPagineGrafico pagine;
    pagine.punti = punti;
    pagine.dimensione = GrResultMode == rmLegacy ? M : SchedePerPagina(punti, M);
    if (GrResultMode == rmStatistica)
        pagine.vaiA(1);
    else
        pagine.ultima();
    return pagine;
}

THotSpot PosizioneHotSpot(int larghezzaGrafico, int altezzaGrafico, int larghezzaAsse, int larghezzaPannello,
                          int margineDestro) {
    THotSpot h;
    h.sinistro = {larghezzaAsse, 20, larghezzaGrafico / 12, altezzaGrafico - 40};
    const int larghezzaDestro = h.sinistro.width + 6;
    h.destro = {larghezzaPannello - larghezzaDestro - margineDestro - 6, 20, larghezzaDestro, altezzaGrafico - 40};
    return h;
}

int DimensionePaginaPiu(int dimensione, int punti) {
    // The limit of 30 is not applied here; EtichettePagine turns BtNumSchedeR off at that size.
    return dimensione < punti ? dimensione + 1 : dimensione;
}

int DimensionePaginaMeno(int dimensione) {
    return dimensione > PaginaMinimaPulsanti ? dimensione - 1 : dimensione;
}

int DimensionePaginaRotella(int dimensione, int delta) {
    if (dimensione < 1)
        return PaginaMassima;
    if (delta > 0)
        return dimensione > PaginaMinimaRotella ? dimensione - 1 : dimensione;
    // A size below 10, which the buttons can reach, jumps to 10; one already above 30 stays as it
    // is.
    return qMax(PaginaMinimaRotella, dimensione < PaginaMassima ? dimensione + 1 : dimensione);
}

int PaginaTrascinata(int pagina, int pagine, int dx) {
    // 12 pixels to the right go back 12 / 5 = 2 pages, while 4 pixels either way change nothing.
    const int nuova = pagina - dx / PixelPerPagina; // toward zero, as the drag was always measured
    return nuova >= 0 && nuova <= pagine ? nuova : pagina;
}

TEtichetteGrafico EtichetteLegacy(int N, int M, const TFinestraAsse& finestra, int altezzaGrafico) {
    TEtichetteGrafico e;
    const int passo = qMax(M, 1);
    // The page shown of all the pages of M sheets the sheets fill (45 sheets by 15: three pages).
    const int pagina = arrotondaPari(finestra.minimo / passo) + 1;
    e.SlPanning = QString::number(pagina) + QLatin1Char('/') + QString::number(pagineDi(N, passo));
    e.BtPanningL = IndietroLegacyPossibile(finestra);
    e.BtPanningR = AvantiLegacyPossibile(finestra, N);
    const int ampiezza = arrotondaPari(finestra.massimo - finestra.minimo);
    // Sheets past the right edge mean the newest are out of view, so the caption gives no count.
    // Otherwise the smaller number is named: 10 sheets in the window 0..15 count as 10.
    if (N > finestra.massimo)
        e.LbSpGraphics = sessionText(Txt::RisultatiOttenutiSulle) + sessionText(Txt::SchedeFacSimileEsame);
    else
        e.LbSpGraphics = sessionText(Txt::RisultatiOttenutiSulleUltime) + QString::number(N < ampiezza ? N : ampiezza) +
                         sessionText(Txt::SchedeFacSimileEsame);
    e.hotSpot = true;
    // A height of 0 leaves no area to press on a side where paging is not possible.
    e.altezzaHsLeft = e.BtPanningL ? altezzaGrafico - MargineHotSpot : 0;
    e.altezzaHsRight = e.BtPanningR ? altezzaGrafico - MargineHotSpot : 0;
    return e;
}

TEtichetteGrafico EtichettePagine(TResultModes GrResultMode, int punti, const TPagineGrafico& pagine,
                                  const QDateTime& SogliaTimeline, int altezzaGrafico) {
    TEtichetteGrafico e;
    e.LbSpGraphics = sessionText(Txt::RisultatiEserciziDal) +
                     SogliaTimeline.toString(QStringLiteral("dd/MM/yy, hh:mm")) + sessionText(Txt::Finora) +
                     QStringLiteral(" (") + QString::number(punti) + sessionText(Txt::Schede) + QLatin1Char(')');
    // The other modes get the caption alone: the empty texts leave their labels unchanged, and
    // hotSpot stays false so the heights do not apply.
    if (GrResultMode != rmEsame)
        return e;
    e.SlPanning = QString::number(pagine.pagina) + QLatin1Char('/') + QString::number(pagine.pagine());
    e.SlbNumSchede = QString::number(pagine.dimensione);
    e.BtPanningL = pagine.pagina > 1;
    e.BtPanningR = pagine.pagina < pagine.pagine();
    e.BtNumSchedeL = pagine.dimensione > PaginaMinimaPulsanti;
    e.BtNumSchedeR = pagine.dimensione < PaginaMassima;
    e.hotSpot = true;
    e.altezzaHsLeft = e.BtPanningL ? altezzaGrafico - MargineHotSpot : 0;
    e.altezzaHsRight = e.BtPanningR ? altezzaGrafico - MargineHotSpot : 0;
    return e;
}
