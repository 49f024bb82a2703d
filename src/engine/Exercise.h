#pragma once

#include "core/Vocabulary.h"

#include <QDateTime>
#include <QString>

class QuizSession;
class RandomDraw;

// How the per-block check is shown, from the option PStopVerificaSk.
enum TMsgVerifyEndSk { mesNone, mesDialogMsg, mesModalPopup, mesTimePopup };

TMsgVerifyEndSk typeVerifyEndSkFromOptions();

// The figures of the block just finished, for the per-block check.
struct TBlockCheck {
    TMsgVerifyEndSk type = mesNone;
    int erroriPerScheda = 0;
    int erroriInTotale = 0;
    int progressivoScheda = 0;
    QDateTime tempoPerScheda; // when the block started
};

// What goes into the help and photo panels beside a question.
enum class TQuestionMaterial {
    Help,       // help photo and text
    ExamReview, // the correction of a reviewed exam question
    None,       // empty panels with the correction captions
};

// One question as the quiz form shows it. The master's cursor stays on the question, so the window
// may read any further field of it.
struct TQuestionShown {
    int idMaster = 0;
    QString testo;  // in the student's text language
    QString figura; // as stored
    int difficolta = 0;
    bool videoVisible = false;
    TQuestionMaterial material = TQuestionMaterial::None;
    QString materialFoto;        // help photo, or comment photo under review
    QString materialTesto;       // help text, or comment text under review (not yet formatted)
    bool materialVideo = false;  // help: the help video exists
    bool rispostaGiusta = false; // the master's answer
};

// The correction shown after a wrong answer, or after a right one marked doubtful with the comment
// option on. The crossed-out mark is always the wrong choice: NoFalso when rispostaGiusta is true.
struct TCorrection {
    bool right = false;
    bool rispostaGiusta = false;
    QString foto1;
    QString commento; // trimmed, not yet formatted; empty when there is none
    bool fillCommentPanel = true;
    bool videoVisible = false; // lesson or explanation clip (the crossroads clip is the window's)
    QString figura;            // as stored, for the crossroads clip
};

// What the quiz form does for the exercise. Every call has a harmless default, so a window
// implements only what it shows.
class ExerciseListener {
public:
    virtual ~ExerciseListener() = default;
    virtual bool quizFormVisible() const { return true; }
    virtual bool reviewPanelVisible() const { return false; }   // SpDomEsame
    virtual bool reviewButtonsVisible() const { return false; } // BtErrorSimPost or BtNuovaSchedaEsame
    virtual void clearComment() {}
    virtual void closeHelpVideo() {} // ChiudiVideoAiuto
    virtual void hideBlockPanel() {} // MostraPopupFineSk(False)
    virtual void verificaFineScheda(const TBlockCheck&) {}
    virtual void impostaPannelloRisposte(bool /*visible*/, bool /*enabled*/) {}
    virtual void pulisciInterfaccia() {}
    virtual void scriviInfoDomanda(const QString& /*kind*/, const QString& /*title*/, const QString& /*text*/,
                                   const QString& /*block*/) {}
    virtual void showQuestion(const TQuestionShown&) {}
    virtual void showCorrection(const TCorrection&) {}
    virtual void playQuestionAudio() {}
    // After the spoken question of a reviewed exam question: the window waits for it to end and
    // then reads the comment.
    virtual void playReviewComment() {}
    virtual void playCommentAudio() {}
    virtual void stopAudio() {}
};

// What became of an answer.
enum class TAnswerOutcome {
    Ignored,      // not the moment to answer
    NotRecorded,  // a reviewed exam sheet: already scored and stored
    Inconsistent, // the archive record does not match the master: nothing written
    Failed,       // the record could not be written
    NextQuestion, // right: the next question is on screen
    Correction,   // the correction is on screen until ProssimaDomanda
};

// The practice loop of the quiz form on the session's master and student archive: it picks each
// question of the sequence (TipoSequenza, TipoOrdineSq), records each answer into the archive
// record, counts blocks and errors and tells the window what to show. The archive view holds
// exactly the questions still open (OnFilterRecordAllievo), so writing an answer moves a record
// out of the view or keeps it there; the file itself is saved by the session.
class TExercise {
public:
    TExercise(QuizSession& session, RandomDraw& draw, ExerciseListener& listener);

    // Restarts the counters of a new sequence and shows its first question.
    bool startSequence();

    // 0: the next question of the sequence; else the question with that IdMaster. False when the
    // data sets are closed, the question is not in the master or nothing could be shown.
    bool Esercitazione(int IdDomanda);
    TAnswerOutcome RispostaAllaDomandaCorrente(bool InputRisposta, bool Dubbia);
    // Leaves the correction for the next question.
    void ProssimaDomanda();
    // "Salta domanda": passes over the question waiting for its answer; nothing otherwise.
    void SaltaDomanda();

    int ProgressivoDomanda = 0;
    int ProgressivoScheda = 0;
    int ErroriPerScheda = 0;
    int ErroriInTotale = 0;
    QDateTime TempoPerScheda;
    int IdDomandaAllievo = 0;
    int IdDomandaEsame = 0; // sheet position under review, set by the sheet navigation
    bool PermessoDiRispondere = false;
    bool BloccoCommento = false;
    TMsgVerifyEndSk TypeVerifyEndSk = mesNone;

private:
    bool showChosen(int id, int perBlock);
    int chooseQuestion(int IdDomanda);
    void showExhausted();
    void reportExerciseError(const QString& logDetail, const QString& technical);
    void realign();
    bool consistent(const QString& detailPrefix);
    bool writeAnswer(bool right, bool Dubbia);
    void showCorrectionOf(bool right, bool commentoSuDubbia);

    QuizSession& m_session;
    RandomDraw& m_draw;
    ExerciseListener& m_listener;
};
