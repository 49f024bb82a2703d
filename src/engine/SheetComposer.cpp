/*
 * Composes an exam sheet by drawing a question for each position from that position's chapter,
 * trying unanswered questions first. FilterCdsAndLoadArrSim resets the state of the last sheet,
 * passes the chapter array to composeGroups or composeSingles, then clears the filter and the
 * range. In composeSingles, setRange narrows the data set, a draw fills the position and
 * removeDuplicates replaces repeats; all three work on the same range, so their order matters.
 * m_giaSvolte widens later redraws, and m_rangeError, once set, stops the loop. Separate counts
 * tell whether another sheet can be drawn.
 */
#include "engine/SheetComposer.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "dataset/ClientDataSet.h"
#include "engine/QuizSession.h"
#include "engine/RandomDraw.h"
#include "engine/RandomSource.h"
#include "engine/Scoring.h"
#include "engine/SessionReport.h"
#include "engine/SheetDiagnostics.h"
#include "toolbox/TrkTools.h"

#include <QMap>
#include <QSet>

#include <charconv>

namespace {

const QString CrLf = QStringLiteral("\r\n");
constexpr int MopedChapters = 10;
constexpr int MaxListDraws = 121; // draws that try to avoid the questions already listed

bool isTripletMode() {
    return studentSession().ModoQuiz == mqCig || studentSession().ModoQuiz == mqCapB;
}

bool ctrlAltHeld() {
    return rkTools.CtrlKeyPressed(VK_CONTROL) && rkTools.CtrlKeyPressed(VK_MENU);
}

// Whether the archive record under the cursor has been answered in exam mode.
bool answeredInExam(ClientDataSet& dataSet) {
    return !dataSet.FieldByName(QStringLiteral("dtEsame")).AsString().trimmed().isEmpty();
}

// The statement at position p is also at another position from 1 to last.
bool repeatsUpTo(const TArrDomandeEsame& sheet, int p, int last) {
    // Positions count from 1, and p is skipped because it would match itself. Two positions
    // holding IdMaster 0 match as well.
    for (int k = 1; k <= last; ++k)
        if (k != p && sheet[k].IdMaster == sheet[p].IdMaster)
            return true;
    return false;
}

// The text TrkToolsText's PadL0 (fill '0') or PadLs (fill ' ') gives, or the plain number (width
// 0), written straight into `out`: a report line of a stick's build takes four numbers, hundreds
// of lines a build.
void appendNumber(QString& out, int value, int width = 0, char fill = '0') {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const int size = static_cast<int>(end - digits);
    // A number that fills the field or exceeds it keeps only its last digits: 1234 at width 3
    // gives "234". A shorter one goes on to the fill, so 7 gives "007".
    if (width > 0 && size >= width) {
        out += QLatin1String(end - width, width);
        return;
    }
    for (int i = size; i < width; ++i)
        out += QLatin1Char(fill);
    out += QLatin1String(digits, size);
}

QString padded(int value, int width) {
    return TrkToolsText::PadL0(value, width);
}

} // namespace

void ShuffleArrCapitoliEsame(ChapterScheme scheme, RandomSource& random) {
    QStringList& chapters = chapterArray(scheme);
    if (scheme == ChapterScheme::CG) {
        QStringList order;
        for (int chapter = 1; chapter <= MopedChapters; ++chapter)
            order << QString::number(chapter);
        for (int j = 0; j < MopedChapters; ++j)
            order.swapItemsAt(j, random.bounded(MopedChapters));
        chapters.clear();
        // Integer division gives each chapter three neighbouring positions: k from 0 to 2 takes
        // order[0], k from 3 to 5 takes order[1], 30 entries in all. "7" becomes "007" and then
        // "07"; "10" becomes "0010" and then "10".
        for (int k = 0; k < 3 * MopedChapters; ++k)
            chapters << (QStringLiteral("00") + order[k / 3]).right(2);
        return;
    }
    // Reloading the scheme discards the former order. Swapping only moves entries, so each chapter
    // keeps its number of positions.
    chapters = chapterScheme(scheme);
    const int n = int(chapters.size());
    for (int i = 0; i < n; ++i)
        chapters.swapItemsAt(i, random.bounded(n));
}

// Narrows the data set to a chapter, or to one Blocco of it, optionally to unanswered questions
// only. On failure the data set's error is kept in m_rangeError, so callers must check the result
// before they count or draw.
bool SheetComposer::setRange(ClientDataSet& dataSet, const QString& capitolo, const QString* blocco,
                             bool soloNonSvolte) {
    bool set = false;
    if (blocco) {
        set = SetRangeCapitolo(dataSet, capitolo, blocco, soloNonSvolte);
    } else {
        const bool stick = OperateMode == omCustomKey;
        // A caller moving between many chapters starts over.
        constexpr int kMostChapters = 64;
        // The cache holds the keys of one mode only: entering or leaving stick mode empties it,
        // and so does reaching 64 chapters.
        if (stick != m_chapterKeysOnStick || m_chapterKeys.size() >= kMostChapters) {
            m_chapterKeys.clear();
            m_chapterKeysOnStick = stick;
        }
        auto keys = m_chapterKeys.find(capitolo);
        if (keys == m_chapterKeys.end())
            keys = m_chapterKeys.insert(capitolo, {chapterRangeKeys(capitolo, nullptr, true),
                                                   chapterRangeKeys(capitolo, nullptr, false)});
        set = dataSet.SetRangeOnIndex(chapterRangeFields(false, soloNonSvolte),
                                      soloNonSvolte ? keys->notDone : keys->all);
    }
    if (set)
        return true;
    m_rangeError = dataSet.ErrorString();
    return false;
}

bool SheetComposer::useList() const {
    return m_forBuildKey || OperateMode == omCustomKey;
}

// Draws until the question is not in m_listed. After 121 draws the last one is kept even if
// listed, so a used-up chapter can still fill the position. Which questions can come up depends on
// the range set by the caller.
int SheetComposer::estraiDomandaNonEstratta(ClientDataSet& dataSet, int p) {
    TArrDomandeEsame& sheet = m_session.ArrDomandeEsame();
    for (int draws = 1;; ++draws) {
        m_draw.drawInto(sheet, p, dataSet, studentSession().TipoSequenza, true, 0);
        if (draws >= MaxListDraws || !m_listed.contains(sheet[p].IdMaster))
            break;
    }
    // IdMaster 0 stands for no question and must not enter the list. Both containers change
    // together: m_listed serves the next draws, m_unwritten the text list.
    if (sheet[p].IdMaster != 0) {
        m_unwritten << sheet[p].IdMaster;
        m_listed.insert(sheet[p].IdMaster);
    }
    return sheet[p].IdMaster;
}

void SheetComposer::drawStandard(ClientDataSet& dataSet, int q, int excluded) {
    if (useList())
        estraiDomandaNonEstratta(dataSet, q);
    else
        m_draw.drawInto(m_session.ArrDomandeEsame(), q, dataSet, studentSession().TipoSequenza, false, excluded);
}

// The report is only ever shown while debugging: a stick's build draws hundreds of questions.
bool SheetComposer::reporting() {
    return StatoDebug != 0;
}

void SheetComposer::reportStandard(int q, const QString& capitolo, int available) {
    if (!reporting())
        return;
    const TDomandaEsame& question = m_session.ArrDomandeEsame()[q];
    // Piece by piece into the report: a line made first would cost a string for every piece.
    m_report += QLatin1String("Quesito: ");
    appendNumber(m_report, q, 2);
    m_report += QLatin1String(" -> Cap: ");
    m_report += capitolo;
    m_report += QLatin1String(" -> domande disp. ");
    appendNumber(m_report, available, 3);
    m_report += QLatin1String(" -> pesca standard tra le non svolte -> ");
    appendNumber(m_report, question.IdMaster, 5, ' ');
    m_report += QLatin1String(" -> Blk: ");
    m_report += question.Blocco;
    m_report += QLatin1String(" -> Rec: ");
    appendNumber(m_report, question.nRecAl);
    m_report += CrLf;
}

// Runs before m_giaSvolte is raised for this position, so the line shows the count without it.
void SheetComposer::reportFallback(int q, const QString& capitolo, int available) {
    if (!reporting())
        return;
    const TDomandaEsame& question = m_session.ArrDomandeEsame()[q];
    m_report += padded(q, 2) + QStringLiteral(") -> Cap: ") + capitolo + QStringLiteral(" -> domande disp. ") +
                padded(available, 3) + QStringLiteral(" -> PESCA ANCHE GIÀ SVOLTE -> ") +
                TrkToolsText::PadLs(question.IdMaster, 5) + QStringLiteral(" -> Blocco: ") + question.Blocco +
                QStringLiteral(" --> GiàSv: ") + QString::number(m_giaSvolte) + CrLf;
}

// Redraws position k, which repeats position q, until it repeats no position up to q: first in the
// current view, then among the chapter's answered questions too. The IdMaster drawn first.
int SheetComposer::redrawRepeat(ClientDataSet& dataSet, int q, int k, const QString& capitolo) {
    TArrDomandeEsame& sheet = m_session.ArrDomandeEsame();
    int firstDrawn = 0;
    // The first round draws from the range already set, up to 121 times. The second starts only if
    // position k still repeats another one and the whole chapter's range can be set.
    for (bool widened : {false, true}) {
        if (widened && (!repeatsUpTo(sheet, k, q) || !setRange(dataSet, capitolo, nullptr, false)))
            break;
        const bool anyDone = widened || m_giaSvolte > 0 || dataSet.RecordCount() == 0;
        for (int draws = 0; draws < MaxListDraws; ++draws) {
            const int drawn =
                m_draw.drawInto(sheet, k, dataSet, studentSession().TipoSequenza, anyDone, sheet[q].IdMaster);
            if (firstDrawn == 0)
                firstDrawn = drawn;
            if (drawn == 0 || !repeatsUpTo(sheet, k, q))
                break;
        }
        // A widened range may still yield an unanswered question, so the record is looked up and
        // counted only if its dtEsame is filled.
        if (widened && dataSet.Locate(QStringLiteral("nRec"), sheet[k].nRecAl) && answeredInExam(dataSet))
            ++m_giaSvolte;
    }
    return firstDrawn;
}

// When position q repeats an earlier one, the earlier one is redrawn and q keeps its question: if
// positions 2 and 5 both hold 812, the call for q = 5 redraws position 2. It must follow q's own
// draw directly, because while m_giaSvolte is 0 the redraw uses the range the caller left.
void SheetComposer::removeDuplicates(ClientDataSet& dataSet, int q, const QString& capitolo) {
    TArrDomandeEsame& sheet = m_session.ArrDomandeEsame();
    // Fixed before the loop because redrawRepeat can raise m_giaSvolte: a count of 2 gives three
    // passes, whatever is added meanwhile.
    const int passes = m_giaSvolte + 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (int k = 1; k < q; ++k) {
            if (sheet[q].IdMaster == 0 || sheet[k].IdMaster != sheet[q].IdMaster)
                continue;
            // Once an answered question has been used, redraws take from the whole chapter. A
            // failure here leaves m_rangeError set, which ends the loop in composeSingles.
            if (m_giaSvolte > 0 && !setRange(dataSet, capitolo, nullptr, false))
                return;
            const int former = sheet[k].IdMaster;
            const int drawn =
                m_forBuildKey ? estraiDomandaNonEstratta(dataSet, k) : redrawRepeat(dataSet, q, k, capitolo);
            const QString at = QStringLiteral("ArrDE[%1].IdMaster").arg(k);
            m_duplicates +=
                QStringLiteral("ArrDE[%1].IdMaster = %2 (%3 = %4)").arg(q).arg(at).arg(sheet[q].IdMaster).arg(former) +
                CrLf + at + QStringLiteral("  -> ") + TrkToolsText::PadLs(drawn, 5) + QStringLiteral(" -> GiàSv: ") +
                QString::number(m_giaSvolte) + CrLf + at + QStringLiteral("  -> ") +
                TrkToolsText::PadLs(sheet[k].IdMaster, 5) + QStringLiteral(" -> Blk: ") + sheet[k].Blocco + CrLf + CrLf;
        }
    }
}

void SheetComposer::setListaEstratte(const QStringList& list) {
    ListaEstratte = list;
    m_unwritten.clear();
    m_listed.clear();
    for (const QString& entry : list) {
        bool isNumber = false;
        const int id = entry.toInt(&isNumber);
        // "007" converts to 7 but prints as "7", so it stays in the text list without blocking
        // question 7.
        if (isNumber && QString::number(id) == entry)
            m_listed.insert(id);
    }
}

// Although const, this appends the pending ids and empties m_unwritten, so a second call adds none
// of them twice. Later draws show in the returned list only after another call.
const QStringList& SheetComposer::listaEstratte() const {
    for (const int id : std::as_const(m_unwritten))
        ListaEstratte << QString::number(id);
    m_unwritten.clear();
    return ListaEstratte;
}

bool SheetComposer::FilterCdsAndLoadArrSim(ClientDataSet& ADataSet, bool forBuildKey) {
    TArrDomandeEsame& sheet = m_session.ArrDomandeEsame();
    // In stick mode each sheet starts with an empty list. With forBuildKey outside that mode the
    // list is kept, so questions are avoided across sheets.
    if (OperateMode == omCustomKey)
        setListaEstratte({});
    m_forBuildKey = forBuildKey;
    // The cap keeps the position loops within the sheet array, whatever count the mode asks for.
    m_numDomande = qMin(GetNumDomXScheda(studentSession().ModoQuiz), int(TArrDomandeEsame::MaxPosizioni));
    WriteLog(QString(), 5,
             QStringLiteral("TFormSimVr.FilterCdsAndLoadArrSim > Caricamento dell'array delle schede tipo esame - "
                            "DataSet: ") +
                 ADataSet.FileName() + QStringLiteral(" - forBuildKey: ") + TrueFalse(forBuildKey) +
                 QStringLiteral(" - ModalitàQuiz: ") + enumName(studentSession().ModoQuiz) +
                 QStringLiteral(" - NumeroDomEsame: ") + QString::number(m_numDomande) +
                 QStringLiteral(" (<= High(ArrDomandeEsame): %1)").arg(TArrDomandeEsame::MaxPosizioni));

    m_scoring.AzzeraErrori();
    m_giaSvolte = 0;
    m_completa = true;
    m_refused = false;
    m_rangeError.clear();
    m_report.clear();
    m_duplicates.clear();
    // Positions still holding the previous sheet must not count as repeats of the new one.
    for (int q = 1; q <= m_numDomande; ++q)
        sheet[q] = TDomandaEsame();

    // The chapters are used in the order they have now; a new order needs ShuffleArrCapitoliEsame
    // beforehand.
    const QStringList capitoli = chapterArray(chapterSchemeFor(studentSession().ModoQuiz));
    if (isTripletMode())
        composeGroups(ADataSet, capitoli);
    else
        composeSingles(ADataSet, capitoli);
    if (!m_refused)
        debugDiagnostics(capitoli);
    // Unfiltered first: cancelling the range then passes over the whole archive without the filter.
    ADataSet.SetFiltered(false);
    ADataSet.CancelRange();
    ADataSet.First();
    if (!m_refused && StatoDebug != 0 && ctrlAltHeld()) {
        const int pairs = CoppieStessoRecord(sheet, m_numDomande);
        if (pairs > 0)
            messages().vTShowMessage(
                nullptr,
                {m_report + CrLf + CrLf + QStringLiteral(" -> %1 doppie su %2 domande").arg(pairs).arg(m_numDomande)});
    }
    // False does not mean failure, nor true a complete sheet: SchedaCompleta() tells a refused or
    // incomplete one.
    return m_giaSvolte > 0;
}

const QMap<QString, int>& SheetComposer::neededPerChapter(const QStringList& capitoli) {
    // The comparison includes the order, so a reshuffled array is counted again and loses its
    // earlier check.
    if (capitoli == m_neededFor && m_numDomande == m_neededPositions)
        return m_needed;
    m_neededFor = capitoli;
    m_neededPositions = m_numDomande;
    m_needed.clear();
    // An array of "02", "01", "02" with three positions gives 1 for "01" and 2 for "02". Past the
    // end of a short array, value() yields an empty chapter name instead of reading out of range.
    for (int q = 1; q <= m_numDomande; ++q)
        ++m_needed[capitoli.value(q - 1)];
    m_neededChecked = false;
    return m_needed;
}

// One question per position. Before anything is drawn, every chapter must hold at least as many
// questions as the scheme has positions for it, or a repeat could not be avoided.
void SheetComposer::composeSingles(ClientDataSet& dataSet, const QStringList& capitoli) {
    TArrDomandeEsame& sheet = m_session.ArrDomandeEsame();
    const QMap<QString, int>& needed = neededPerChapter(capitoli);
    if (!m_keepChapterCheck || !m_neededChecked) {
        QList<Shortfall> shortfalls;
        for (auto it = needed.cbegin(); it != needed.cend(); ++it) {
            if (!setRange(dataSet, it.key(), nullptr, false)) {
                m_refused = true;
                reportMissing({});
                return;
            }
            // Answered questions count too, and equality is enough: two questions for two
            // positions pass, one for two is a shortfall. The loop goes on after a shortfall so
            // that the refusal can name each chapter concerned.
            if (dataSet.RecordCount() < it.value())
                shortfalls.append({it.key(), dataSet.RecordCount(), it.value()});
        }
        if (!shortfalls.isEmpty()) {
            refuse(shortfalls);
            return;
        }
        // Remembered only if the caller asked for it through KeepChapterCheck; otherwise the next
        // sheet counts again.
        m_neededChecked = m_keepChapterCheck;
    }

    QStringList missing;
    // removeDuplicates returns nothing, so its range failure is noticed through m_rangeError in
    // this condition.
    for (int q = 1; q <= m_numDomande && m_rangeError.isEmpty(); ++q) {
        const QString capitolo = capitoli.value(q - 1);
        // Only the question just before is excluded from the draw; repeats further back are left
        // to removeDuplicates.
        const int excluded = q > 1 ? sheet[q - 1].IdMaster : 0;
        if (!setRange(dataSet, capitolo, nullptr, true))
            break;
        int available = dataSet.RecordCount();
        if (available > 0) {
            drawStandard(dataSet, q, excluded);
            reportStandard(q, capitolo, available);
        } else {
            // With no unanswered question left, the range widens to the whole chapter. A
            // successful draw then raises m_giaSvolte, after which removeDuplicates also works on
            // whole chapters.
            if (!setRange(dataSet, capitolo, nullptr, false))
                break;
            available = dataSet.RecordCount();
            if (useList())
                estraiDomandaNonEstratta(dataSet, q);
            else
                m_draw.drawInto(sheet, q, dataSet, studentSession().TipoSequenza, true, excluded);
            if (sheet[q].IdMaster != 0) {
                reportFallback(q, capitolo, available);
                ++m_giaSvolte;
            }
        }
        // A chapter can fill several positions but is named once.
        if (sheet[q].IdMaster == 0 && !missing.contains(capitolo))
            missing << capitolo;
        removeDuplicates(dataSet, q, capitolo);
        sheet[q].Svolta.clear();
    }
    if (!m_rangeError.isEmpty() || !missing.isEmpty())
        reportMissing(missing);
}

void SheetComposer::reportMissing(const QStringList& capitoli) {
    m_completa = false;
    // A range error takes precedence over the chapters, since composition stopped there and the
    // list may be partial.
    const QString error = m_rangeError.isEmpty() ? QStringLiteral("nessuna domanda disponibile per i capitoli ") +
                                                       capitoli.join(QStringLiteral(", "))
                                                 : m_rangeError;
    ReportFailure(QStringLiteral("TFormSimVr.FilterCdsAndLoadArrSim > Scheda d'esame incompleta - ModalitàQuiz: ") +
                      enumName(studentSession().ModoQuiz) + QStringLiteral(" - Eccezione: ") + error,
                  QStringLiteral("Impossibile comporre una scheda d'esame completa: l'archivio dell'allievo non ha "
                                 "abbastanza domande."),
                  QStringLiteral("TFormSimVr.FilterCdsAndLoadArrSim - ") + error);
}

void SheetComposer::refuse(const QList<Shortfall>& shortfalls) {
    m_completa = false;
    m_refused = true;
    const QString unit = isTripletMode() ? QStringLiteral("gruppi di tre domande") : QStringLiteral("domande");
    QStringList capitoli;
    QStringList counts;
    for (const Shortfall& s : shortfalls) {
        capitoli << s.capitolo;
        // A line reads, for example, "Capitolo 05: 3 domande disponibili, lo schema ne chiede 4".
        // In triplet modes both numbers are groups, not questions.
        counts << QStringLiteral("Capitolo %1: %2 %3 disponibili, lo schema ne chiede %4")
                      .arg(s.capitolo)
                      .arg(s.available)
                      .arg(unit)
                      .arg(s.needed);
    }
    WriteLog(QString(), 2,
             QStringLiteral("TFormSimVr.FilterCdsAndLoadArrSim > Scheda d'esame non avviata: domande insufficienti "
                            "- ModalitàQuiz: ") +
                 enumName(studentSession().ModoQuiz) + QStringLiteral(" - ") + counts.join(QStringLiteral(" - ")));
    // No text of the four-language table says this: the sentence is Italian, as the other
    // failures of the composition are.
    const QString which = capitoli.size() == 1
                              ? QStringLiteral("il capitolo %1 non ha").arg(capitoli.first())
                              : QStringLiteral("i capitoli %1 non hanno").arg(capitoli.join(QStringLiteral(", ")));
    QStringList lines{QStringLiteral("Impossibile avviare la scheda d'esame: ") + which +
                      QStringLiteral(" abbastanza domande per comporla senza ripetizioni.")};
    // What a developer needs to see at once; a student gets the sentence only.
    if (StatoDebug != 0)
        lines << counts.join(QStringLiteral("<br>"));
    lines << QStringLiteral("TFormSimVr.FilterCdsAndLoadArrSim - ") + counts.join(QStringLiteral(" - "));
    messages().vTShowMessage(nullptr, lines);
}

void SheetComposer::debugDiagnostics(const QStringList& capitoli) {
    if (StatoDebug != 0 && ctrlAltHeld())
        messages().vTShowMessage(nullptr, {m_report});
    // The report box above opens in any nonzero state with Ctrl+Alt held; the analysis of
    // duplicates needs state 2 exactly.
    if (StatoDebug != 2)
        return;
    const TArrDomandeEsame& sheet = m_session.ArrDomandeEsame();
    const QString report = ReportPerPosizione(sheet, capitoli, m_numDomande);
    int doppie = 0;
    const QString righe = RigheDoppie(sheet, m_numDomande, doppie);
    // Duplicates open the box by themselves, answered questions alone only while Shift is held.
    if (doppie > 0 || (m_giaSvolte > 0 && rkTools.CtrlKeyPressed(VK_SHIFT))) {
        if (debugHooks.fermaRispostaAutomatica)
            debugHooks.fermaRispostaAutomatica();
        messages().vTShowMessage(
            nullptr,
            {QStringLiteral("Attenzione DOPPIE: %1 - Già svolte in precedenza: %2").arg(doppie).arg(m_giaSvolte) +
             CrLf + righe + CrLf + CrLf + report + CrLf + CrLf + m_duplicates});
    }
    if (debugHooks.segnalaScheda)
        debugHooks.segnalaScheda(doppie, m_giaSvolte, righe, report);
}

bool SheetComposer::CkDomSufficientiXSkEsKey(ClientDataSet& ADataSet) {
    if (OperateMode != omCustomKey)
        return true;
    const bool filtered = ADataSet.Filtered();
    ADataSet.SetFiltered(false);
    ADataSet.CancelRange();
    // The keys follow the order of the index fields: an empty dtEsame, then the letter for exam
    // sheets.
    const QVariantList keys{QString(), QString(stickLetter(tsEsame))};
    // The range with its index: the archive is not sorted by date for a count.
    const bool enough = ADataSet.SetRangeOnIndex(QStringLiteral("dtEsame;TagSk"), keys) &&
                        ADataSet.RecordCount() >= GetNumDomXScheda(studentSession().ModoQuiz);
    // The filter state is put back as it was, but a range set by the caller is not.
    ADataSet.CancelRange();
    ADataSet.SetFiltered(filtered);
    return enough;
}

bool SheetComposer::CkDomSufficientiXSkEsCap(ClientDataSet& ADataSet) {
    if (!ADataSet.Active())
        return false;
    // Index and bookmark are saved first because the count changes the index and can move the
    // cursor. The early return comes before DisableControls, so the code after it reaches
    // EnableControls.
    const QString indexName = ADataSet.IndexName();
    const QString indexFields = ADataSet.IndexFieldNames();
    const ClientDataSet::Bookmark current = ADataSet.GetBookmark();
    ADataSet.DisableControls();
    // A range left by a draw would hide most of the archive from the count.
    ADataSet.CancelRange();
    const QVariantList never{QString()};
    // A range that cannot be set counts as not enough, and RecordCount is then not read.
    const bool enough = ADataSet.SetRangeOnIndex(QStringLiteral("dtEsame"), never) &&
                        ADataSet.RecordCount() >= GetNumDomXScheda(mqCapB);
    ADataSet.CancelRange();
    // The order is restored the way it was given, by index name or by field list, before the
    // cursor goes back to its record.
    if (indexName.isEmpty())
        ADataSet.SetIndexFieldNames(indexFields);
    else
        ADataSet.SetIndexName(indexName);
    if (!current.isNull())
        ADataSet.GotoBookmark(current);
    ADataSet.EnableControls();
    return enough;
}

// Outside stick mode, modes other than mqCapB get true without a count. The counts cover the
// archive, not its chapters, so FilterCdsAndLoadArrSim can still refuse a sheet after a true
// answer.
bool SheetComposer::NuovaSchedaPossibile(ClientDataSet& ADataSet) {
    if (studentSession().ModoQuiz == mqCapB && OperateMode != omCustomKey)
        return CkDomSufficientiXSkEsCap(ADataSet);
    return CkDomSufficientiXSkEsKey(ADataSet);
}
