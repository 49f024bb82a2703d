/*
 * Lays a grid of questions and statements over the flat sheet that SchedaEsameModel draws, times
 * and stores. Starting a sheet fills the grid from the session's array, and each filled cell keeps
 * its sheet position in nRecAl, the link used for later reads and writes. A choice marks grid and
 * sheet together, passes the core's record check, is written to the archive, and then refreshes
 * the counts that the core's closing rule reads. NumAffermazGiustaCap belongs to the question last
 * read: moving clears it, so LetturaDomandaDaDb must run before the debug choices can use it.
 */
#include "engine/SchedaCapModel.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/StudentSession.h"
#include "engine/QuestionText.h"
#include "engine/QuizSession.h"
#include "engine/RandomSource.h"
#include "engine/Scoring.h"
#include "engine/SheetComposer.h"
#include "platform/Clock.h"

namespace {

constexpr qint64 GuardiaSceltaMs = 200; // a second choice this soon is a double click or a bounce

} // namespace

TConfigScheda SchedaCapModel::Config() {
    TConfigScheda config;
    config.capAutomatica = 0; // the mode's most sheets
    // The window mixes its own name with that of the A/B window, whose texts it shares.
    const QString ab = QStringLiteral("TFNewSim");
    config.prefissi = {QStringLiteral("TFormSimCap"), ab, ab, ab, ab, ab, ab};
    config.guardiaClick = false; // the choice has its own guard
    // BtVeroFalsoClick below stops on a mismatch by itself; here the flag lets the core's record
    // check show its diagnostic message too.
    config.fermaSuIncongruenza = true;
    config.punteggio = TPunteggioScheda::TerzineCap;
    config.diagnosticaConDebugger = true;
    config.titoloComposizione = QStringLiteral("Composizione scheda in singoli quesiti:");
    return config;
}

SchedaCapModel::SchedaCapModel(const TServiziEsame& servizi) : m_servizi(servizi), m_scheda(servizi, Config()) {}

bool SchedaCapModel::StartNuovaSchedaSimCap() {
    const bool drawn = m_scheda.AvviaSchedaEsame();
    NumQuesitiXSchedaCap = m_scheda.NumDomXSkd_Sim;
    NumTerzineXSchedaCap = NumTerzine;
    // Emptied before the result of the draw is looked at, so a failed start leaves no question of
    // the earlier sheet in the grid.
    for (auto& domanda : ArrDomandeCAPB)
        domanda.fill(TDomandaEsame{});
    if (!drawn)
        return false;

    const TArrDomandeEsame& sheet = m_servizi.session.ArrDomandeEsame();
    int t = 0;
    for (int n = 1; n <= NumQuesitiXSchedaCap; ++n) {
        // Position 4 gives k = 1 and raises t to 2; position 60 gives k = 3 with t = 20.
        const int k = (n - 1) % PerTerzina + 1;
        if (k == 1)
            ++t;
        // The grid has no row 21. A sheet of 61 positions stops here with t = 21, which the check
        // below reports although 61 / 3 is still 20.
        if (t > NumTerzine)
            break;
        TDomandaEsame copia = sheet[n];
        // The copy gives up its own nRecAl for the sheet position. The sheet entry keeps the
        // original, which the archive lookup needs in custom-key mode.
        copia.nRecAl = n;
        copia.Svolta.clear();
        ArrDomandeCAPB[std::size_t(t)][std::size_t(k)] = copia;
    }
    if (studentSession().ModoQuiz != mqCapB || NumQuesitiXSchedaCap / PerTerzina != NumTerzine || t != NumTerzine)
        WriteLog(
            QString(), 2,
            QStringLiteral("TFormSimCap.StartNuovaSchedaSimCap() > Incongruenza tra la modalità operativa e i dati "
                           "CAP-B. - ModalitàQuiz: ") +
                enumName(studentSession().ModoQuiz) + QStringLiteral(" - N. domande (terzine): ") + QString::number(t));
    IndiceDomSimCap = 1;
    NavigaDomSim(1);
    SkCapCompletata = false;
    TotaleSvolteCap = 0;
    // A negative tick means no choice yet, so the first click on a new sheet is not taken for a
    // double one.
    m_ultimaScelta = -1;
    return true;
}

int SchedaCapModel::NavigaDomSim(int Index) {
    NumAffermazGiustaCap = 0;
    if (Index == PrimaNonCompleta) {
        const int c = IndiceDomSimCap;
        auto primaAperta = [this](int from, int to) {
            for (int t = from; t <= to; ++t)
                if (!domandaCompleta(t))
                    return t;
            return 0;
        };
        // When the current question is itself the first open one, the search restarts from 1: with
        // 2 and 5 open and 5 current, the result is 2.
        Index = primaAperta(c, NumTerzine);
        if (Index == 0 || Index == c)
            Index = primaAperta(1, c);
        // Nothing is open, so the current question stays.
        if (Index == 0)
            Index = c;
    }
    IndiceDomSimCap = qBound(1, Index, int(NumTerzine));
    return IndiceDomSimCap;
}

TDomandaCapMostrata SchedaCapModel::LetturaDomandaDaDb() {
    TDomandaCapMostrata shown;
    NumAffermazGiustaCap = 0;
    for (int k = 1; k <= PerTerzina; ++k) {
        const int posizione = ArrDomandeCAPB[std::size_t(IndiceDomSimCap)][std::size_t(k)].nRecAl;
        // An empty cell must not reach the core, which takes 0 as a request for its own current
        // question.
        if (posizione < 1) {
            shown.inArchivio = false;
            continue;
        }
        const TDomandaMostrata letta = m_scheda.LetturaDomandaDaDb(posizione);
        shown.inArchivio = shown.inArchivio && letta.inArchivio;
        shown.inMaster = shown.inMaster && letta.inMaster;
        if (!letta.inMaster)
            continue;
        if (letta.rispostaVera)
            NumAffermazGiustaCap = k;
        // The stem is set again for each statement found, so one missing record does not leave it
        // blank.
        const TDomandaAffermazione parti = SeparaDomandaAffermazione(letta.testoItaliano);
        shown.domanda = parti.domanda;
        shown.affermazioni[std::size_t(k - 1)] = parti.affermazione;
    }
    return shown;
}

void SchedaCapModel::segna(int t, int k, const QString& svolta) {
    TDomandaEsame& copia = ArrDomandeCAPB[std::size_t(t)][std::size_t(k)];
    copia.Svolta = svolta;
    // The range check lets an empty cell be marked in the grid without touching the sheet.
    if (copia.nRecAl >= 1 && copia.nRecAl <= TArrDomandeEsame::MaxPosizioni)
        m_servizi.session.ArrDomandeEsame()[copia.nRecAl].Svolta = svolta;
}

TEsitoRisposta SchedaCapModel::BtVeroFalsoClick(int k, bool automatica) {
    if (k < 1 || k > PerTerzina)
        return TEsitoRisposta::Scartata;
    const qint64 adesso = platform::clock().tickCount();
    if (!automatica && m_ultimaScelta >= 0 && adesso - m_ultimaScelta < GuardiaSceltaMs)
        return TEsitoRisposta::Scartata;
    // Automatic choices move the tick too, so a person's click right after one is also held back.
    m_ultimaScelta = adesso;

    const int t = IndiceDomSimCap;
    const int n = ArrDomandeCAPB[std::size_t(t)][std::size_t(k)].nRecAl;
    if (n < 1)
        return TEsitoRisposta::Scartata; // no sheet under the question
    NumAffermazGiustaCap = 0;
    const bool vera = m_scheda.LetturaDomandaDaDb(n).rispostaVera;
    bool esatta = false;
    if (svolta(t, k) != QLatin1String("V")) {
        for (int m = 1; m <= PerTerzina; ++m)
            segna(t, m, m == k ? QStringLiteral("V") : QStringLiteral("F"));
        // Stays false on the branch that empties the marks, so a withdrawn choice is stored as not
        // right.
        esatta = vera;
    } else {
        for (int m = 1; m <= PerTerzina; ++m)
            segna(t, m, QString());
    }

    // A mismatch keeps the marks on screen and writes nothing.
    if (!m_scheda.CorrispondenzaMasterArchivio(n, t))
        return TEsitoRisposta::Incongruente;
    // The check has just left the archive on statement n, and the write goes to the current
    // record, so no other lookup may come between them.
    m_scheda.ScriviEsitoArchivio(esatta);
    for (int m = 1; m <= PerTerzina; ++m) {
        if (m == k)
            continue;
        // Only the statement's own record: one the archive lacks is left alone, never another.
        const int posizione = ArrDomandeCAPB[std::size_t(t)][std::size_t(m)].nRecAl;
        // The read is also what moves the archive to this statement's record. Its mark is "F" or
        // empty here, so the outcome written is true.
        if (posizione >= 1 && m_scheda.LetturaDomandaDaDb(posizione).inArchivio)
            m_scheda.ScriviEsitoArchivio(!SvoltaVera(svolta(t, m)));
    }
    TotaleSvolteCap = ContaSimEsame();
    SkCapCompletata = m_servizi.scoring.SchedaEsameFinita();
    // The closing rule of the core counts questions here, not positions.
    m_scheda.TotaleSimSvolte = TotaleSvolteCap;
    // The core updates these two fields in its own answer method, which this model bypasses;
    // terminaAbilitato reads both.
    m_scheda.SchedaSimEsameCompletata = SkCapCompletata;
    return TEsitoRisposta::Registrata;
}

QString SchedaCapModel::svolta(int t, int k) const {
    // Row and column 0 exist so that indices can start at 1, and they count as out of range.
    if (t < 1 || t > NumTerzine || k < 1 || k > PerTerzina)
        return QString();
    return ArrDomandeCAPB[std::size_t(t)][std::size_t(k)].Svolta.trimmed();
}

bool SchedaCapModel::domandaCompleta(int t) const {
    for (int k = 1; k <= PerTerzina; ++k)
        if (svolta(t, k).isEmpty())
            return false;
    return true;
}

int SchedaCapModel::ContaSimEsame() const {
    int count = 0;
    for (int t = 1; t <= NumTerzine; ++t)
        count += domandaCompleta(t) ? 1 : 0;
    return count;
}

bool SchedaCapModel::terminaAbilitato() const {
    return m_scheda.terminaAbilitato();
}

QList<TRigaCap> SchedaCapModel::CaricaRiepilogo_CAPB() {
    const QList<TRigaRiepilogo> posizioni = m_scheda.CaricaRiepilogo();
    QList<TRigaCap> rows;
    for (int t = 1; t <= NumTerzine; ++t) {
        TRigaCap row;
        row.numero = t;
        for (int k = 1; k <= PerTerzina; ++k) {
            // Statement 2 of question 7 is position 6 * 3 + 2 = 20, row index 19 in the core's
            // summary.
            const int i = (t - 1) * PerTerzina + k;
            if (i <= posizioni.size()) {
                const TDomandaAffermazione parti = SeparaDomandaAffermazione(posizioni[i - 1].testoItaliano);
                if (k == 1)
                    row.domanda = parti.domanda;
                row.affermazioni[std::size_t(k - 1)] = parti.affermazione;
            }
            row.svolte[std::size_t(k - 1)] = svolta(t, k);
        }
        rows.append(row);
    }
    return rows;
}

int SchedaCapModel::sceltaSbagliata() {
    if (NumAffermazGiustaCap < 1 || NumAffermazGiustaCap > PerTerzina)
        return 0;
    const int altra = m_servizi.random.bounded(PerTerzina - 1) + 1; // 1 or 2 of the other two
    // With 3 as the true statement, altra = 1 gives 3 % 3 + 1 = 1 and altra = 2 gives 4 % 3 + 1 =
    // 2, so the true one cannot come out.
    return (NumAffermazGiustaCap + altra - 1) % PerTerzina + 1;
}

int SchedaCapModel::sceltaAutomatica(bool casuale) {
    // The random pick can still hit the true statement, so about 25% * 2/3, one choice in six,
    // comes out wrong.
    if (casuale && m_servizi.random.bounded(100) < 25)
        return m_servizi.random.bounded(PerTerzina) + 1;
    return NumAffermazGiustaCap;
}

int SchedaCapModel::DomandaDaStriscia(int x, int larghezza) {
    // At least 1, to avoid dividing by zero on a very narrow strip. A width of 605 gives cells of
    // 30, and x = 604 would give question 21 without the clamp to 20.
    const int cella = qMax(1, qRound(larghezza / double(NumTerzine)));
    return qBound(1, x / cella + 1, int(NumTerzine));
}

int SchedaCapModel::DomandaDaNomeRiepilogo(const QString& nome) {
    int domanda = 0;
    // Stops as soon as the value passes 20, so a long run of digits cannot overflow: "d999" ends
    // at 99 and gives 0.
    for (qsizetype i = 1; i < nome.size() && nome[i].isDigit() && domanda <= NumTerzine; ++i)
        domanda = domanda * 10 + nome[i].digitValue();
    return domanda <= NumTerzine ? domanda : 0;
}

bool SchedaCapModel::SvoltaVera(const QString& answer) {
    return answer.left(1).toUpper() == QLatin1String("V");
}
