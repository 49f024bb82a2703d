#pragma once

#include "core/Vocabulary.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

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
    // statement groups (moped, CAP-B) share chapter and Blocco, and a sheet never holds a Blocco
    // twice: groups come from the Blocchi with statements not yet answered while there are any,
    // then from answered ones drawn at random. On a stick archive, or with forBuildKey, the
    // questions drawn go to ListaEstratte and those already listed are avoided. Leaves ADataSet
    // unfiltered, without range. True when some position had to take an answered question.
    // A chapter too small for its positions without repeating a question (or a Blocco) is refused
    // before anything is drawn: every position stays empty, SchedaCompleta() is false and the
    // student is told which chapter; a chapter that cannot be read is reported the same way.
    bool FilterCdsAndLoadArrSim(ClientDataSet& ADataSet, bool forBuildKey);
    bool SchedaCompleta() const { return m_completa; }
    // One line per position of the last sheet: how it was drawn; written only while debugging
    // (StatoDebug), the only time it is shown.
    const QString& reportComposizione() const { return m_report; }

    // Outside the stick edition always true; on a stick archive, whether it still holds a sheet's
    // worth of exam questions not yet answered.
    bool CkDomSufficientiXSkEsKey(ClientDataSet& ADataSet);
    // Whether the archive (under its filter) still holds a CAP-B sheet's worth of statements never
    // answered in exam mode (an empty dtEsame). A range left on it is cancelled, as a draw does;
    // its index, filter and current record are kept.
    bool CkDomSufficientiXSkEsCap(ClientDataSet& ADataSet);
    // Whether another sheet can be drawn for the current quiz mode: CAP-B sheets ask for their own
    // count outside the stick edition, every sheet on a stick for the stick's.
    bool NuovaSchedaPossibile(ClientDataSet& ADataSet);
    // For a caller that draws many sheets from an archive it does not change in between (a stick's
    // build): once the chapters were found large enough, the same needs are not counted again.
    void KeepChapterCheck() { m_keepChapterCheck = true; }

    // IdMaster values already put on sheets, in decimal.
    const QStringList& listaEstratte() const;
    void setListaEstratte(const QStringList& list);
    TComposizioneDebugHooks debugHooks;

private:
    struct Shortfall {
        QString capitolo;
        int available = 0;
        int needed = 0;
    };

    bool setRange(ClientDataSet& dataSet, const QString& capitolo, const QString* blocco, bool soloNonSvolte);
    const QMap<QString, int>& neededPerChapter(const QStringList& capitoli);
    bool useList() const;
    void composeSingles(ClientDataSet& dataSet, const QStringList& capitoli);
    void composeGroups(ClientDataSet& dataSet, const QStringList& capitoli);
    void drawStandard(ClientDataSet& dataSet, int q, int excluded);
    int redrawRepeat(ClientDataSet& dataSet, int q, int k, const QString& capitolo);
    void removeDuplicates(ClientDataSet& dataSet, int q, const QString& capitolo);
    int estraiDomandaNonEstratta(ClientDataSet& dataSet, int p);
    static bool reporting();
    void reportStandard(int q, const QString& capitolo, int available);
    void reportFallback(int q, const QString& capitolo, int available);
    void reportMissing(const QStringList& capitoli);
    void refuse(const QList<Shortfall>& shortfalls);
    void debugDiagnostics(const QStringList& capitoli);

    QuizSession& m_session;
    RandomDraw& m_draw;
    ExamScoring& m_scoring;
    bool m_forBuildKey = false;
    int m_numDomande = 0;
    int m_giaSvolte = 0; // positions drawn among the questions already answered
    bool m_completa = true;
    bool m_refused = false; // the scheme could not be met: nothing was drawn
    // A stick's build lists hundreds of questions, sheet after sheet: the ids drawn are kept as
    // numbers, written into ListaEstratte only when it is asked for, and m_listed answers for the
    // whole list once per draw. An entry set from outside that is not the plain decimal of an id
    // stays in the list and matches none.
    mutable QStringList ListaEstratte;
    mutable QList<int> m_unwritten; // drawn, not yet in ListaEstratte
    QSet<int> m_listed;
    QString m_rangeError;
    QString m_report;
    QString m_duplicates;
    bool m_keepChapterCheck = false;
    bool m_neededChecked = false; // m_needed was found satisfiable
    // Positions per chapter of the last chapter array, made again only when the array changes.
    QStringList m_neededFor;
    int m_neededPositions = -1;
    QMap<QString, int> m_needed;
    // The keys of each chapter's two ranges (questions not yet answered, all), made once: a range
    // set again from the very list it was set with is found by the data set without comparing keys.
    struct ChapterKeys {
        QVariantList notDone;
        QVariantList all;
    };
    QHash<QString, ChapterKeys> m_chapterKeys;
    bool m_chapterKeysOnStick = false;
};
