/*
 * Keeps the whole list as one byte buffer, where record i starts at i * REC_ALL::Size; a change
 * stays in memory until salva or scriviFile replaces the file. A writer loads, changes records by
 * number and saves, while the search functions at the end only walk the buffer. Load and save
 * failures are told by a false result with the reason left in errore().
 */
#include "students/AllieviFile.h"

#include "core/Log.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"
#include "students/ArchiviMessiDaParte.h"

#include <QFile>

namespace {

QString senzaSpazi(QString text) {
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('\t'));
    return text;
}

// An empty text passes too, so a search by an empty code becomes a search for "0000".
bool soloCifre(const QString& text) {
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

bool FileAllievi::carica(const QString& fileName) {
    std::optional<QByteArray> bytes = platform::readRegularFile(fileName, MaxSize, &m_errore);
    if (!bytes)
        return false;
    setBytes(std::move(*bytes));
    return true;
}

bool FileAllievi::loadForWriting(const QString& fileName) {
    // Refused before anything is read or kept aside: the list will not be written.
    m_errore = platform::refusalToWrite(fileName);
    if (!m_errore.isEmpty())
        return false;
    if (!carica(fileName))
        return false;
    // With 484-byte records, a file of 1000 bytes holds two records (968 bytes) and leaves cut =
    // 32.
    const qsizetype cut = m_bytes.size() % REC_ALL::Size;
    if (cut == 0)
        return true;
    const QString copy = asideName(fileName, QStringLiteral("cut"));
    QString error;
    // The copy must be made before the chop below, while m_bytes still has the incomplete tail. If
    // it fails, the buffer is emptied and no record stays held.
    if (!platform::saveFile(copy, m_bytes, &error)) {
        m_errore = QStringLiteral("l'ultimo record dell'elenco è incompleto e la copia dell'elenco non si scrive: ") +
                   error;
        m_bytes.clear();
        return false;
    }
    WriteLog({}, 2,
             QStringLiteral("TrkAllievi > Elenco allievi %1 con l'ultimo record incompleto (%2 byte): conservato "
                            "com'era in %3")
                 .arg(fileName)
                 .arg(cut)
                 .arg(copy));
    m_bytes.chop(cut);
    return true;
}

void FileAllievi::setBytes(QByteArray bytes) {
    m_bytes = std::move(bytes);
    m_errore.clear();
}

bool FileAllievi::salva(const QString& fileName) {
    return scriviFile(fileName, m_bytes, &m_errore);
}

REC_ALL FileAllievi::record(int index) const {
    return REC_ALL::fromBytes(m_bytes.constData() + static_cast<qsizetype>(index) * REC_ALL::Size);
}

void FileAllievi::setRecord(int index, const REC_ALL& rec) {
    setRecordBytes(index, rec.toBytes());
}

QByteArray FileAllievi::recordBytes(int index) const {
    return m_bytes.mid(static_cast<qsizetype>(index) * REC_ALL::Size, REC_ALL::Size);
}

// The bytes must be exactly REC_ALL::Size long, or the records after this one would shift. For
// index == count() with 1000 bytes held, the buffer is cut to 968 and grows to 1452, three whole
// records.
void FileAllievi::setRecordBytes(int index, const QByteArray& bytes) {
    const qsizetype offset = static_cast<qsizetype>(index) * REC_ALL::Size;
    if (index < count()) {
        m_bytes.replace(offset, REC_ALL::Size, bytes);
        return;
    }
    m_bytes.truncate(offset); // a partial last record gives way to the new one
    m_bytes.append(bytes);
}

// Record numbers above index drop by one, so positions noted earlier no longer hold.
void FileAllievi::removeRecord(int index) {
    m_bytes.remove(static_cast<qsizetype>(index) * REC_ALL::Size, REC_ALL::Size);
}

QByteArray FileAllievi::senzaCancellati() const {
    QByteArray kept;
    for (int i = 0; i < count(); ++i) {
        // The raw bytes are copied rather than a decoded and re-encoded record, which keeps them
        // identical. A partial tail is left out, since count() covers whole records only.
        if (!record(i).isCancellato())
            kept += recordBytes(i);
    }
    return kept;
}

bool FileAllievi::scriviFile(const QString& fileName, const QByteArray& bytes, QString* errore) {
    return platform::saveFile(fileName, bytes, errore);
}

EsitoRicercaAllievo REC_CercaAllievo(const QString& fileName, TipoRicercaAllievo tipo, const QString& testo) {
    EsitoRicercaAllievo esito;
    FileAllievi lista;
    if (!lista.carica(fileName)) {
        esito.stato = EsitoRicercaAllievo::Stato::ErroreAccesso;
        esito.errore = lista.errore();
        return esito;
    }
    return REC_CercaAllievo(lista, tipo, testo);
}

EsitoRicercaAllievo REC_CercaAllievo(const FileAllievi& lista, TipoRicercaAllievo tipo, const QString& testo) {
    EsitoRicercaAllievo esito;
    QString cercato = senzaSpazi(testo);
    // "12" becomes "000012" and then "0012"; a code with any other character is compared as typed.
    if (tipo == TipoRicercaAllievo::PerCodice && soloCifre(cercato))
        cercato = (QStringLiteral("0000") + cercato).right(4);
    for (int i = 0; i < lista.count(); ++i) {
        const REC_ALL rec = lista.record(i);
        if (rec.isCancellato())
            continue;
        const QString campo = tipo == TipoRicercaAllievo::PerCodice ? rec.Codice : senzaSpazi(rec.Chiave);
        if (campo == cercato) {
            esito.stato = EsitoRicercaAllievo::Stato::Trovato;
            esito.record = rec;
            // The position counts deleted records too, so it can be used directly with record()
            // and setRecord().
            esito.posizione = i;
            return esito;
        }
    }
    return esito;
}
