/*
 * Supplies the scale of the results chart for a quiz mode: axis maximum and step, back wall, and
 * the judgement words with their colours. ImpostaParametriGrafico yields the maximum that
 * LimitaValoreGrafico later takes to cap each ratio, and the number of allowed errors from which
 * SettaLabelsGrafico picks its labels. The words follow the language of the student session.
 */
#include "results/model/ChartAxis.h"

#include "core/AsciiCase.h"
#include "core/Globals.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"

namespace {

bool isCqc(TModalitaQuiz modo) {
    return IsModalitaCqc(modo) || IsModalitaCqcOld(modo);
}

QString parola(Txt riga) {
    return MaiuscoleAscii(tableText(riga, studentSession().IdLingua));
}

} // namespace

TParametriGrafico ImpostaParametriGrafico(TModalitaQuiz modo, TResultModes GrResultMode) {
    TParametriGrafico p;
    p.NumDomXScheda = GetNumDomXScheda(modo);
    p.NumMaxFSchede = GetNumMaxFSchede(modo);
    p.NumErrsIdoneo = GetNumErrsIdoneo(modo);
    p.LAxisMaxOffst = GrResultMode == rmLegacy ? 28 : 23;
    // Maximum and step belong together: 0.15 / 0.025 makes six steps, 0.195 / 0.033 about six,
    // 0.0984 / 0.0083 about twelve. Change one and the number of steps changes too.
    switch (modo) {
    case mqSuperC1:
    case mqSuperC0:
    case mqSuperCx:
    case mqSuperD1:
    case mqSuperDx:
    case mqRevAm:
        p.SogliaErrGrph = 0.15f;
        p.LAxisIncremnt = 0.025f;
        break;
    case mqOld1M:
    case mqOld2P:
    case mqCqc1M:
    case mqCqc2P:
        p.SogliaErrGrph = 0.0984f;
        p.LAxisIncremnt = 0.0083f;
        break;
    case mqCapB:
        p.SogliaErrGrph = 0.1f;
        p.LAxisIncremnt = 0.0172f;
        break;
    default:
        p.SogliaErrGrph = 0.195f;
        p.LAxisIncremnt = 0.033f;
        break;
    }
    switch (p.NumErrsIdoneo) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
        p.sfondo = p.NumErrsIdoneo;
        break;
    default:
        p.sfondo = 0;
        break;
    }
    return p;
}

TEtichetteGiudizio SettaLabelsGrafico(int NumErrsIdoneo, TResultModes GrResMode, TResultModes GrResultMode) {
    TEtichetteGiudizio e;
    // Position of INSUFFICIENTE among the labels; the others after OTTIMO are the passing grades.
    int insufficiente = -1;
    std::array<std::optional<QString>, 5> testi;
    const QString ottimo = parola(Txt::Ottimo);
    switch (NumErrsIdoneo) {
    case 1:
        // An empty QString blanks an unused label, whereas nullopt in the default case leaves the
        // label's text alone.
        testi = {ottimo, parola(Txt::Insufficiente), QString(), QString(), QString()};
        insufficiente = 1;
        break;
    case 2:
        testi = {ottimo, parola(Txt::Sufficiente), parola(Txt::Insufficiente), QString(), QString()};
        insufficiente = 2;
        break;
    case 3:
        testi = {ottimo, parola(Txt::Buono), parola(Txt::Sufficiente), parola(Txt::Insufficiente), QString()};
        insufficiente = 3;
        break;
    case 4:
    case 6:
        testi = {ottimo, parola(Txt::Buono), parola(Txt::Discreto), parola(Txt::Sufficiente),
                 parola(Txt::Insufficiente)};
        insufficiente = 4;
        break;
    default:
        testi = {ottimo, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
        break;
    }
    if (GrResMode == rmLegacy || GrResultMode == rmEsame)
        e.testi = testi;
    if (insufficiente > 0) {
        // Label 0 gets no colour. With two allowed errors, label 2 takes the failing colour and
        // labels 1, 3 and 4 the other one, although 3 and 4 have no word.
        for (int i = 1; i < 5; ++i)
            e.colori[i] = i == insufficiente ? ColoreInsufficiente : ColoreGiudizio;
        if (NumErrsIdoneo == 6 && GrResMode == rmStatistica)
            e.colori[insufficiente] = ColoreGiudizio;
    }
    return e;
}

float LimitaValoreGrafico(float valore, float SogliaErrGrph, TModalitaQuiz modo) {
    // The negated test also returns a NaN unchanged.
    if (!(valore > SogliaErrGrph))
        return valore;
    if (isCqc(modo)) {
        // With a maximum of 0.0984, a ratio of 0.105 is drawn at 0.0984 and one of 0.12 at 0.1074.
        const float oltre = SogliaErrGrph + 0.009f;
        return valore > oltre ? oltre : SogliaErrGrph;
    }
    return SogliaErrGrph;
}
