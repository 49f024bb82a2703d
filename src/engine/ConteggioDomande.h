#pragma once

#include "core/Vocabulary.h"

#include <QDateTime>
#include <QString>

class ClientDataSet;

// The question counts of a student archive that the menu, the results, the register and the stick
// window show. The counters are only added to: a default-constructed value starts them at zero.
struct TConteggioDomande {
    int TotArchivio = 0;
    int TotNormali = 0;
    int TotEsame = 0;
    int TotDifficili = 0;
    int TotDubbie = 0;
    int TotErrori = 0;
    int SvolteNormali = 0;
    int SvolteEsame = 0;
    int SvolteDifficili = 0;
    int SvolteDubbie = 0;
    int SvolteErrori = 0;
    int ErrateNormali = 0;
    int ErrateEsame = 0;
    int ErrateDifficili = 0;
    int ErrateDubbie = 0;
    int ErrateErrori = 0;
    QString NumSchede;        // the exam-sheet counter, or "non disponibile"
    TArrArgomenti ArgNormali; // per topic of ArrArgomenti: done and wrong in normal sequences
    TArrArgomenti ArgDifficili;
    TArrArgomenti ArgEsame;
};

// Counts the archive's records in its current order and filter: a record is done in a kind when its
// date is not earlier than DaData, and wrong (for doubtful and error review: still open) when its
// result is also set and false. On a stick the normal, difficult and exam kinds count only the
// records assigned to them. Leaves the cursor on record nRec 1 when the counter was read. False when
// the archive is missing or closed.
bool ConteggioDomande(ClientDataSet* DataSet, TConteggioDomande& conteggio, const QDateTime& DaData);

// The same count without the per-topic arrays, which are left as they were: a caller that shows
// only the totals (the menu) spares the reading of every record's topic.
bool ConteggioTotali(ClientDataSet* DataSet, TConteggioDomande& conteggio, const QDateTime& DaData);
