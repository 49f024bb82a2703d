#pragma once

#include "students/RecAll.h"

#include <QByteArray>
#include <QString>

// The students list file held whole in memory: records are read and changed here and the file is
// replaced at once, so a station reading the list meanwhile sees either the old or the new list.
// A partial last record (a size that is not a multiple of 484: a copy cut short) is never reached
// by readers; a writer keeps the whole file aside before it writes a list without it.
class FileAllievi {
public:
    // A list this large is no students list; refusing it keeps a damaged file from filling memory.
    static constexpr qint64 MaxSize = 64LL * 1024 * 1024;

    bool carica(const QString& fileName); // false with the reason in errore(); nothing changes then
    // As carica, for a writer: a list whose last record is cut is first copied, as it is, beside
    // itself ("Allievi.rec.cut-yyyyMMdd-HHmmss", logged), and the cut tail is then dropped from
    // the records held. False with the reason in errore() when the copy cannot be made, or when
    // the name is no regular file a writer may replace (a link, a FIFO, a folder).
    bool loadForWriting(const QString& fileName);
    void setBytes(QByteArray bytes);      // the list from a file's bytes already read
    bool salva(const QString& fileName);  // atomic replace; false with the reason in errore()

    int count() const { return static_cast<int>(m_bytes.size() / REC_ALL::Size); }
    REC_ALL record(int index) const;               // 0 <= index < count()
    void setRecord(int index, const REC_ALL& rec); // 0 <= index <= count(); count() appends
    // A record's own bytes, REC_ALL::Size of them, read or put back exactly as they were.
    QByteArray recordBytes(int index) const;
    void setRecordBytes(int index, const QByteArray& bytes);
    void removeRecord(int index);                  // 0 <= index < count(); the later ones move up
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
EsitoRicercaAllievo REC_CercaAllievo(const FileAllievi& lista, TipoRicercaAllievo tipo, const QString& testo);
