#pragma once

#include "students/RecAll.h"

#include <QList>

// Where a new student goes and which code he gets.
struct SceltaNuovoAllievo {
    static constexpr int CodiceMassimo = 9999;

    int codice = 0;    // 0: every code is taken
    int posizione = 0; // record number: the first deleted record, or one past the last
};

// The lowest code of 1..360 no record bears, unless the first deleted record's code is lower, in
// which case that code and record are taken again; with 1..360 all borne and nothing deleted the
// code is the highest + 1. A code still borne by an active record is never given twice. Codes have
// four digits: past 9999 the lowest code no active record bears is taken, and with none left the
// code is 0 (no room for a new student).
SceltaNuovoAllievo ScegliNuovoAllievo(const QList<REC_ALL>& records);
