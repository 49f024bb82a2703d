#pragma once

#include "core/Vocabulary.h"

#include <QString>
#include <QStringList>

#include <functional>

class ClientDataSet;
class ExamScoring;
class QuizSession;
class RandomDraw;
class RandomSource;

// Fills the working chapter array of a scheme with the scheme's chapters in a new order. The moped
// scheme CG is built instead: the ten chapters "01".."10" in random order, each three times in a row.
void ShuffleArrCapitoliEsame(ChapterScheme scheme, RandomSource& random);

// What the exam windows do with the developer report of debug state 2; an empty hook does nothing.
struct TComposizioneDebugHooks {
    // The windows' automatic answering stops before the duplicates are shown.
    std::function<void()> fermaRispostaAutomatica;
    std::function<void(int doppie, int giaSvolte, const QString& righeDoppie, const QString& report)> segnalaScheda;
};

// Composes exam sheets into the session's ArrDomandeEsame, one chapter of the current ModoQuiz's
// shuffled array per position, preferring the questions not yet answered in exam mode.
class SheetComposer {
public:
    SheetComposer(QuizSession& session, RandomDraw& draw, ExamScoring& scoring)
        : m_session(session), m_draw(draw), m_scoring(scoring) {}

    // Fills positions 1..N from ADataSet for the current ModoQuiz and TipoSequenza (tsEsame). A
    // chapter whose questions have all been answered in exam mode gives an answered one; three-
    // statement groups (moped, CAP-B) share chapter and Blocco and repeat no statement. On a stick
    // archive, or with forBuildKey, the questions drawn go to ListaEstratte and those already
    // listed are avoided. Leaves ADataSet unfiltered, without range. True when some position had to
    // take an answered question. A chapter without any question leaves its positions empty
    // (IdMaster 0): SchedaCompleta() is then false and the failure is logged and shown.
    bool FilterCdsAndLoadArrSim(ClientDataSet& ADataSet, bool forBuildKey);
    bool SchedaCompleta() const { return m_completa; }
    // One line per position of the last sheet: how it was drawn.
    const QString& reportComposizione() const { return m_report; }

    // Outside the stick edition always true; on a stick archive, whether it still holds a sheet's
    // worth of exam questions not yet answered.
    bool CkDomSufficientiXSkEsKey(ClientDataSet& ADataSet);

    QStringList ListaEstratte; // IdMaster values already put on sheets, in decimal
    TComposizioneDebugHooks debugHooks;

private:
    bool setRange(ClientDataSet& dataSet, const QString& capitolo, const QString* blocco, bool soloNonSvolte);
    void drawStandard(ClientDataSet& dataSet, int q, int excluded, int& l);
    bool widenInGroup(ClientDataSet& dataSet, int q, const QString& capitolo, const QString& blocco, int excluded);
    int redrawRepeat(ClientDataSet& dataSet, int q, int k, const QString& capitolo, const QString* blocco, int& l);
    void removeDuplicates(ClientDataSet& dataSet, int q, const QString& capitolo, const QString* blocco, int& l);
    int estraiDomandaNonEstratta(ClientDataSet& dataSet, int p, int& l);
    void reportFallback(int q, const QString& capitolo, int available);
    void reportMissing(const QStringList& capitoli);
    void debugDiagnostics(const QStringList& capitoli);

    QuizSession& m_session;
    RandomDraw& m_draw;
    ExamScoring& m_scoring;
    bool m_forBuildKey = false;
    int m_numDomande = 0;
    int m_giaSvolte = 0; // positions drawn among the questions already answered
    bool m_completa = true;
    QString m_rangeError;
    QString m_report;
    QString m_duplicates;
};
