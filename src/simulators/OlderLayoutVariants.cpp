#include "simulators/OlderLayoutVariants.h"

#include "core/Globals.h"
#include "core/StudentSession.h"

namespace {

constexpr int LinguaTedesco = 2;

// Which of a window's texts a prefix goes in front of.
enum class TTesto {
    Mostra,            // "FormShow() > Show/Close form simulazione esame", the figure's two texts
    Conteggio,         // "StoreSchedaEsame() - Begin accesso allo storico schede...", the counter failure
    Storico,           // the history failure's log line, "StoreSchedaEsame() - End accesso allo storico schede = "
    StoricoMessaggio,  // the history failure's message line
    Risposta,          // the answer's mismatch log line, the answer-storing failure's two texts
    RispostaMessaggio, // the answer's mismatch message line
    Lettura,           // "LetturaDomandaDaDb": the master's locate failure, the archive's log line
    LetturaMessaggio,  // the archive's locate failure message line
};

struct TRigaPrefissi {
    TTesto testo;
    const char* cde;
    const char* cqc;
    const char* rev;
};

// The result dialog's texts carry no class name here, so they have no row.
constexpr TRigaPrefissi Prefissi[] = {
    {TTesto::Mostra, "TFNewSim", "TFNewSim", "TFSimRev"},
    {TTesto::Conteggio, "TFSimCde", "TFSimCqc", "TFSimRev"},
    {TTesto::Storico, "TFNewSim", "TFNewSim", "TFSimRev"},
    {TTesto::StoricoMessaggio, "TFNewSim", "TFNewSim", "TFNewSim"},
    {TTesto::Risposta, "TFNewSim", "TFNewSim", "TFSimRev"},
    {TTesto::RispostaMessaggio, "TFNewSim", "TFNewSim", "TFNewSim"},
    {TTesto::Lettura, "TFNewSim", "TFNewSim", "TFSimRev"},
    {TTesto::LetturaMessaggio, "TFNewSim", "TFNewSim", "TFNewSim"},
};

QString prefisso(TFinestraVariante finestra, TTesto testo) {
    for (const TRigaPrefissi& riga : Prefissi)
        if (riga.testo == testo)
            return QLatin1String(finestra == TFinestraVariante::Cde   ? riga.cde
                                 : finestra == TFinestraVariante::Cqc ? riga.cqc
                                                                      : riga.rev);
    return {};
}

QString numeriGruppo(int gruppo) {
    return QString::number(gruppo * 10 + 1) + QStringLiteral("     ") + QString::number(gruppo * 10 + 10);
}

// The text's left, width and font size per screen mode; the top and the frame are the same in all.
TTestoDomanda testoDomanda(TvtScreenMode mode) {
    switch (mode) {
    case smWide:
        return {599, 316, 634, 15, 7, 4};
    case smFilm:
        return {634, 316, 685, 15, 7, 4};
    default:
        return {377, 316, 604, 14, 7, 4};
    }
}

int spaziCqc(int gruppo) {
    const bool lungo = studentSession().IdLingua > 1; // German and English words are shorter than the tab
    if (gruppo == 0)
        return lungo ? 2 : 1;
    if (gruppo == 1)
        return lungo ? 4 : 3;
    return lungo ? 5 : 4;
}

} // namespace

TPrefissiFinestra PrefissiFinestra(TFinestraVariante finestra) {
    auto p = [finestra](TTesto testo) { return prefisso(finestra, testo); };
    TPrefissiFinestra prefissi;
    prefissi.mostra = p(TTesto::Mostra);
    prefissi.scheda = {p(TTesto::Conteggio),       p(TTesto::Storico),           p(TTesto::StoricoMessaggio),
                       p(TTesto::Risposta),        p(TTesto::RispostaMessaggio), p(TTesto::Lettura),
                       p(TTesto::LetturaMessaggio)};
    return prefissi;
}

QList<TNavigatorTab> SchedeCdeRev(int numDomande, bool revisione, int lingua) {
    struct Riga {
        int left, width, base;
    };
    QList<Riga> righe;
    if (numDomande <= 10)
        righe = {{27, 862, 362}};
    else if (numDomande <= 20)
        righe = {{27, 429, 77}, {457, revisione ? 432 : 430, 507}};
    else if (numDomande <= 30 && revisione)
        righe = {{135, 214, 135}, {350, 215, 350}, {566, 214, 566}};
    else
        righe = {{27, 212, 27}, {241, 215, 241}, {457, 214, 457}, {673, 216, 673}};
    // The three labels' offsets from the tab's label base, per tab.
    static constexpr int Scarti[4][3] = {{5, 87, 113}, {5, 81, 103}, {5, 79, 104}, {5, 78, 103}};
    const int tedesco = lingua == LinguaTedesco ? -10 : 0;
    QList<TNavigatorTab> schede;
    for (int g = 0; g < righe.size(); ++g) {
        const Riga& r = righe[g];
        schede.append({r.left, r.width, r.base + Scarti[g][0], r.base + Scarti[g][1] + tedesco, r.base + Scarti[g][2],
                       numeriGruppo(g)});
    }
    return schede;
}

QList<TNavigatorTab> SchedeCqc(int numDomande, int lingua) {
    constexpr int Larghezza = 119;
    const QList<int> lefts = numDomande <= 30   ? QList<int>{272, 395, 520}
                             : numDomande <= 40 ? QList<int>{210, 334, 458, 582}
                                                : QList<int>{25, 148, 272, 395, 519, 642, 766};
    // Tabs A..C: the second label from the tab, the first and third from the second.
    static constexpr int SecondaAC[3] = {42, 30, 27};
    static constexpr int PrimaAC[3] = {37, 25, 23};
    static constexpr int TerzaAC[3] = {16, 15, 19};
    // Tabs E..G exist only in the 70-question layout, where their second labels are fixed.
    static constexpr int SecondaEG[3] = {545, 669, 792};
    const int spostamento = lingua > 1 ? -9 : 0; // German and English
    QList<TNavigatorTab> schede;
    for (int g = 0; g < lefts.size(); ++g) {
        const int tab = lefts[g];
        TNavigatorTab scheda{tab, Larghezza, 0, 0, 0, numeriGruppo(g)};
        if (g < 3) {
            const int seconda = tab + SecondaAC[g];
            scheda.label1 = seconda - PrimaAC[g];
            scheda.label2 = seconda + spostamento;
            scheda.label3 = seconda + TerzaAC[g];
        } else {
            const int seconda = g == 3 ? tab + 27 : SecondaEG[g - 4];
            scheda.label1 = tab + 4;
            scheda.label2 = seconda + spostamento;
            scheda.label3 = seconda + 19;
        }
        schede.append(scheda);
    }
    return schede;
}

QString SfondoNavigatore(TFinestraVariante finestra, int numDomande) {
    if (finestra == TFinestraVariante::Cqc)
        return numDomande <= 30   ? QStringLiteral("Navigatore30")
               : numDomande <= 40 ? QStringLiteral("Navigatore40")
                                  : QStringLiteral("Navigatore70");
    if (finestra == TFinestraVariante::Rev && numDomande > 20 && numDomande <= 30)
        return QStringLiteral("Navigatore30");
    return QStringLiteral("Navigatore40");
}

TVarianteEsame VarianteVecchioLayout(TFinestraVariante finestra) {
    const TPrefissiFinestra prefissi = PrefissiFinestra(finestra);
    TVarianteEsame variante;
    switch (finestra) {
    case TFinestraVariante::Cde:
        variante.nomeOggetto = QStringLiteral("FSimCde");
        variante.parolaLog = QStringLiteral("CDE");
        variante.schede = [](int n) { return SchedeCdeRev(n, false, studentSession().IdLingua); };
        break;
    case TFinestraVariante::Cqc:
        variante.nomeOggetto = QStringLiteral("FSimCqc");
        variante.parolaLog = QStringLiteral("CQC");
        variante.schede = [](int n) { return SchedeCqc(n, studentSession().IdLingua); };
        variante.spaziDaA = spaziCqc;
        variante.didascaliaTempo = QStringLiteral("000:00");
        break;
    case TFinestraVariante::Rev:
        variante.nomeOggetto = QStringLiteral("FSimRev");
        variante.parolaLog = QStringLiteral("Revisioni");
        variante.schede = [](int n) { return SchedeCdeRev(n, true, studentSession().IdLingua); };
        break;
    }
    variante.classe = prefissi.mostra;
    variante.sfondoNavigatore = [finestra](int n) { return SfondoNavigatore(finestra, n); };
    variante.testoDomanda = testoDomanda;
    variante.controlloDoppie = true;
    TConfigScheda& scheda = variante.scheda;
    // Size, minutes, cap and scheme are the quiz mode's own.
    scheda.numDomande = 0;
    scheda.minuti = 0;
    scheda.capAutomatica = 0;
    scheda.schema.reset();
    scheda.prefissi = prefissi.scheda;
    scheda.regola999 = TRegola999::DomandaDopoPasso;
    scheda.guardiaClick = false;
    scheda.fermaSuIncongruenza = true;
    return variante;
}
