/*
 * Holds the layout decisions of the results window as plain values: sizes per screen mode, frame
 * and panels per display mode, the two notices, and the panel's rich text. The functions keep no
 * state between calls and depend on their arguments, apart from the texts looked up through
 * sessionText. Several return positional lists, so reordering the fields of those structs in the
 * header would silently shift the values.
 */
#include "results/model/ResultsLayout.h"

#include "core/FormatSettings.h"
#include "core/Globals.h"
#include "core/TextTable.h"

#include <QRegularExpression>

namespace {

constexpr int GiorniAvviso = 30;

} // namespace

// Screen modes not listed fall back to the struct's own defaults, 1000 by 720 with axis widths of
// 0.
TDimensioniFinestra ResizeInterfaccia(TvtScreenMode ScreenMode) {
    switch (ScreenMode) {
    case smNormal:
        return {986, 720, 83, 43, 74};
    case smFilm:
    case smWide:
        return {1200, 720, 90, 50, 80};
    default:
        return {};
    }
}

// The button's text and hint describe the other view: statistics offer the exam evaluation, the
// two exam modes offer statistics.
TFrameModo FrameModo(TResultModes mode) {
    if (mode == rmStatistica)
        return {Txt::ValutazionePerLEsame,
                "Per analizzare il lavoro svolto soprattutto sulla simulazione esame",
                nullptr,
                nullptr,
                true,
                true,
                true,
                250,
                true};
    const char* hint =
        "Per analizzare il lavoro svolto più dettagliatamente per tipologia, argomenti e periodo temporale";
    // Sheet by sheet the arrows move one sheet and the chart is taller, 296 against 250, with the
    // time line off.
    if (mode == rmLegacy)
        return {Txt::ValutazioniStatistiche,
                hint,
                "Scorrimento del grafico indietro di una scheda",
                "Scorrimento del grafico avanti di una scheda",
                false,
                false,
                false,
                296,
                false};
    return {Txt::ValutazioniStatistiche,
            hint,
            "Scorrimento del grafico indietro di una pagina",
            "Scorrimento del grafico avanti di una pagina",
            false,
            false,
            false,
            250,
            true};
}

// Starts from the struct's defaults, and each case sets what differs from them. A new field
// therefore needs a default that suits the modes that do not mention it.
TLayoutRisultati LayoutRisultati(TResultModes mode, TModalitaQuiz modo) {
    // Current and old CQC modes share one set of judgement positions, spaced wider in both exam
    // modes; statistics use a single set for every quiz mode.
    const bool cqc = IsModalitaCqc(modo) || IsModalitaCqcOld(modo);
    TLayoutRisultati l;
    switch (mode) {
    case rmLegacy:
        l.LbSkInGraphScadenza = true;
        l.topGiudizi = cqc ? std::array<int, 5>{27, 80, 134, 186, 208} : std::array<int, 5>{27, 58, 88, 119, 149};
        break;
    case rmEsame:
        l.SlbNumSchede = true;
        l.LbSkInGraphSchede = true;
        l.chartPanning = false;
        l.topGiudizi = cqc ? std::array<int, 5>{22, 57, 94, 145, 164} : std::array<int, 5>{22, 47, 71, 95, 119};
        break;
    case rmStatistica:
        l.assiEsame = false;
        l.panning = false;
        l.SpGraphNav = true;
        l.SlGiudizioLeft10 = true;
        l.LbresultMargin = 380;
        l.Lbresult = Txt::DomandeSelezionate;
        l.LbSpGraphicsWidth = 420;
        l.LbInfoBars = false;
        l.PanelBarsInBasso = true;
        l.captionFontSize = 9;
        l.etichetteNumeriche = true;
        l.topGiudizi = {34, 58, 82, 105, 129};
        l.chartMarginLeft = 2;
        l.chartMarginRight = 15;
        l.chartPanning = false;
        break;
    }
    return l;
}

TAvvisoSchede AvvisoSchede(TResultModes mode, int tipoIndice, int G, int NumMaxFSchede) {
    TAvvisoSchede a;
    // The notice appears on reaching the maximum, not after passing it: with a maximum of 610, 609
    // sheets show nothing and 610 do.
    if (G < NumMaxFSchede)
        return a;
    switch (mode) {
    case rmLegacy:
        return {true, sessionText(Txt::RaggiuntoMassimoSchede), 70, 75, 140};
    case rmEsame:
        return {true, sessionText(Txt::RaggiuntoMassimoSchede), 90, 45, 125};
    case rmStatistica:
        if (tipoIndice == trSchedeEsame)
            return {true, sessionText(Txt::NumeroMassimoSchede), 140, 45, 125};
        return a;
    }
    return a;
}

TScadenzaPermesso ScadenzaPermesso(const QDateTime& DtScadenzaFR, const QDateTime& adesso) {
    TScadenzaPermesso s;
    // Both the program's empty date and the zero date of a record never filled mean "no expiry".
    if (!DtScadenzaFR.isValid() || DtScadenzaFR.date() <= DataNulla.date())
        return s;
    s.visibile = true;
    // Strictly later: at the very instant of expiry the permit still counts as valid.
    const bool scaduto = adesso > DtScadenzaFR;
    s.testo = sessionText(Txt::ScadenzaFoglioRosa) + (scaduto ? sessionText(Txt::ScadutoIl) : QString()) +
              FormatDateTime(QStringLiteral("dd mmmm yyyy"), DtScadenzaFR, FormatSettingsIta);
    // daysTo counts midnights, not spans of 24 hours: from 1 March 23:00 to 31 March 01:00 is 30
    // days and takes the near colour. A past expiry gives zero or less.
    const qint64 giorni = adesso.daysTo(DtScadenzaFR);
    s.colore = scaduto || giorni <= GiorniAvviso ? ColoreScadenzaVicina : ColoreScadenzaLontana;
    return s;
}

// Replaces text patterns rather than parsing the markup, so size must be the first attribute of
// its FONT tag. A second pass changes nothing, since none of the rewritten forms match again.
QString HtmlPannello(const QString& miniHtml) {
    static const QRegularExpression dimensione(QStringLiteral("<FONT size=\"(\\d+)\""),
                                               QRegularExpression::CaseInsensitiveOption);
    // Six hex digits must follow the quote directly, so a colour that already has its # is left
    // alone.
    static const QRegularExpression colore(QStringLiteral("color=\"([0-9A-Fa-f]{6})\""));
    static const QRegularExpression lista(QStringLiteral("<UL>"), QRegularExpression::CaseInsensitiveOption);
    QString html = miniHtml;
    // A list of one line each: the usual space around every list would push the last lines out of
    // the panel.
    html.replace(lista, QStringLiteral("<UL style=\"margin-top:2px;margin-bottom:2px\">"));
    html.replace(dimensione, QStringLiteral("<FONT style=\"font-size:\\1pt\""));
    html.replace(colore, QStringLiteral("color=\"#\\1\""));
    return html;
}
