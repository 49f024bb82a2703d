/*
 * Turns option words into the settings the results window opens with: its first mode and kind, the
 * number of sheets on a chart page and the steps of its fade-in. The functions keep no state and
 * do not call each other. A word they do not know leads to a default instead of an error.
 */
#include "results/model/ResultsOpening.h"

namespace {
constexpr int SchedePerPaginaIniziali = 15;
constexpr int AlphaPieno = 255;
} // namespace

TAperturaRisultati ScegliModoRisultati(const QString& PResultOpenMode, const QString& PResultEsameStyle,
                                       TOperateModes operateMode, int entryContext) {
    TAperturaRisultati apertura;
    apertura.GrEsameMode = PResultEsameStyle == QLatin1String("Tempo") ? rmEsame : rmLegacy;
    apertura.EntryContext = entryContext;
    // Tested first, so a launch with omCustomKey goes by its entry context even when the option
    // says "Generale".
    if (PResultOpenMode == QLatin1String("Contestuale") || operateMode == omCustomKey) {
        apertura.GrResultMode = entryContext == trSchedeEsame ? apertura.GrEsameMode : rmStatistica;
    } else if (PResultOpenMode == QLatin1String("Generale")) {
        apertura.EntryContext = trSchedeEsame;
        apertura.GrResultMode = rmStatistica;
    } else {
        apertura.EntryContext = trSchedeEsame;
        apertura.GrResultMode = apertura.GrEsameMode;
    }
    return apertura;
}

int SchedePerPaginaDaOpzione(const QString& PResultDomXpagGrph) {
    bool numero = false;
    const int schede = PResultDomXpagGrph.trimmed().toInt(&numero);
    // A page of no sheets would leave the chart's paging nothing to divide by.
    return numero && schede > 0 ? schede : SchedePerPaginaIniziali;
}

TDissolvenza PassiDissolvenza(const QString& PGraphPerform, const QString& PImgsFormsFade, int coreFisici) {
    TDissolvenza dissolvenza;
    const bool minime = PGraphPerform == QLatin1String("Minime");
    const int passo = minime ? 35 : 5;
    dissolvenza.pausaMs = minime ? 0 : (coreFisici <= 2 ? 1 : 2);
    if (PImgsFormsFade == QLatin1String("Abilitata")) {
        for (int alpha = 0; alpha <= AlphaPieno; alpha += passo)
            dissolvenza.alpha.append(alpha);
    }
    // Steps of 5 land on 255 by themselves, steps of 35 stop at 245 and need it added; with no
    // fade the list is empty and gets 255 alone.
    if (dissolvenza.alpha.isEmpty() || dissolvenza.alpha.last() != AlphaPieno)
        dissolvenza.alpha.append(AlphaPieno);
    return dissolvenza;
}
