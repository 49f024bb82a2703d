/*
 * Splits a stick's questions among five kinds and works out what the counters may offer for each.
 * The work goes through one current kind: CaricaParziale selects it and returns the bar's
 * settings, AssegnaNumDomParziale stores its count, and AssegnaNumDomTotale then rebuilds the
 * running total that DomandeDisponibili subtracts from N. The presets follow the same path,
 * choosing the kind before each assignment. Apart from Azzera, the other methods turn this state
 * into numbers, sequence types or text without changing it.
 */
#include "stick/model/StickAssignment.h"

#include "stick/model/KeyLimits.h"
#include "toolbox/ToolsText.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

void TStickAssignment::Azzera() {
    for (TRecDomkeySeq& r : ArrDomkeySeq)
        r.NumeroDomande = 0;
    NumDomXkeyTot = 0;
    ParzialeCorrente = ksNone;
}

// The answer is the room still free for the kind, whose own stored count is already part of the
// total. With N 2000, 1950 assigned and 120 available, it is 50. Anything outside the five kinds
// gets the whole free room.
int TStickAssignment::DomandeDisponibili(TKeySeq k) const {
    const int liberi = N - NumDomXkeyTot;
    return eTipo(k) ? std::min(std::max(0, disponibili[k]), liberi) : liberi;
}

void TStickAssignment::AssegnaNumDomParziale(int Numero, std::optional<uint32_t> Argomenti) {
    const TKeySeq k = ParzialeCorrente;
    if (eTipo(k)) {
        const int vecchio = ArrDomkeySeq[k].NumeroDomande;
        Numero = std::max(0, Numero);
        if (NumDomXkeyTot > N)
            Numero = N - (NumDomXkeyTot - vecchio);
        ArrDomkeySeq[k].NumeroDomande = std::max(0, Numero);
        if (Argomenti)
            ArrDomkeySeq[k].SetArgomentiCk = *Argomenti;
    }
    AssegnaNumDomTotale();
}

int TStickAssignment::AssegnaNumDomTotale() {
    // With no kind selected, as after Azzera, the stored total is returned as it stands. Otherwise
    // it is summed afresh from every kind, so it cannot drift from the counts.
    if (eTipo(ParzialeCorrente)) {
        int totale = 0;
        for (const TRecDomkeySeq& r : ArrDomkeySeq)
            totale += std::max(0, r.NumeroDomande);
        NumDomXkeyTot = totale;
    }
    return NumDomXkeyTot;
}

TCaricaParziale TStickAssignment::CaricaParziale(TKeySeq k) {
    TCaricaParziale p;
    if (!eTipo(k))
        return p;
    ParzialeCorrente = k;
    const int cur = ArrDomkeySeq[k].NumeroDomande;
    const int c = DomandeDisponibili(k);
    const int resto = N - NumDomXkeyTot;
    // When c is below the free room, the student's supply is the limit and becomes the maximum: 40
    // available and 50 free give 40. Otherwise the bar may grow from the present count by all the
    // free room: count 20, 50 free and 120 available give 70.
    const int d = resto > c ? c : cur + resto;
    p.posizione = cur;
    if (d > 0) {
        p.massimo = d;
        // Half a question is a step the track bar of integers takes as one.
        p.passo = cur <= 1 && d <= 1 ? 1 : (cur < NumDomXScheda && d < NumDomXScheda ? 1 : NumDomXScheda);
    } else {
        p.massimo = N;
        p.passo = NumDomXScheda > N ? 1 : NumDomXScheda;
        // Nothing left of this kind (a student past the sheet limit included): no counters.
        p.abilitato = c > 0;
    }
    return p;
}

int TStickAssignment::ArrotondaSchedeEsame(int Numero, TKeySeq k, QString* stato, bool* errore) const {
    if (k != ksEsame || NumDomXScheda <= 0)
        return Numero;
    // Integer division drops the incomplete sheet: 95 questions at 30 a sheet become 90. The guard
    // above keeps a sheet size of 0 out of the division. stato and errore are written only in the
    // two cases below, so the caller must give them starting values.
    const int valore = (Numero / NumDomXScheda) * NumDomXScheda;
    if (NumDomXScheda > N) {
        if (stato)
            *stato = msgSchedeInsufficienti(NumDomXScheda);
        if (errore)
            *errore = true;
    } else if (N - NumDomXScheda + 1 < NumDomXkeyTot && NumDomXkeyTot < N) {
        if (stato)
            *stato = msgUltimaSchedaIncompleta(NumDomXScheda);
        if (errore)
            *errore = false;
    }
    return valore;
}

int TStickAssignment::NumeroDigitato(int valore, int massimo, QString* stato) const {
    if (valore > massimo) {
        if (stato)
            *stato = QString::fromUtf8("Il numero di domande immesso è superiore alle domande disponibili, per cui è "
                                       "stato applicato un taglio al massimo consentito.");
        return massimo;
    }
    // No status pointer is passed on, so rounding down to whole sheets happens without a message;
    // a negative entry becomes 0 first.
    return ArrotondaSchedeEsame(std::max(0, valore), ParzialeCorrente);
}

void TStickAssignment::Preimpostata(int indice) {
    // Emptying comes first because DomandeDisponibili measures against the running total. An index
    // outside 0..6 therefore leaves an empty assignment with no current kind.
    Azzera();
    const int H = N / 2;
    const int T = static_cast<int>(std::trunc(N / 1.33));
    const int Q = N / 4;
    const auto uno = [&](TKeySeq k) {
        // AssegnaNumDomParziale writes to the current kind, so it must be set first.
        ParzialeCorrente = k;
        AssegnaNumDomParziale(DomandeDisponibili(k), std::nullopt);
    };
    const auto due = [&](TKeySeq F, TKeySeq S, int s1, int s2) {
        const int A = DomandeDisponibili(F);
        const int B = DomandeDisponibili(S);
        int f = s1;
        int s = s2;
        if (A >= s1 && B < s2) {
            f = N - B;
            s = B;
        } else if (A < s1 && B >= s2) {
            f = A;
            s = N - A;
        } else if (A < s1 && B < s2) {
            f = A;
            s = B;
        }
        ParzialeCorrente = F;
        AssegnaNumDomParziale(f, std::nullopt);
        ParzialeCorrente = S;
        AssegnaNumDomParziale(s, std::nullopt);
    };
    switch (indice) {
    case 0:
        uno(ksEsame);
        break;
    case 1:
        uno(ksErrori);
        break;
    case 2:
        due(ksErrori, ksEsame, H, H);
        break;
    case 3:
        due(ksDubbie, ksErrori, H, H);
        break;
    case 4:
        due(ksDifficili, ksErrori, H, H);
        break;
    case 5:
        due(ksNormali, ksErrori, T, Q);
        break;
    case 6:
        due(ksDifficili, ksDubbie, T, Q);
        break;
    default:
        break;
    }
}

TTipoSequenza TStickAssignment::KeySeqToTipoSequenza(TKeySeq k) {
    switch (k) {
    case ksNormali:
        return tsNormale;
    case ksDifficili:
        return tsDifficile;
    case ksDubbie:
        return tsDubbia;
    case ksErrori:
        return tsErrore;
    case ksEsame:
        return tsEsame;
    default:
        return tsNulla;
    }
}

QString TStickAssignment::MostraTipoSelezionato(TKeySeq k, bool PerArgomento) const {
    static const char* const testi[4][2] = {
        {"Numero di domande NORMALI in ordine misto", "Numero di domande NORMALI per argomento"},
        {"Numero di domande DIFFICILI in ordine misto", "Numero di domande DIFFICILI per argomento"},
        {"Numero di domande DUBBIE in ordine misto", "Numero di domande DUBBIE per argomento"},
        {"Numero di domande tipo ERRORI in ordine misto", "Numero di domande tipo ERRORI per argomento"},
    };
    if (!eTipo(k))
        return {};
    // The exam text is chosen before the table is indexed, since the table has rows for the other
    // four kinds alone.
    const QString testo = k == ksEsame ? QStringLiteral("Numero di domande per schede tipo ESAME")
                                       : QLatin1String(testi[k][PerArgomento ? 1 : 0]);
    return testo + QStringLiteral(" (max ") + QString::number(DomandeDisponibili(k)) + QLatin1Char(')');
}

// Topic n is bit n, so bit 0 is unused: value 10 with five topics gives "[1-3--]". Topics past 31
// show as a dash, and testing that first keeps the shift inside the 32 bits.
QString TStickAssignment::ArgomentiToStr(uint32_t argomenti, int numeroArgomenti) {
    QString testo = QStringLiteral("[");
    for (int n = 1; n <= numeroArgomenti; ++n)
        testo += n <= 31 && (argomenti & (1u << n)) ? QString::number(n) : QStringLiteral("-");
    return testo + QLatin1Char(']');
}

QString TStickAssignment::MonitorAssegnazione(const QString& Titolo, int posizione, int massimo,
                                              int numeroArgomenti) const {
    // Both name tables are indexed by the enum's value, so their order must follow TKeySeq.
    static const char* const nomiTipi[] = {"ksNormali", "ksDifficili", "ksDubbie", "ksErrori",
                                           "ksEsame",   "ksNone",      "ksCustom", "ksLettura"};
    static const char* const etichette[] = {"  NORMALI: ", "DIFFICILI: ", "   DUBBIE: ", "   ERRORI: ", "    ESAME: "};
    const auto pad = [](int v) { return TrkToolsText::PadL0(v, 4); };
    QStringList righe{QStringLiteral("===== ") + Titolo + QStringLiteral(" ====="),
                      QString(),
                      QStringLiteral("ParzialeCorrente: ") + QLatin1String(nomiTipi[ParzialeCorrente]),
                      QStringLiteral("   NumDomXkeyTot: ") + pad(NumDomXkeyTot),
                      QStringLiteral("     Disponibili: ") + pad(N - NumDomXkeyTot),
                      QString()};
    for (int k = 0; k < kNumKeyKinds; ++k)
        righe << QLatin1String(etichette[k]) + pad(ArrDomkeySeq[k].NumeroDomande) + QLatin1Char(' ') +
                     ArgomentiToStr(ArrDomkeySeq[k].SetArgomentiCk, numeroArgomenti) + QStringLiteral("  (max: ") +
                     pad(disponibili[k]) + QLatin1Char(')');
    righe << QString() << QStringLiteral(" TbNumDom: ") + pad(posizione) + QStringLiteral(" / ") + pad(massimo)
          << QString();
    return righe.join(QLatin1Char('\n'));
}
