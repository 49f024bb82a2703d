#pragma once

#include <QString>

// The values of the register's detail panel while a student is inserted or edited, as typed.
struct DettaglioAllievo {
    QString Cognome;
    QString Nome;
    QString DataN;  // "dd/mm/yy" as entered; kept only when it is a date
    QString CatPat; // licence category code: "AM", "B", "C1" ...
    QString ScadFr; // learner's permit expiry, "dd/mm/yy"
    QString Codice; // the code field: set by the insert to the code the student gets
    QString Chiave;
    QString Telefono;
    QString Indirizzo;
    QString NumCiv;
    QString Localita;
    QString Cap;
    QString Prov;
    QString Note;
    int LinguaQuiz = 0;  // item of the question-text language list: 0 Italian, 1 French, 2 German
    int LinguaAudio = 0; // item of the comment language list; 3 ("NO Audio") or none (-1) means no audio
};

class AllieviGrid;
// The detail as the register fills it for editing, from a row of its grid: the text language is
// the row's number (0 when none), the comment language "NO Audio" (3) unless it is 0, 1 or 2.
DettaglioAllievo DettaglioDaRiga(const AllieviGrid& griglia, int riga);
