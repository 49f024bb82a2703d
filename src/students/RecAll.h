#pragma once

#include <QByteArray>
#include <QString>

// One student of the students list "Allievi.rec": a fixed record of 484 bytes. Every text is a
// length byte followed by its field's room in Windows-1252; a text longer than its field is cut
// when written. The reserved bytes carry nothing and are written in their fixed filling.
struct REC_ALL {
    static constexpr int Size = 484;

    QString Cognome;     // 20 characters
    QString Nome;        // 15
    QString DataN;       // 8: birth date "dd/mm/yy", or empty
    QString ScadFr;      // 8: learner's permit expiry "dd/mm/yy", or empty
    QString Codice;      // 4: the code with leading zeros, "0001"
    QString Chiave;      // 15: the login key, may be empty
    QString Indirizzo;   // 25
    QString NumCiv;      // 5
    QString Localita;    // 25
    QString Cap;         // 5
    QString Prov;        // 2
    char Presenza = 'S'; // 'S' active, 'C' deleted; any other byte is kept as read
    QString Telefono;    // 20
    QString CatPat;      // 2: licence category code
    QString Note;        // 120

    // `data` holds at least Size bytes. A length byte beyond its field counts as the whole field.
    static REC_ALL fromBytes(const char* data);
    QByteArray toBytes() const;
    // The values as the file keeps them: cut to their fields, characters outside the code page as '?'.
    REC_ALL stored() const { return fromBytes(toBytes().constData()); }

    // The code's number, as every reader but the lookup by code takes it: "0007" and "7" are 7,
    // an empty code is 0.
    int codiceNumerico() const;
    // The status is read in any case.
    bool isAttivo() const { return Presenza == 'S' || Presenza == 's'; }
    bool isCancellato() const { return Presenza == 'C' || Presenza == 'c'; }
};
