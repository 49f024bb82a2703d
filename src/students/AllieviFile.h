#pragma once

#include "students/RecAll.h"

#include <QByteArray>
#include <QString>

// The students list file held whole in memory: records are read and changed here and the file is
// replaced at once, so a station reading the list meanwhile sees either the old or the new list.
// A partial last record (a size that is not a multiple of 484) is never reached; it is kept until
// a record is appended after the last whole one.
class FileAllievi {
public:
    // A list this large is no students list; refusing it keeps a damaged file from filling memory.
    static constexpr qint64 MaxSize = 64LL * 1024 * 1024;

    bool carica(const QString& fileName); // false with the reason in errore(); nothing changes then
    bool salva(const QString& fileName);  // atomic replace; false with the reason in errore()

    int count() const { return static_cast<int>(m_bytes.size() / REC_ALL::Size); }
    REC_ALL record(int index) const;               // 0 <= index < count()
    void setRecord(int index, const REC_ALL& rec); // 0 <= index <= count(); count() appends
    // The list without its deleted records (status "C" in any case), the others byte for byte.
    QByteArray senzaCancellati() const;
    const QByteArray& bytes() const { return m_bytes; }
    QString errore() const { return m_errore; }

    // Writes bytes over a file through a temporary file renamed into place.
    static bool scriviFile(const QString& fileName, const QByteArray& bytes, QString* errore);

private:
    QByteArray m_bytes;
    QString m_errore;
};

enum class TipoRicercaAllievo { PerCodice, PerChiave };

struct EsitoRicercaAllievo {
    enum class Stato { Trovato, NonTrovato, ErroreAccesso };
    Stato stato = Stato::NonTrovato;
    REC_ALL record;
    int posizione = -1; // record number in the file, from 0
    QString errore;     // why the file could not be read
};

// The login's lookup. Blanks and tabs are dropped from the text; a code of digits only is completed
// with leading zeros to 4 ("1" finds "0001"), then compared exactly with the record's code; a key
// is compared exactly, case included, with the record's key without its blanks. The first active
// record that matches is the result: deleted records are passed over.
EsitoRicercaAllievo REC_CercaAllievo(const QString& fileName, TipoRicercaAllievo tipo, const QString& testo);
