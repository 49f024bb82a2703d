#pragma once

#include "core/Vocabulary.h"
#include "engine/DomandeEsame.h"

#include <QString>

#include <array>
#include <functional>

class Field;
class QuizSession;

// The exam windows a sheet can be taken in.
enum class TFinestraEsame { FormSchedaEsame, FNewSim, FormCigSim, FSimCde, FSimCqc, FormSimCap, FSimRev };

// Whether exams open the newer sheet layout: unless the option PNewStyleVerSimEs says "Versione 2016".
bool UsaSchedaNuovoStile();

// The window the exam dispatcher opens for a quiz mode: the moped and CAP-B sheets always have their
// own, every other mode the newer sheet unless the older layout is chosen.
TFinestraEsame FinestraEsamePerModo(TModalitaQuiz mode, bool nuovoStile);

// What the quiz form shows while a sheet's questions are gone through; an empty hook does nothing.
struct TNavigaHooks {
    std::function<void()> fermaAudio;                           // the question audio stops
    std::function<void(bool vero, bool falso)> impostaRisposta; // the answer toggles pressed
    std::function<bool()> revisioneVisibile;                    // the error review panel or its buttons show
    std::function<void(const QString& caption)> didascaliaRevisione;
    std::function<void()> esercitazione; // shows sheet question IdDomandaEsame
};

// The question a navigation step leads to from `current` on a sheet of numDomande questions:
// below 0 the previous, 0 the first, 1 the next, 777 four back, 888 four ahead, 999 the first
// unanswered one from `current` on (else from the start), any other step the question step - 100.
// Always within 1..numDomande.
int DomandaDopoPasso(int step, int current, int numDomande, const TArrDomandeEsame& sheet);

// Scoring of the session's sheet, and the review of its wrong answers.
class ExamScoring {
public:
    explicit ExamScoring(QuizSession& session) : m_session(session) {}

    // Scores positions 1..N of the sheet against the student archive: sets each question's ok flag,
    // TotaleErroriSkeda and ArrErroriEsame (unanswered is wrong; a question missing from the archive
    // sounds the error cue and is not counted) and returns the judgement in the language IdLingua.
    // Without an open archive nothing is scored: the failure is logged and shown and the text is empty.
    QString ErroriFattiInSkEsame();
    // Scores a CAP-B sheet, whose questions are three statements of which one is true: only a true
    // statement not marked "V" is an error (its position goes to ArrErroriEsame), a false statement
    // is right whatever its mark; so the errors count the questions whose true statement was not
    // chosen. Sets ok of every position and TotaleErroriSkeda; a statement missing from the
    // archive sounds the error cue and is skipped. Without an open archive nothing is scored.
    void ErroriFattiInSkEsameCap();
    // Every question 1..N has an answer.
    bool SchedaEsameFinita() const;
    // Moves IdDomandaEsame (DomandaDopoPasso) and shows that question.
    void NavigaDomandaEsame(int step, const TNavigaHooks& hooks);
    // A new sheet: no error counted yet.
    void AzzeraErrori();

    int IdDomandaEsame = 1; // current question, 1..N
    int TotaleErroriSkeda = 0;
    std::array<int, TArrDomandeEsame::MaxPosizioni + 1> ArrErroriEsame{}; // entries 1..TotaleErroriSkeda
    int ProgressivoErrori = 0; // entry of ArrErroriEsame under review; 0 before the first

private:
    // The archive's answer field, or null after the failure is logged and shown for `metodo`.
    Field* rispostaArchivio(const QString& metodo);
    // Marks ok on every position the archive holds, by `giusta`, and lists the wrong ones.
    void segnaErrori(Field& risposta, bool (*giusta)(bool vera, const QString& svolta));

    QuizSession& m_session;
};
