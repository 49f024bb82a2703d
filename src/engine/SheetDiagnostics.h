#pragma once

#include "engine/DomandeEsame.h"

#include <QString>
#include <QStringList>

// Developer aids on a composed sheet of numDomande positions.

// One line per position: position, chapter, IdMaster and Blocco.
QString ReportPerPosizione(const TArrDomandeEsame& sheet, const QStringList& capitoli, int numDomande);

// One "DOPPIA" line per pair of positions holding the same IdMaster; a pair just reported as (q, k)
// is not reported again as (k, q). `doppie` receives the number of lines.
QString RigheDoppie(const TArrDomandeEsame& sheet, int numDomande, int& doppie);

// Ordered pairs of distinct positions that hold the same archive record.
int CoppieStessoRecord(const TArrDomandeEsame& sheet, int numDomande);

// The duplicate check of the older exam windows: the box a sheet with positions on the same archive
// record shows, one line per record met twice; an empty caption when there is none.
struct TAvvisoDoppie {
    QString caption; // "Domande doppie " + the quiz mode's name
    QString text;    // "<records> doppie su <N> domande." and the lines
};
TAvvisoDoppie AvvisoDoppie(const TArrDomandeEsame& sheet, int numDomande, TModalitaQuiz mode);
