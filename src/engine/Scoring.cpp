/*
 * Scores the session's exam sheet against the student archive, steps through its questions and
 * picks the exam window for a quiz mode. Both scoring methods first get the archive's answer
 * field, then run one marking loop with their own rule for a right answer, filling the error list
 * and its total that the review caption later reads. Scoring moves the archive's cursor from
 * record to record. Positions and error entries count from 1, so 0 is free to mean "none".
 */
#include "engine/Scoring.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"
#include "dataset/ClientDataSet.h"
#include "engine/QuizSession.h"
#include "settings/Opzioni.h"

namespace {

constexpr int StepFirst = 0;
constexpr int StepNext = 1;
constexpr int StepBack4 = 777;
constexpr int StepAhead4 = 888;
constexpr int StepUnanswered = 999;
constexpr int StepToQuestion = 100; // 100 + n goes to question n

// Every loop over the sheet ends here. The cap keeps a mode with more questions than the sheet has
// positions from indexing past the sheet or the error list.
int numDomande() {
    return qMin(GetNumDomXScheda(studentSession().ModoQuiz), int(TArrDomandeEsame::MaxPosizioni));
}

// An answer made only of blanks counts as unanswered.
bool unanswered(const TArrDomandeEsame& sheet, int position) {
    return sheet[position].Svolta.trimmed().isEmpty();
}

// Both ends are included; 0 means that no position in the range is open, or that the range is
// empty.
int firstUnanswered(const TArrDomandeEsame& sheet, int from, int to) {
    for (int q = from; q <= to; ++q)
        if (unanswered(sheet, q))
            return q;
    return 0;
}

// The failing case is tested before the single error, so one error on a sheet that allows none
// still fails. With 4 allowed, 4 errors pass with the count in the text and 5 fail.
QString judgement(int errors, int allowed) {
    if (errors == 0)
        return tableText(Txt::ComplimentiNessunErrore, studentSession().IdLingua);
    const QString count = QString::number(errors) + QLatin1Char(' ') +
                          tableText(Txt::Errori, studentSession().IdLingua) + QLatin1Char('!');
    if (errors > allowed)
        return tableText(Txt::NonIdoneoHaiCommesso, studentSession().IdLingua) + count;
    if (errors == 1)
        return tableText(Txt::IdoneoUnErrore, studentSession().IdLingua);
    return tableText(Txt::IdoneoMaHaiCommesso, studentSession().IdLingua) + count;
}

} // namespace

bool UsaSchedaNuovoStile() {
    return Opzioni.Param_EBase.GetParameter(QStringLiteral("PNewStyleVerSimEs")) != QLatin1String("Versione 2016");
}

// The order of the tests decides: the two modes with a window of their own come before the layout
// choice, while mqAm shares FormCigSim only in the older layout.
TFinestraEsame FinestraEsamePerModo(TModalitaQuiz mode, bool nuovoStile) {
    if (mode == mqCig)
        return TFinestraEsame::FormCigSim;
    if (mode == mqCapB)
        return TFinestraEsame::FormSimCap;
    if (nuovoStile)
        return TFinestraEsame::FormSchedaEsame;
    if (mode == mqAm)
        return TFinestraEsame::FormCigSim;
    if (IsModalitaSuperCD(mode))
        return TFinestraEsame::FSimCde;
    // The range test relies on the enum keeping the values from mqCqc1M to mqCqc5B together, with
    // no other kind of mode between them.
    if (IsModalitaCqcOld(mode) || (mode >= mqCqc1M && mode <= mqCqc5B))
        return TFinestraEsame::FSimCqc;
    if (IsModalitaRevisione(mode))
        return TFinestraEsame::FSimRev;
    return TFinestraEsame::FNewSim;
}

int DomandaDopoPasso(int step, int current, int numDomande, const TArrDomandeEsame& sheet) {
    int target = current;
    if (step < 0) {
        target = current - 1;
    } else if (step == StepFirst) {
        target = 1;
    } else if (step == StepNext) {
        target = current + 1;
    } else if (step == StepBack4) {
        target = current - 4;
    } else if (step == StepAhead4) {
        target = current + 4;
    } else if (step == StepUnanswered) {
        // From an answered question 5 with 3 and 7 open, the step leads to 7; from an answered 8
        // it finds nothing ahead and goes back to 3. With no open question the target stays the
        // current one.
        const int last = qMin(numDomande, int(TArrDomandeEsame::MaxPosizioni));
        const int from = qBound(1, current, last);
        const int ahead = firstUnanswered(sheet, from, last);
        if (ahead != 0 && ahead != from)
            target = ahead;
        else if (const int before = firstUnanswered(sheet, 1, from); before != 0)
            target = before;
    } else {
        // Step 117 leads to question 17. Steps 2 to 100 give a target below 1, which the final
        // bound turns into question 1.
        target = step - StepToQuestion;
    }
    // Relative steps may overshoot: four ahead from 38 on a sheet of 40 gives 42 and ends at 40.
    // The inner qMax keeps the upper bound from falling below the lower one when the count is 0.
    return qBound(1, target, qMax(1, numDomande));
}

void ExamScoring::AzzeraErrori() {
    ArrErroriEsame.fill(0);
    TotaleErroriSkeda = 0;
    ProgressivoErrori = 0;
}

// A closed archive and a missing field are told apart only in the error text; callers see null for
// both and must leave before scoring.
Field* ExamScoring::rispostaArchivio(const QString& metodo) {
    ClientDataSet* archive = m_session.CdsAllievo();
    if (archive && archive->Active())
        if (Field* risposta = archive->FindField(QStringLiteral("Risposta")))
            return risposta;
    const QString error = archive && archive->Active() ? QStringLiteral("il campo Risposta non esiste")
                                                       : QStringLiteral("l'archivio dell'allievo non è aperto");
    WriteLog(QString(), 2,
             QStringLiteral("TFormSimVr.") + metodo +
                 QStringLiteral(" > Problema durante la rilevazione errori nella scheda esame. - TipoSequenza: ") +
                 enumName(studentSession().TipoSequenza) + QStringLiteral(" - Eccezione: ") + error);
    messages().vTShowMessage(nullptr,
                             {QStringLiteral("Problema durante la rilevazione degli errori nella scheda Esame."),
                              QStringLiteral("TFormSimVr.") + metodo + QStringLiteral(" - ") + error});
    return nullptr;
}

// The field is read again after each Locate, because it gives the value of the record the cursor
// is on. The cursor stays where the last search left it.
void ExamScoring::segnaErrori(Field& risposta, bool (*giusta)(bool vera, const QString& svolta)) {
    ClientDataSet& archive = *m_session.CdsAllievo();
    TArrDomandeEsame& sheet = m_session.ArrDomandeEsame();
    int errors = 0;
    for (int q = 1; q <= numDomande(); ++q) {
        TDomandaEsame& question = sheet[q];
        // Both keys must match. A position not found keeps the ok value it had and enters neither
        // the list nor the total.
        if (!archive.Locate(QStringLiteral("IdMaster;nRec"), QVariantList{question.IdMaster, question.nRecAl})) {
            PlayBeep(1);
            continue;
        }
        question.ok = giusta(risposta.AsBoolean(), question.Svolta);
        // The counter is raised before it is used, so the first wrong position lands in entry 1
        // and entry 0 stays unused.
        if (!question.ok)
            ArrErroriEsame[static_cast<std::size_t>(++errors)] = q;
    }
    // Entries beyond this total are not cleared here and may come from an earlier scoring, so
    // readers must stop at the total.
    TotaleErroriSkeda = errors;
}

QString ExamScoring::ErroriFattiInSkEsame() {
    Field* risposta = rispostaArchivio(QStringLiteral("ErroriFattiInSkEsame"));
    if (!risposta)
        return QString();
    // An empty answer matches neither side of the test and is therefore wrong, whichever answer
    // the archive holds.
    segnaErrori(*risposta, [](bool vera, const QString& svolta) {
        return (svolta == QLatin1String("V") && vera) || (svolta == QLatin1String("F") && !vera);
    });
    return judgement(TotaleErroriSkeda, GetNumErrsIdoneo(studentSession().ModoQuiz));
}

// If only the second of three statements is true and the student marks just the first "V", the
// first still counts as right and the second is the single error. No judgement text is made; the
// result is in the total and the list.
void ExamScoring::ErroriFattiInSkEsameCap() {
    Field* risposta = rispostaArchivio(QStringLiteral("ErroriFattiInSkEsameCap"));
    if (!risposta)
        return;
    // A false statement is never an error: the only choice that counts is the true one.
    segnaErrori(*risposta, [](bool vera, const QString& svolta) { return !vera || svolta == QLatin1String("V"); });
}

bool ExamScoring::SchedaEsameFinita() const {
    return firstUnanswered(m_session.ArrDomandeEsame(), 1, numDomande()) == 0;
}

// The audio hook runs before the move and the one showing the question runs last, once
// IdDomandaEsame holds the new position. An unanswered question releases both answer toggles.
void ExamScoring::NavigaDomandaEsame(int step, const TNavigaHooks& hooks) {
    if (hooks.fermaAudio)
        hooks.fermaAudio();
    const TArrDomandeEsame& sheet = m_session.ArrDomandeEsame();
    IdDomandaEsame = DomandaDopoPasso(step, IdDomandaEsame, numDomande(), sheet);
    const QString svolta = sheet[IdDomandaEsame].Svolta;
    if (hooks.impostaRisposta)
        hooks.impostaRisposta(svolta == QLatin1String("V"), svolta == QLatin1String("F"));
    // The caption ends like "2/5 (17)": second of five errors, question 17. ProgressivoErrori is
    // only read here, so the caller sets it before navigating.
    if (hooks.revisioneVisibile && hooks.revisioneVisibile() && hooks.didascaliaRevisione)
        hooks.didascaliaRevisione(
            tableText(Txt::RevisioneErroreDomanda, studentSession().IdLingua) +
            QStringLiteral("%1/%2 (%3)").arg(ProgressivoErrori).arg(TotaleErroriSkeda).arg(IdDomandaEsame));
    if (hooks.esercitazione)
        hooks.esercitazione();
}
