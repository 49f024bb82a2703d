#pragma once

#include "core/Vocabulary.h"
#include "engine/DomandeEsame.h"
#include "engine/LayoutFields.h"

#include <QString>
#include <QVariantList>

class ClientDataSet;
class RandomSource;

// Narrows a student archive to one chapter (and one Blocco, for the later statements of a
// three-statement group), optionally to the statements not yet answered in exam mode; on a stick
// archive (OperateMode omCustomKey) also to the statements the stick assigned to exams. Goes to
// the first record of the range. False with the data set's ErrorString() when the archive lacks a
// field of the range.
bool SetRangeCapitolo(ClientDataSet& ADataSet, const QString& capitolo, const QString* blocco, bool soloNonSvolte);
// The index and the keys SetRangeCapitolo sets its range with, for a caller that keeps the keys of
// the ranges it sets again and again (ClientDataSet finds a range set from the very same list at
// once).
const QString& chapterRangeFields(bool withBlocco, bool notDoneOnly);
QVariantList chapterRangeKeys(const QString& capitolo, const QString* blocco, bool notDoneOnly);

// Random questions from the current view of a student archive. A draw never lets events run: the
// windows stay as they were until it returns, and every loop of it is bounded.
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
    // The same for a caller that keeps only the id and its record: the Blocco, a string made for
    // each draw, is not read.
    int IndiceDomandaRandom(ClientDataSet& ADataSet, TTipoSequenza TipoSeq, bool AncheSeGiaSvolte, int IdMstDaEscludere,
                            int& nRec);

    // Draws into a sheet position; an empty draw leaves the position as it was. The IdMaster drawn.
    int drawInto(TArrDomandeEsame& sheet, int position, ClientDataSet& ADataSet, TTipoSequenza TipoSeq,
                 bool AncheSeGiaSvolte, int IdMstDaEscludere);

    int UltimoRandom = 0; // IdMaster of the last question drawn; kept across sequences and sheets

private:
    int draw(ClientDataSet& ADataSet, TTipoSequenza TipoSeq, bool AncheSeGiaSvolte, int IdMstDaEscludere, int& nRec,
             QString* sBlk);

    enum DrawField { IdMasterField, NRecField, BloccoField, DtEsameField };

    RandomSource& m_random;
    // Found once per archive layout: a stick's build draws thousands of questions.
    LayoutFields m_fields{
        {QStringLiteral("IdMaster"), QStringLiteral("nRec"), QStringLiteral("Blocco"), QStringLiteral("dtEsame")}};
};
