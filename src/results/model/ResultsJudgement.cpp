/*
 * Composes the judgement panel: bars, average, heading and hints. In rmLegacy the figures come
 * from the history through MediaErroriLast15 and the counts are not looked at. In the other modes
 * tipoDi picks one kind's figures out of the counts, ImpostaBarreGiudizio turns them into bars,
 * and the history is not touched. The words are then chosen by mode and, for statistics, by screen
 * width.
 */
#include "results/model/ResultsJudgement.h"

#include "core/Globals.h"
#include "core/TextTable.h"

namespace {

struct Tipo {
    int totale, svolte, errate;
    // The hints are read through QLatin1String, so they must stay plain ASCII.
    const char* hintMedia;
    const char* hintGiudizio;
};

Tipo tipoDi(const TConteggiRisultati& k, int tipoIndice) {
    const TConteggioDomande& c = k.c;
    switch (tipoIndice) {
    case trDomandeNormali:
        return {c.TotNormali, c.SvolteNormali, c.ErrateNormali,
                "Media degli errori commessi sulle sole domande normali nel periodo selezionato",
                "Giudizio relativo alle sole domande normali nel periodo selezionato"};
    case trDomandeDifficili:
        return {c.TotDifficili, c.SvolteDifficili, c.ErrateDifficili,
                "Media degli errori commessi sulle sole domande difficili nel periodo selezionato",
                "Giudizio relativo alle sole domande difficili nel periodo selezionato"};
    case trSchedeEsame:
        return {c.TotEsame, c.SvolteEsame, c.ErrateEsame,
                "Media degli errori commessi sulle sole domande fac-simile esame nel periodo selezionato",
                "Giudizio relativo alle sole schede fac-simile esame nel periodo selezionato"};
    // The general view and any unknown index land here. The total is added up from the three
    // kinds, so 100 normal, 50 difficult and 300 exam questions give 450, while done and wrong
    // answers come ready summed.
    default:
        return {c.TotNormali + c.TotDifficili + c.TotEsame, k.SvolteTot, k.ErrateTot,
                "Media degli errori commessi complessivamente su tutte le domande nel periodo selezionato",
                "Giudizio complessivo sugli errori commessi su tutte le domande nel periodo selezionato"};
    }
}

} // namespace

// The mode arrives twice: richiesta's picks the branch here, impostazioni's decides on the double
// bar in ImpostaBarreGiudizio. Callers have to keep the two equal.
TGiudizioRisultati GiudizioRisultati(const TConteggiRisultati& conteggi, ClientDataSet* storico,
                                     const TRichiestaGiudizio& richiesta, const TImpostazioniBarre& impostazioni) {
    TGiudizioRisultati g;
    if (richiesta.GrResultMode == rmLegacy) {
        const TMediaUltimeSchede ultime = MediaErroriLast15(storico, richiesta.MaxNumSkedeGraph, impostazioni);
        // When the history was not read, barre holds bare defaults and barreImpostate false tells
        // the window not to apply them; the labels are still composed, with the text for no
        // average.
        g.barreImpostate = ultime.letta;
        g.barre = ultime.barre;
        // The words name the sheets drawn in the chart, while the average above is asked for up to
        // MaxNumSkedeGraph sheets.
        const QString schede = QString::number(richiesta.schedeNelGrafico);
        g.LbMedia = sessionText(Txt::MediaErroriSulleUltime) + schede + sessionText(Txt::SchedeFacSimileEsame) +
                    QStringLiteral(": ") + ultime.media;
        g.hintMedia = QStringLiteral("Media degli errori commessi sulle ultime ") + schede +
                      QStringLiteral(" schede fac-simile esame");
        g.LbGiudizio =
            sessionText(Txt::GiudizioSulleUltime) + schede + sessionText(Txt::SchedeFacSimileEsame) + QLatin1Char(':');
        g.hintGiudizio =
            QStringLiteral("Giudizio relativo alle ultime ") + schede + QStringLiteral(" schede fac-simile esame");
        return g;
    }
    const bool esame = richiesta.GrResultMode == rmEsame;
    // The exam mode judges exam sheets whatever the kind index says.
    const Tipo tipo = tipoDi(conteggi, esame ? trSchedeEsame : richiesta.tipoIndice);
    g.barre = ImpostaBarreGiudizio(tipo.totale, tipo.svolte, tipo.errate, impostazioni);
    g.barreImpostate = true;
    g.LbMedia = sessionText(Txt::MediaErrori) + g.barre.media;
    // Statistics on the normal screen get the short wording: no period after the average and a
    // single blank as heading.
    const bool stretto = !esame && richiesta.screenMode == smNormal;
    if (!stretto)
        g.LbMedia += sessionText(Txt::NelPeriodoSelezionato);
    if (esame) {
        g.LbGiudizio = sessionText(Txt::GiudizioSchedeFacSimile);
        g.hintMedia =
            QStringLiteral("Media degli errori commessi sulle schede fac-simile esame nel periodo selezionato");
        g.hintGiudizio = QStringLiteral("Giudizio relativo alle schede fac-simile esame nel periodo selezionato");
    } else {
        g.LbGiudizio = stretto ? QStringLiteral(" ") : sessionText(Txt::GiudizioPeriodoSelezionato);
        g.hintMedia = QLatin1String(tipo.hintMedia);
        g.hintGiudizio = QLatin1String(tipo.hintGiudizio);
    }
    return g;
}
