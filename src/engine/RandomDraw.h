#pragma once

#include "core/Vocabulary.h"
#include "engine/DomandeEsame.h"

#include <QString>

class ClientDataSet;
class RandomSource;

// Narrows a student archive to one chapter (and one Blocco, for the later statements of a
// three-statement group), optionally to the statements not yet answered in exam mode; on a stick
// archive (OperateMode omCustomKey) also to the statements the stick assigned to exams. Goes to
// the first record of the range. False with the data set's ErrorString() when the archive lacks a
// field of the range.
bool SetRangeCapitolo(ClientDataSet& ADataSet, const QString& capitolo, const QString* blocco, bool soloNonSvolte);

// Random questions from the current view of a student archive, and the repair of repeated
// statements inside the three-statement groups of the moped and CAP-B sheets.
class RandomDraw {
public:
    explicit RandomDraw(RandomSource& random) : m_random(random) {}

    RandomSource& random() { return m_random; }

    // Draws one question of the view, uniformly, trying up to 501 times for one that is not close
    // (by IdMaster) to the one drawn last, not yet answered in exam mode (tsEsame only) and not
    // IdMstDaEscludere (0: none; ignored in a view of one record). AncheSeGiaSvolte drops the first
    // two conditions. When no try satisfies them all, the last record tried is taken.
    // Returns the IdMaster drawn, with its nRec and Blocco, and remembers it in UltimoRandom; 0 (and
    // nRec 0, sBlk empty) when there is no question to draw: a closed archive, an empty view or a
    // kind without a date field.
    int IndiceDomandaRandom(ClientDataSet& ADataSet, TTipoSequenza TipoSeq, bool AncheSeGiaSvolte, int IdMstDaEscludere,
                            int& nRec, QString& sBlk);

    // Moped sheet: when the statement at position i repeats an earlier one of its group, walks the
    // group's chapter and Blocco (answered or not) for one that does not, at most N + 2 records.
    // Adds 1 to l when i was a repeat; true when a record was taken. Leaves its range set.
    bool EliminaDoppieEventualiCig(ClientDataSet& ADataSet, TArrDomandeEsame& sheet, int i, int& l);

    // CAP-B sheet: redraws every statement that equals another position of the sheet, the whole
    // group when it is the first of its group, else within its group's Blocco. l receives the
    // position of the last pair found. Leaves its range set.
    void EliminaDoppieEventualiCap(ClientDataSet& ADataSet, TArrDomandeEsame& sheet, int& l);

    // Draws into a sheet position; an empty draw leaves the position as it was. The IdMaster drawn.
    int drawInto(TArrDomandeEsame& sheet, int position, ClientDataSet& ADataSet, TTipoSequenza TipoSeq,
                 bool AncheSeGiaSvolte, int IdMstDaEscludere);

    int UltimoRandom = 0; // IdMaster of the last question drawn; kept across sequences and sheets

private:
    RandomSource& m_random;
};

// Lends the sheet to the toolbox's group tests (NonPresenteNellaTerzina), which read positions of
// the sheet being composed.
void LendExamSheet(const TArrDomandeEsame& sheet);
