#pragma once

#include "core/Vocabulary.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>

class ExamScoring;
class QuizSession;
class RandomSource;
class SheetComposer;
struct TAvvisoDoppie;

// What an exam window works on: the quiz form's session, scoring and composer, and the chance the
// chapter shuffles take.
struct TServiziEsame {
    QuizSession& session;
    ExamScoring& scoring;
    SheetComposer& composer;
    RandomSource& random;
};

// The class names an exam window writes in front of its log lines and messages. The older
// windows mix names, so each text has its own.
struct TPrefissiScheda {
    QString conteggio;         // StoreSchedaEsame's first line and its counter failure
    QString storico;           // StoreSchedaEsame's history failure and last line
    QString storicoMessaggio;  // the history failure's message
    QString risposta;          // the answer's mismatch log line and its storing failure
    QString rispostaMessaggio; // the mismatch message
    QString lettura;           // LetturaDomandaDaDb's lines
    QString letturaMessaggio;  // its message when the archive lacks the question

    static TPrefissiScheda tutti(const QString& classe) {
        return {classe, classe, classe, classe, classe, classe, classe};
    }
};

// Which question the 999 step (the first unanswered one) leads to.
enum class TRegola999 {
    DopoCorrente,    // the first open one after the current question, else from the start
    DomandaDopoPasso // the first open one from the current question on, else from the start (older windows)
};

// How a sheet's errors are counted.
enum class TPunteggioScheda {
    PerPosizione, // every position answered wrong or not at all is an error
    TerzineCap    // CAP-B: only a true statement not chosen is an error (ExamScoring::ErroriFattiInSkEsameCap)
};

// How one exam window runs its sheets. Zero sizes come from the quiz mode's table.
struct TConfigScheda {
    static constexpr int CapNumDomande = -1; // auto-fill cap: the sheet's number of questions

    int numDomande = 0;
    int minuti = 0;
    int capAutomatica = CapNumDomande;   // 0: the mode's most sheets
    std::optional<ChapterScheme> schema; // empty: the quiz mode's own
    TPrefissiScheda prefissi = TPrefissiScheda::tutti(QStringLiteral("TFormSchedaEsame"));
    TRegola999 regola999 = TRegola999::DopoCorrente;
    bool guardiaClick = true;         // person's clicks within 200 ms of the last one are dropped
    bool fermaSuIncongruenza = false; // a master/archive mismatch stops the answer where it is
    TPunteggioScheda punteggio = TPunteggioScheda::PerPosizione;
    QString titoloComposizione = QStringLiteral("Composizione scheda:"); // the debug window's list
    bool diagnosticaConDebugger = false;                                 // an attached debugger counts as debug state 2
};

// A question as the sheet shows it.
struct TDomandaMostrata {
    bool inArchivio = false; // the archive has the question (else the number turns red)
    bool inMaster = false;   // the master has it (else the number turns purple)
    QString testo;           // in the student's text language
    QString testoItaliano;
    QString testoMaster; // the master's Italian text as stored, its figure reference included
    QString traduzione;  // the student's language when it is not Italian, else empty
    QString figura;
    bool rispostaVera = false; // the master's answer
};

// One row of the summary page.
struct TRigaRiepilogo {
    int numero = 0;
    QString testo; // in the student's text language
    QString testoItaliano;
    QString figura; // empty: no figure
    QString svolta; // "V", "F" or empty
    bool segnalibro = false;
};

// How a sheet ended.
struct TEsitoScheda {
    int errori = 0;
    QString esito;      // the verdict line, with the time-out words in front when time ran out
    int numScheda = -1; // the sheet counter after the sheet, -1 when it could not be stored
};

// What became of an answer.
enum class TEsitoRisposta {
    Registrata,  // in the sheet and, when master and archive agree, in the archive
    Scartata,    // a person's click within the guard time: nothing changed
    Incongruente // master and archive disagree: kept in the sheet only, nothing counted or moved
};

// A timed exam sheet without its window: countdown, answers stored as they are given, groups of
// ten, bookmarks, the summary and the end of the sheet. The sheet itself is the session's
// ArrDomandeEsame; the current question is IndiceDomSim.
class SchedaEsameModel {
public:
    static constexpr int NumSingleAsk = 10;    // questions per group
    static constexpr int PassoRiepilogo = 195; // one summary row and its margin, in pixels
    static constexpr int MaxDomande = 70;

    explicit SchedaEsameModel(const TServiziEsame& servizi, TConfigScheda config = {});

    const TConfigScheda& config() const { return m_config; }
    // The developer's aids and messages are on: debug state 2, or a debugger attached where the
    // window counts it.
    bool diagnosticaSviluppo() const;

    // Shuffles the chapters, composes a new sheet, clears answers and bookmarks, shows question 1
    // and starts the countdown. False when the sheet could not be composed whole (the student has
    // been told why): that sheet is over before it starts, neither timed nor stored.
    bool AvviaSchedaEsame();

    // --- Countdown ------------------------------------------------------------------------------------
    // Minutes of a sheet: 2 with developer diagnostics, else the window's or the mode's exam time.
    int minutiScheda() const;
    // "mm:ss" of the time left; "00:00" once the time is out.
    QString testoCountdown() const;
    // One second of the countdown: the text to show; sounds the cue through the last ten seconds and
    // sets TempoScaduto once no time is left, however late the tick comes (a "00:00" shown while part
    // of the last second remains is not yet the end). Once the time is out further ticks change
    // nothing.
    QString tick();
    bool countdownAttivo() const { return m_countdownAttivo; }

    // --- Questions and groups -------------------------------------------------------------------------
    // Moves to question NumDomanda (999: the first unanswered one by the window's rule) within 1..N
    // and returns it.
    int VisualizzaDomandaEsame(int NumDomanda);
    QString svolta(int domanda) const;
    bool risposta(int domanda) const { return !svolta(domanda).isEmpty(); }
    int gruppoDi(int domanda) const { return (domanda - 1) / NumSingleAsk; } // 0-based
    bool gruppoCompleto(int gruppo) const;
    // The master text and figure of the current question (or of sheet position `posizione`), read
    // from master and archive; both stay on its records.
    TDomandaMostrata LetturaDomandaDaDb(int posizione = 0);
    // Puts the master on the current question, whose record the question audio plays; false when
    // the master lacks it.
    bool posizionaMaster();
    // Debug: the sheet as the debug window lists it, a line per question.
    QStringList ListaComposizione() const;
    // Debug: the duplicate check of the sheet (engine/SheetDiagnostics), on the sheet composed again
    // first when asked; the page is not redrawn.
    TAvvisoDoppie ControlloDoppie(bool ricomponi);

    // --- Answers --------------------------------------------------------------------------------------
    // The answer a click on an answer button leaves: clicking the pressed one takes the answer back.
    QString svoltaDopoClick(bool vero) const;
    // The right answer of the current question ("V" or "F"; empty when the master lacks it).
    QString svoltaGiusta();
    // Records the answer ("V", "F" or empty) of the current question in the sheet and the archive,
    // then moves on when auto-advance is on. Person's clicks within the guard time of the previous
    // one are dropped when the window guards them; the automatic filling is never held back.
    TEsitoRisposta BtVeroFalsoClick(const QString& nuovaSvolta, bool automatica = false);
    // Debug: the answer the automatic filling gives, mostly the right one.
    QString svoltaAutomatica(bool soloGiuste);
    int ContaSimEsame() const;
    // Master and archive agree on sheet position `posizione` (both are left on it): same answer,
    // Blocco and Domanda, and the master's Id is the position's. A mismatch is logged, naming the
    // three-statement question `terzina` when not 0, and shown where the window stops on it.
    bool CorrispondenzaMasterArchivio(int posizione, int terzina = 0);
    // Writes an answer's outcome into the archive record the cursor is on: dtEsame, rsEsame,
    // dtErrori, rsErrori. A failure is reported and the student goes on.
    void ScriviEsitoArchivio(bool esatta);

    // --- Summary and bookmarks ------------------------------------------------------------------------
    QList<TRigaRiepilogo> CaricaRiepilogo();
    // The sheet may be closed: it is complete, or no answer is given yet, or the option that blocks
    // incomplete sheets is not "Abilitato".
    bool terminaAbilitato() const;
    void SetDomBookFlag(int AIndice, bool AValue);
    bool segnalibro(int domanda) const;
    // Summary scrolling by whole rows; `range` is the largest scroll position.
    static int scrollSu(int posizione) {
        return qMax(0, ((posizione - PassoRiepilogo) / PassoRiepilogo) * PassoRiepilogo);
    }
    static int scrollGiu(int posizione, int range) {
        return qMin(range, ((posizione + PassoRiepilogo) / PassoRiepilogo) * PassoRiepilogo);
    }

    // --- End of the sheet -----------------------------------------------------------------------------
    // Stops the countdown, saves the archive, scores the sheet and appends it to the history. A sheet
    // is ended once: a second call returns the first outcome and stores nothing.
    TEsitoScheda TerminaSchedaEsame(bool PerTempo);
    bool schedaTerminata() const { return m_terminata; }
    // Reads or raises the sheet counter; rwWrite also appends the sheet to the history.
    int StoreSchedaEsame(TReadWrite Mode, int TotErroriSk);
    // The automatic filling goes on to another sheet after one stored as sheet `numScheda`: only
    // while the counter was stored and is below the window's cap.
    bool proseguiAutomatica(int numScheda) const;
    // The error review of the quiz form starts before its first wrong answer.
    void PreparaCorrezione();
    // Another sheet can still be drawn (outside the stick edition always).
    bool nuovaSchedaPossibile();

    int NumDomXSkd_Sim = 0;
    int NumGroupsAsk = 0;
    int IndiceDomSim = 1;
    int TotaleSimSvolte = 0;
    bool SchedaSimEsameCompletata = false;
    bool TempoScaduto = false;
    int SkdfFromShowAut = 0; // sheets ended (the windows decide since when)
    QDateTime NqSimEndTime;
    QDateTime FInitialTime;

private:
    bool scriviRisposta(const QString& svolta);
    bool locateArchivio(int domanda);
    bool locateMaster(int idMaster);
    QString testoMaster() const;
    QString campoMaster(const QString& name) const;

    TServiziEsame m_servizi;
    TConfigScheda m_config;
    std::array<bool, MaxDomande + 1> m_DomBookFlag{};
    bool m_countdownAttivo = false;
    bool m_terminata = false;
    TEsitoScheda m_esito;
    qint64 m_ultimoClick = -1; // tick of the last accepted answer click
};
