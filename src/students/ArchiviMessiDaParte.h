#pragma once

#include <QString>

// A student's question archive that does not load is never deleted: the failure may be a passing
// read error on a shared folder, and the archive holds the student's progress. The archive and its
// exam-sheet history are renamed beside themselves, "<name>.bad-yyyyMMdd-HHmmss" (a number added
// when that name is taken), their bytes untouched, so that a new pair can be built in their place.
struct ArchiviMessiDaParte {
    bool riuscito = false;
    QString archivio; // the kept archive's new name
    QString storico;  // the kept history's new name; empty when the student had none
    QString errore;   // why they could not be moved; both are then where they were
};

ArchiviMessiDaParte MettiDaParteArchiviAllievo(int codice);
