#pragma once

#include <QString>

// What a stick holds, as the stick window's status line tells it: the program's folder, every
// file of the stick layout, the student of its "Allievo.dat" and whether his archive reads.
struct TVerdettoKey {
    bool ok = false; // the student's archive opens with records
    QString testo;
    bool errore = false;
    QString codice;
    QString cognome;
    QString nome;
    QString categoria;
    int lingua = 0;
};

// The check of the stick mounted on `mountFolder`, named `unita` ("E:") in the texts.
TVerdettoKey PreReadCustomKey(const QString& mountFolder, const QString& unita);
