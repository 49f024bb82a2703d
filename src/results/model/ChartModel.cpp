/*
 * Builds the chart's three series from the result samples and chooses which are shown. Samples in
 * use that pass the date threshold become points with a capped ratio and a label, in sample order.
 * A series can hold points and still be switched off, so a reader must go by attiva, not by the
 * number of points.
 */
#include "results/model/ChartModel.h"

#include "results/model/ChartAxis.h"
#include "results/model/ResultSamples.h"

namespace {

TPuntoGrafico punto(const TCampione& campione, const TDisegnoGrafico& d) {
    // The ratio is capped but the label keeps the real count: outside CQC with a maximum of 0.195,
    // 8 errors in 30 give 0.267, drawn at 0.195 and labelled "(8)".
    const float rapporto = d.NumDomXScheda > 0 ? float(campione.Errate) / float(d.NumDomXScheda) : 0.0f;
    // The count of errors apart from the date: "13/12.15" read as a date and a time.
    return {LimitaValoreGrafico(rapporto, d.SogliaErrGrph, d.modo),
            campione.Quando.toString(QStringLiteral("dd/MM")) + QStringLiteral(" (") +
                QString::number(campione.Errate) + QLatin1Char(')')};
}

void aggiungi(TSerieGrafico& serie, const TCampione& campione, const TDisegnoGrafico& d) {
    if (!campione.sIdsch.isEmpty() && !(campione.Quando < d.SogliaTimeline))
        serie.punti.append(punto(campione, d));
}

} // namespace

TGrafico DisegnaGrafico(const TCampioniRisultati& campioni, const TDisegnoGrafico& d) {
    TGrafico g;
    const bool statistica = d.GrResultMode == rmStatistica;
    for (int k = 1; k <= MaxCampioni; ++k) {
        if (!campioni.ArrMedieEsame[k].sIdsch.isEmpty())
            ++g.schedeInUso;
        aggiungi(g.serie[srEsame], campioni.ArrMedieEsame[k], d);
        // In rmEsame the other two series stay empty; in rmLegacy they are filled but not switched
        // on.
        if (d.GrResultMode != rmEsame) {
            aggiungi(g.serie[srNormali], campioni.ArrMedieNormali[k], d);
            aggiungi(g.serie[srDifficili], campioni.ArrMedieDifficili[k], d);
        }
    }
    if (!statistica) {
        g.serie[srEsame].attiva = true;
        return g;
    }
    switch (d.tipoIndice) {
    case trDomandeNormali:
        g.serie[srNormali].attiva = true;
        break;
    case trDomandeDifficili:
        g.serie[srDifficili].attiva = true;
        break;
    case trSchedeEsame:
        g.serie[srEsame].attiva = true;
        break;
    default:
        for (TSerieGrafico& s : g.serie)
            s.attiva = true;
        break;
    }
    return g;
}
