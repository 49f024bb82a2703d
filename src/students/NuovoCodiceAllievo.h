#pragma once

#include "students/RecAll.h"

#include <QList>

// Where a new student goes and which code he gets.
struct SceltaNuovoAllievo {
    int codice = 0;
    int posizione = 0; // record number: the first deleted record, or one past the last
};

// The lowest code of 1..360 no record bears, unless the first deleted record's code is lower, in
// which case that code and record are taken again; with 1..360 all borne and nothing deleted the
// code is the highest + 1. A code still borne by an active record is never given twice.
SceltaNuovoAllievo ScegliNuovoAllievo(const QList<REC_ALL>& records);
