#pragma once

#include <QString>

// A student's question archive and exam-sheet history hold his progress: they are never lost to a
// rebuild. An archive that does not load (the failure may be a passing read error on a shared
// folder) is moved aside with its history, "<name>.bad-yyyyMMdd-HHmmss", so that a new pair can be
// built in its place; an archive rebuilt for a new question bank is first copied aside with its
// history, "<name>.old-yyyyMMdd-HHmmss". Either way the bytes kept are the files' own, and a
// number is added to a name already taken.
struct ArchiviMessiDaParte {
    bool riuscito = false;
    QString archivio; // the kept archive's name
    QString storico;  // the kept history's name; empty when the student had none
    QString errore;   // why they could not be kept; nothing was then left aside
};

ArchiviMessiDaParte MettiDaParteArchiviAllievo(int codice);
ArchiviMessiDaParte copyStudentArchivesAside(int code);

// A free name beside `name` to keep a copy under: "<name>.<label>-yyyyMMdd-HHmmss" at the
// program's clock, "-2", "-3" ... added when taken.
QString asideName(const QString& name, const QString& label);
