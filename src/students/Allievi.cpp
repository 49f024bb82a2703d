/*
 * Adds, deletes and saves the students of "Allievi.rec", and creates, checks and updates the
 * personal files that belong to each code. A change to the list takes the list lock, completes any
 * interrupted change, loads the list, alters it in memory and saves it, in that order. Deleting
 * marks the record and removes the personal files; SalvaModificheArchivio drops marked records
 * later and writes the list's bytes to "Allievi1.rec" too. addStudent joins insert and save, and
 * m_lastInsert carries from one to the other what takeBackInsert needs to undo the insert.
 * Failures meant for the user pass through segnalaErrore, which logs them and shows a message.
 */
#include "students/Allievi.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/WaitCursor.h"
#include "dataset/ClientDataSet.h"
#include "platform/SaveFile.h"
#include "students/AllieviErrors.h"
#include "students/AllieviFile.h"
#include "students/AllieviGrid.h"
#include "students/ArchiviMessiDaParte.h"
#include "students/InfoCustomRecord.h"
#include "students/NuovoCodiceAllievo.h"
#include "students/QuizFiles.h"
#include "students/StoredDetail.h"
#include "students/StudentArchiveService.h"
#include "students/StudentFilesChange.h"
#include "students/StudentFilesLock.h"
#include "students/StudentPaths.h"
#include "students/StudentsListLock.h"
#include "toolbox/TrkTools.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

TrkAllievi rkAllievi;

namespace {

QString boolText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// The custom record in the student's question archive, read or written. A missing archive, or one
// without records, fails without a user's line.
std::optional<ErroreAllievi> accediInfoCustom(const QString& codice, TReadWrite mode, TInfoCustomAllievo& info) {
    const QString nomeArchivio = GetNameArkAllievo(codiceDi(codice));
    // Step text shared by the failures to open: missing file, failed load and no records. The
    // first and last leave the third field empty, which RwInfoCustomAllievo takes as the sign to
    // stay silent.
    const QString apertura = QStringLiteral("Errore di apertura database allievo - NomeFileDbAllievo: ") + nomeArchivio;
    if (!QFile::exists(nomeArchivio))
        return ErroreAllievi{apertura, QStringLiteral("il file non esiste"), {}};
    // A write reads the archive and writes it back: a station bringing the student's answers
    // meanwhile waits, and its answers are in what is read here.
    std::optional<StudentFilesLock> blocco;
    // A read takes no lock. For a write the optional lives to the end of the function, so the lock
    // spans load, change and save; taking it after the load could overwrite answers saved in
    // between.
    if (mode == rwWrite) {
        blocco.emplace(nomeArchivio);
        if (!blocco->acquire())
            return erroreScritturaArchivio(codice, nomeArchivio, blocco->errorString());
    }
    ClientDataSet archivio;
    if (!archivio.LoadFromFile(nomeArchivio)) {
        return ErroreAllievi{apertura, archivio.ErrorString(),
                             QStringLiteral("Errore durante l'apertura del database dell'allievo ") + codice +
                                 QLatin1Char('.')};
    }
    if (archivio.IsEmpty())
        return ErroreAllievi{apertura, QStringLiteral("l'archivio non ha record"), {}};
    // The record is changed in memory first and the file is written only if that succeeded, so a
    // failed ScriviInfoCustom leaves the archive on disk as it was.
    const bool fatto = mode == rwWrite ? ScriviInfoCustom(archivio, info) &&
                                             archivio.SaveToFile(nomeArchivio, ClientDataSet::PacketFormat::Binary)
                                       : LeggiInfoCustom(archivio, info);
    if (fatto)
        return std::nullopt;
    if (mode == rwWrite)
        return erroreScritturaArchivio(codice, nomeArchivio, archivio.ErrorString());
    return ErroreAllievi{QStringLiteral("Errore di lettura database allievo - NomeFileDbAllievo: ") + nomeArchivio,
                         archivio.ErrorString(),
                         QStringLiteral("Errore durante la lettura del database dell'allievo ") + codice +
                             QLatin1Char('.')};
}

// A code's personal files and whether each was there before an insert: an insert taken back
// removes only what it made.
class FilePersonali {
public:
    // Must be built before the archives are created, because the existence of each file is
    // recorded here and not looked up again. Built later, it would count the new files as old ones
    // and an undo would leave them behind.
    explicit FilePersonali(int codice) : m_nomi{GetNameArkAllievo(codice), GetNameArkStorico(codice)} {
        for (const QString& nome : m_nomi)
            m_cerano.append(QFileInfo::exists(nome));
    }
    // The files that were not there before.
    QStringList nuovi() const {
        QStringList nomi;
        // A file counts as new if it was missing at construction and exists now. With a history
        // file already there and the archive just created, the result is the archive's name alone.
        for (qsizetype i = 0; i < m_nomi.size(); ++i) {
            if (!m_cerano[i] && QFileInfo::exists(m_nomi[i]))
                nomi << m_nomi[i];
        }
        return nomi;
    }
    void rimuoviNuovi() const {
        for (const QString& nome : nuovi())
            QFile::remove(nome);
    }

private:
    QStringList m_nomi;
    // Runs parallel to m_nomi: entry i tells whether file i existed at construction.
    QList<bool> m_cerano;
};

// Why the list's own files cannot be written, when one of them is a name no writer may write
// through (a link, a folder, a device): the teacher is told that, not only that a write failed.
QString listFilesRefusal() {
    // Names are tried in this order and the first refusal found is returned; an empty result means
    // none of the four is refused.
    for (const char* nome : {"Allievi.rec", "Allievi.xxx", "Allievi1.rec", "Allievi.lck"}) {
        const QString rifiuto = platform::refusalToWrite(fileInPathStu(QString::fromLatin1(nome)));
        if (!rifiuto.isEmpty())
            return rifiuto;
    }
    return {};
}

} // namespace

// The cause goes to the log and to the technical line of the message, while the user's line holds
// messaggio, followed by the reason one of the list's files refuses writing, if there is one.
void TrkAllievi::segnalaErrore(const QString& operazione, const QString& passo, const QString& causa,
                               const QString& messaggio) {
    const QString metodo = QStringLiteral("TrkAllievi.") + operazione + QStringLiteral("()");
    WriteLog({}, 2, metodo + QStringLiteral(" > ") + passo + QStringLiteral(" - Eccezione: ") + causa);
    // With no students folder set, the list's file names would not point into it, so the check for
    // refused files is skipped.
    const QString rifiuto = installPaths().PathStu.isEmpty() ? QString() : listFilesRefusal();
    messages().vTShowMessage(nullptr, {rifiuto.isEmpty() ? messaggio : messaggio + QStringLiteral("<br>") + rifiuto,
                                       metodo + QStringLiteral(" - ") + passo + QStringLiteral(" - ") + causa});
}

// Common start of an insert and a delete. On true the caller's blocco holds the lock and the list
// may be loaded; on false the failure has already been reported under the caller's operation name,
// so the caller just returns.
bool TrkAllievi::bloccaElenco(StudentsListLock& blocco, const QString& operazione, const QString& nomeArchivio,
                              const QString& messaggio) {
    if (!blocco.acquire()) {
        segnalaErrore(operazione, QStringLiteral("Errore: elenco bloccato - NomeArchivioStu: ") + nomeArchivio,
                      blocco.errorString(), messaggio);
        return false;
    }
    QString errore;
    // Done with the lock held and before the caller loads the list, so that the caller does not
    // read a list whose earlier change is still half done.
    if (finishInterruptedChange(&errore))
        return true;
    segnalaErrore(operazione,
                  QStringLiteral("Errore: modifica interrotta non completata - NomeArchivioStu: ") + nomeArchivio,
                  errore, messaggio);
    return false;
}

// Returns the list's full name, or an empty string when there is no usable list; callers treat
// empty as failure. Silent suppresses both the log line and the message. A link that leads to an
// ordinary file is accepted, since isFile follows links.
QString TrkAllievi::GetFileArchivioStu(bool Silent) const {
    const QString nome = fileInPathStu(QStringLiteral("Allievi.rec"));
    // Without a students folder the name would point into whatever folder the program runs in.
    if (!installPaths().PathStu.isEmpty() && QFileInfo(nome).isFile())
        return nome;
    const QFileInfo trovato(nome);
    // isSymLink is asked as well because exists follows the link: a link whose target is gone does
    // not exist for Qt, yet something does stand under that name.
    if (!Silent && !installPaths().PathStu.isEmpty() && (trovato.exists() || trovato.isSymLink())) {
        // A FIFO, a folder or a link to a device is no list: it is left as it is, never replaced.
        WriteLog({}, 2,
                 QStringLiteral("TrkAllievi.GetFileArchivioStu() > Errore: l'archivio degli allievi \"") + nome +
                     QStringLiteral("\" non è un file ordinario."));
        messages().vTShowMessage(nullptr,
                                 {QStringLiteral("Attenzione, l'archivio degli allievi non è un file ordinario "
                                                 "(cartella, collegamento o dispositivo): è stato lasciato "
                                                 "com'è."),
                                  QStringLiteral("TrkAllievi.GetFileArchivioStu() - File: ") + nome});
    } else if (!Silent) {
        WriteLog({}, 2,
                 QStringLiteral("TrkAllievi.GetFileArchivioStu() > Errore: l'archivio degli allievi \"") + nome +
                     QStringLiteral("\" non esiste."));
        messages().vTShowMessage(nullptr, {QStringLiteral("Attenzione, l'archivio degli allievi non è stato rilevato."),
                                           QStringLiteral("TrkAllievi.GetFileArchivioStu() - File: ") + nome});
    }
    return {};
}

// Fills the list record and the custom record from the same detail, and also writes the code back
// into the detail, so the caller's dettaglio changes. The code is cut to four characters, the
// length CancellaAllievo requires.
void TrkAllievi::WriteRecAllFromEdits(const QString& Codice, REC_ALL& Rec, DettaglioAllievo& dettaglio,
                                      TInfoCustomAllievo& info) {
    dettaglio.Codice = Codice.left(4);
    // 'S' marks a record in use; CancellaAllievo turns it into 'C'.
    Rec.Presenza = 'S';
    Rec.Codice = Codice.left(4);
    Rec.Chiave = dettaglio.Chiave;
    Rec.Cognome = dettaglio.Cognome;
    Rec.Nome = dettaglio.Nome;
    Rec.Indirizzo = dettaglio.Indirizzo;
    Rec.NumCiv = dettaglio.NumCiv;
    Rec.Localita = dettaglio.Localita;
    Rec.Cap = dettaglio.Cap;
    Rec.Prov = dettaglio.Prov;
    Rec.Telefono = dettaglio.Telefono;
    Rec.DataN = dataDaConservare(dettaglio.DataN);
    Rec.CatPat = dettaglio.CatPat;
    Rec.ScadFr = dataDaConservare(dettaglio.ScadFr);
    Rec.Note = dettaglio.Note;
    info.LinguaTxtDom = linguaTesti(dettaglio.LinguaQuiz);
    info.LinguaCommnt = linguaAudio(dettaglio.LinguaAudio);
    // Both volumes are fixed for a new student: they do not come from the detail, and they replace
    // whatever the initial custom record held.
    info.VolumeAuQuiz = 80;
    info.VolumeMMedia = 2400;
    info.DtScadenzaFR = scadenzaFoglioRosa(dettaglio.ScadFr);
}

// Returns the new student's code, or 0 on failure. With WriteFile false it is a preview: it takes
// no lock, writes no file and returns the code that would be given, but still fills in
// dettaglio.Codice. A previewed code is not reserved, so a later insert may give another.
int TrkAllievi::InsertNuovoAllievo(bool WriteFile, TModalitaQuiz ModoQuiz, DettaglioAllievo& dettaglio) {
    const QString nomeArchivio = GetFileArchivioStu(false);
    if (nomeArchivio.isEmpty())
        return 0;
    WaitCursor attesa;
    // Held from reading the list to the end of the insert: the code chosen stays free meanwhile.
    StudentsListLock blocco(QFileInfo(nomeArchivio).absolutePath());
    if (WriteFile && !bloccaElenco(blocco, QStringLiteral("InsertNuovoAllievo"), nomeArchivio,
                                   QStringLiteral("Errore durante la scrittura del database della situazione "
                                                  "allievi.")))
        return 0;
    // Forgets the previous insert, so that a failure from here on cannot leave its data to be
    // taken for this one's.
    m_lastInsert.reset();
    FileAllievi lista;
    if (!(WriteFile ? lista.loadForWriting(nomeArchivio) : lista.carica(nomeArchivio))) {
        segnalaErrore(QStringLiteral("InsertNuovoAllievo"),
                      QStringLiteral("Errore: open file - NomeArchivioStu: ") + nomeArchivio, lista.errore(),
                      QStringLiteral("Errore durante l'apertura del database della situazione allievi."));
        return 0;
    }
    QList<REC_ALL> records;
    for (int i = 0; i < lista.count(); ++i)
        records.append(lista.record(i));
    // The choice sees the records in file order, deleted ones included, and gives both a code and
    // the position to write at. A code of 0 means none is free.
    const SceltaNuovoAllievo scelta = ScegliNuovoAllievo(records);
    if (scelta.codice == 0) {
        segnalaErrore(QStringLiteral("InsertNuovoAllievo"),
                      QStringLiteral("Errore: nessun codice libero - NomeArchivioStu: ") + nomeArchivio,
                      QStringLiteral("i codici da 0001 a 9999 sono tutti in uso"),
                      QStringLiteral("Non ci sono più codici liberi per un nuovo allievo: i codici da 0001 a 9999 "
                                     "sono tutti in uso."));
        return 0;
    }

    // The new student's own custom record: nothing of the logged-in student's goes into it.
    TInfoCustomAllievo info = InfoCustomIniziale(ModoQuiz);
    info.Cogn_Allievo = dettaglio.Cognome;
    info.Nome_Allievo = dettaglio.Nome;
    REC_ALL rec;
    // The code is stored as text with leading zeros: 7 becomes "0007".
    WriteRecAllFromEdits(TrkToolsText::PadL0(scelta.codice, 4), rec, dettaglio, info);
    if (!WriteFile)
        return scelta.codice;

    // Both copies must be taken before setRecord. The whole list serves the undo further down; the
    // single slot is kept for takeBackInsert, which runs after the lock of this call is gone and
    // so cannot put the whole old list back over other stations' changes.
    const QByteArray prima = lista.bytes();
    const QByteArray slotPrima = lista.recordBytes(scelta.posizione);
    lista.setRecord(scelta.posizione, rec);
    if (!lista.salva(nomeArchivio)) {
        segnalaErrore(QStringLiteral("InsertNuovoAllievo"),
                      QStringLiteral("Errore: Write REC_ALL in file - NomeArchivioStu: ") + nomeArchivio,
                      lista.errore(),
                      QStringLiteral("Errore durante la scrittura del database della situazione allievi."));
        return 0;
    }
    const int codice = lista.record(scelta.posizione).codiceNumerico();
    // The insert is one step: a student whose files cannot be made is taken out again, so that a
    // second try does not leave two records of him.
    const FilePersonali personali(codice);
    // Without the engine (command-line tools) no archive is built: the student's first login
    // builds it.
    std::optional<ErroreAllievi> errore;
    // Three outcomes: archive created, then the custom record is written into it; not created
    // although the service is registered, which is an error; not created and no service, where the
    // insert stands without an archive.
    if (CreaArchivioAllievo(codice, ModoQuiz)) {
        errore = accediInfoCustom(rec.Codice, rwWrite, info);
    } else if (studentArchiveServiceRegistered()) {
        errore = ErroreAllievi{QStringLiteral("Errore: Crea archivio allievo - Codice: ") + rec.Codice,
                               QStringLiteral("archivio o storico schede non creati"),
                               {}};
    }
    if (errore) {
        // The list lock is still held, so putting back all the old bytes cannot lose another
        // station's change made under that lock. The new personal files go first; those that
        // existed before the insert stay.
        personali.rimuoviNuovi();
        QString errorePrima;
        if (FileAllievi::scriviFile(nomeArchivio, prima, &errorePrima)) {
            segnalaErrore(QStringLiteral("InsertNuovoAllievo"), errore->passo, errore->causa,
                          QStringLiteral("Errore durante la creazione dell'archivio del nuovo allievo: "
                                         "l'inserimento è stato annullato."));
        } else {
            segnalaErrore(
                QStringLiteral("InsertNuovoAllievo"), errore->passo,
                errore->causa + QStringLiteral(" - Ripristino dell'elenco non riuscito: ") + errorePrima,
                QStringLiteral("Errore durante la creazione dell'archivio del nuovo allievo: non è stato "
                               "possibile togliere l'allievo dall'elenco, verificare la situazione allievi."));
        }
        return 0;
    }
    // The record's bytes let takeBackInsert recognise the student even if his position has
    // changed. The new files are listed now, after the archives were made.
    m_lastInsert = InsertedStudent{scelta.posizione, rec.toBytes(), slotPrima, personali.nuovi()};
    return codice;
}

// Returns the code when both insert and save succeed, otherwise 0. The two steps lock the list
// separately, so other stations may change it in between.
int TrkAllievi::addStudent(TModalitaQuiz ModoQuiz, DettaglioAllievo& dettaglio) {
    const int codice = InsertNuovoAllievo(true, ModoQuiz, dettaglio);
    if (codice <= 0)
        return 0;
    // A positive code from an insert with WriteFile true means m_lastInsert was set, so it can be
    // read without a check.
    const InsertedStudent inserito = *m_lastInsert;
    if (SalvaModificheArchivio(true))
        return codice;
    // The save reported its own failure; what is left is to take the student out again.
    if (takeBackInsert(inserito)) {
        WriteLog({}, 2,
                 QStringLiteral("TrkAllievi.InsertNuovoAllievo() > Inserimento dell'allievo ") +
                     TrkToolsText::PadL0(codice, 4) + QStringLiteral(" annullato: elenco non salvato."));
    }
    return 0;
}

// Undoes an insert already saved in the list. It reads the list afresh and touches the one record,
// keeping changes made to the others since. The personal files created by the insert are removed
// last.
bool TrkAllievi::takeBackInsert(const InsertedStudent& inserito) {
    const QString nomeArchivio = GetFileArchivioStu(true);
    const auto fallito = [&](const QString& causa) {
        segnalaErrore(QStringLiteral("InsertNuovoAllievo"),
                      QStringLiteral("Errore: Annulla inserimento - NomeArchivioStu: ") + nomeArchivio, causa,
                      QStringLiteral("Errore durante il salvataggio del nuovo allievo: non è stato possibile "
                                     "toglierlo dall'elenco, verificare la situazione allievi."));
        return false;
    };
    StudentsListLock blocco(QFileInfo(nomeArchivio).absolutePath());
    // The empty name is tested before acquire, so no lock is tried without a list.
    if (nomeArchivio.isEmpty() || !blocco.acquire())
        return fallito(nomeArchivio.isEmpty() ? QStringLiteral("elenco non trovato") : blocco.errorString());
    QString interrotta;
    if (!finishInterruptedChange(&interrotta))
        return fallito(interrotta);
    FileAllievi lista;
    if (!lista.loadForWriting(nomeArchivio))
        return fallito(lista.errore());
    // Where the insert put him, unless the list was compacted since: then wherever he is now.
    int posizione = -1;
    // The search compares whole records, not codes: if the student's record was edited after the
    // insert it no longer matches, and the undo fails rather than discard the edit.
    for (int i = 0; i < lista.count() && posizione < 0; ++i) {
        if (lista.recordBytes(i) == inserito.record)
            posizione = i;
    }
    if (posizione < 0)
        return fallito(QStringLiteral("il record del nuovo allievo non è più nell'elenco"));
    // If he still stands in his slot and it held a record before, that record returns. If
    // slotBefore is empty, or compaction moved him, his record is removed. For example, with one
    // deleted record ahead of slot 5, compaction moves him to slot 4, where the old slot's bytes
    // do not belong.
    if (posizione == inserito.slot && !inserito.slotBefore.isEmpty())
        lista.setRecordBytes(posizione, inserito.slotBefore);
    else
        lista.removeRecord(posizione);
    if (!lista.salva(nomeArchivio))
        return fallito(lista.errore());
    // Files are removed only once the list is saved without him; a failed save leaves the student
    // listed with his files intact.
    for (const QString& nome : inserito.newFiles)
        QFile::remove(nome);
    return true;
}

// Expects the code as four characters, zeros included: "0007", not "7". The record stays in the
// list, marked 'C', until SalvaModificheArchivio is called with true. An unknown code returns
// false without a message.
bool TrkAllievi::CancellaAllievo(const QString& CodDaCanc) {
    if (CodDaCanc.size() != 4)
        return false;
    const QString nomeArchivio = GetFileArchivioStu(false);
    if (nomeArchivio.isEmpty())
        return false;
    WaitCursor attesa;
    StudentsListLock blocco(QFileInfo(nomeArchivio).absolutePath());
    if (!bloccaElenco(blocco, QStringLiteral("CancellaAllievo"), nomeArchivio,
                      QStringLiteral("Errore durante l'apertura del database della situazione allievi.")))
        return false;
    FileAllievi lista;
    if (!lista.loadForWriting(nomeArchivio)) {
        segnalaErrore(QStringLiteral("CancellaAllievo"),
                      QStringLiteral("Errore: Open file - NomeArchivioStu: ") + nomeArchivio +
                          QStringLiteral(" - CodDaCanc: ") + CodDaCanc,
                      lista.errore(),
                      QStringLiteral("Errore durante l'apertura del database della situazione allievi."));
        return false;
    }
    // An older deleted record may still bear the code: the student to delete is the active one.
    int numero = -1;
    for (int i = 0; i < lista.count() && numero < 0; ++i) {
        const REC_ALL rec = lista.record(i);
        if (!rec.isCancellato() && rec.Codice == CodDaCanc)
            numero = i;
    }
    if (numero < 0)
        return false;
    REC_ALL rec = lista.record(numero);
    rec.Presenza = 'C';
    lista.setRecord(numero, rec);
    // The list is saved before any personal file is touched, so a failure here leaves both files
    // in place for a student who is still active on disk.
    if (!lista.salva(nomeArchivio)) {
        segnalaErrore(QStringLiteral("CancellaAllievo"),
                      QStringLiteral("Errore: Write REC_ALL Record: ") + QString::number(numero) +
                          QStringLiteral(" - NomeArchivioStu: ") + nomeArchivio,
                      lista.errore(),
                      QStringLiteral("Errore durante l'apertura del database della situazione allievi."));
        return false;
    }

    struct FilePersonale {
        QString nome;
        QString passo;
        QString messaggio;
    };
    const int codice = rec.codiceNumerico();
    // The %1 is filled with the code when a failure is reported, and the file's name is appended
    // after it.
    const FilePersonale personali[] = {
        {GetNameArkAllievo(codice),
         QStringLiteral("Errore: Delete archivio allievo - CodDaCanc: %1 - NomeFileDbAllievo: "),
         QStringLiteral("Errore durante la cancellazione dell'archivio dell'allievo.")},
        {GetNameArkStorico(codice),
         QStringLiteral("Errore: Delete archivio storico - CodDaCanc: %1 - NomeFileDbStorico: "),
         QStringLiteral("Errore durante la cancellazione dell'archivio storico schede.")},
    };
    for (const FilePersonale& personale : personali) {
        QFile file(personale.nome);
        // A missing file is no failure, as a student may have no archive yet. If the first file
        // cannot be removed the second is not tried, and the result is false although the record
        // is already saved as deleted.
        if (file.exists() && !file.remove()) {
            segnalaErrore(QStringLiteral("CancellaAllievo"), personale.passo.arg(CodDaCanc) + personale.nome,
                          file.errorString(), personale.messaggio);
            return false;
        }
    }
    return true;
}

// With EliminaCancellati the compacted list goes to "Allievi.xxx", then over "Allievi.rec", then
// to "Allievi1.rec". Without it the list itself is not rewritten and "Allievi1.rec" receives its
// bytes as loaded.
bool TrkAllievi::SalvaModificheArchivio(bool EliminaCancellati) {
    const QString nomeArchivio = GetFileArchivioStu(false);
    if (nomeArchivio.isEmpty())
        return false;
    WaitCursor attesa;
    const QString scambio = fileInPathStu(QStringLiteral("Allievi.xxx"));
    const auto fallito = [&](const QString& causa) {
        segnalaErrore(QStringLiteral("SalvaModificheArchivio"),
                      QStringLiteral("Elimina record cancellati [1/2] > NomeArchivioStu: ") + nomeArchivio +
                          QStringLiteral(" > FileDiScambio: ") + scambio + QStringLiteral(" - EliminaCancellati: ") +
                          boolText(EliminaCancellati),
                      causa, QStringLiteral("Errore durante il salvataggio del database della situazione allievi."));
        return false;
    };
    StudentsListLock blocco(QFileInfo(nomeArchivio).absolutePath());
    if (!blocco.acquire())
        return fallito(blocco.errorString());
    QString interrotta;
    if (!finishInterruptedChange(&interrotta))
        return fallito(interrotta);
    FileAllievi lista;
    if (!lista.loadForWriting(nomeArchivio))
        return fallito(lista.errore());
    // Kept so that the list can be put back if the last write fails after the compacted one has
    // replaced it.
    const QByteArray prima = lista.bytes();
    QByteArray dopo = prima;
    QString errore;
    if (EliminaCancellati) {
        dopo = lista.senzaCancellati();
        // The exchange file comes first: if it cannot be written, the || stops there and the list
        // is not touched.
        if (!FileAllievi::scriviFile(scambio, dopo, &errore) || !FileAllievi::scriviFile(nomeArchivio, dopo, &errore))
            return fallito(errore);
    }
    if (!FileAllievi::scriviFile(fileInPathStu(QStringLiteral("Allievi1.rec")), dopo, &errore)) {
        // A save reported as failed leaves the list as it found it.
        QString ignorato;
        // Without compaction the list was not written, so there is nothing to restore. The restore
        // has its own error string so that the cause reported stays that of the failed write.
        if (EliminaCancellati)
            FileAllievi::scriviFile(nomeArchivio, prima, &ignorato);
        return fallito(errore);
    }
    return true;
}

// A readable archive gives true and is left alone; a missing one is created; an unreadable one is
// first set aside and then created anew. The result tells whether the student has a usable archive
// at the end.
bool TrkAllievi::CheckAndMakeAllievo(const QString& CodiceAllievo, TModalitaQuiz ModoQuiz) {
    const int codice = codiceDi(CodiceAllievo);
    const QString nomeArchivio = GetNameArkAllievo(codice);
    bool aperto = false;
    // Starts true so that a missing archive goes straight to creation; it turns false only when an
    // unreadable one could not be set aside.
    bool sostituibile = true;
    if (QFile::exists(nomeArchivio)) {
        ClientDataSet archivio;
        aperto = archivio.LoadFromFile(nomeArchivio);
        if (!aperto)
            sostituibile = conservaArchiviIllegibili(codice, nomeArchivio, archivio.ErrorString());
    }
    // With code 0 and no archive the condition fails and the result is aperto, so false, without
    // trying to create anything.
    const bool esito = !aperto && codice > 0 ? sostituibile && CreaArchivioAllievo(codice, ModoQuiz) : aperto;
    WriteLog({}, esito ? 5 : 2,
             QStringLiteral("TrkAllievi.CheckAndMakeAllievo() > Check e Rebuild database allievo ") + nomeArchivio +
                 QStringLiteral(": ") + boolText(esito));
    return esito;
}

bool TrkAllievi::CreaArchivioAllievo(int NewAllievo, TModalitaQuiz ModoQuiz) {
    WriteLog({}, 5,
             QStringLiteral("TrkAllievi.CreaArchivioAllievo() > Crea nuovo allievo cod. ") +
                 TrkToolsText::PadL0(NewAllievo, 4) + QStringLiteral(" - ModoQuiz: ") + enumName(ModoQuiz));
    // Codes from 1 up are passed on; 0 or less is refused before the service is asked.
    if (NewAllievo <= 0)
        return false;
    WaitCursor attesa;
    return studentArchiveService().creaArchiviAllievo(NewAllievo, ModoQuiz);
}

// Called for an archive that exists but does not load. False tells CheckAndMakeAllievo not to
// rebuild, because the unreadable file is still in its place and creating a new one could destroy
// it.
bool TrkAllievi::conservaArchiviIllegibili(int codice, const QString& nomeArchivio, const QString& causa) {
    const QString metodo = QStringLiteral("TrkAllievi.CheckAndMakeAllievo() > ");
    const ArchiviMessiDaParte conservati = MettiDaParteArchiviAllievo(codice);
    if (!conservati.riuscito) {
        WriteLog({}, 2,
                 metodo + QStringLiteral("Archivio allievo non leggibile e non spostato, non viene ricostruito: ") +
                     nomeArchivio + QStringLiteral(" - Errore: ") + conservati.errore +
                     QStringLiteral(" - Eccezione: ") + causa);
        return false;
    }
    WriteLog({}, 2,
             metodo + QStringLiteral("Archivio allievo non leggibile conservato come ") + conservati.archivio +
                 (conservati.storico.isEmpty()
                      ? QString()
                      : QStringLiteral(" - Storico schede conservato come ") + conservati.storico) +
                 QStringLiteral(" - Eccezione: ") + causa);
    return true;
}

bool TrkAllievi::RwInfoCustomAllievo(const QString& CodiceAllievo, TReadWrite Mode, TInfoCustomAllievo& info) {
    const std::optional<ErroreAllievi> errore = accediInfoCustom(CodiceAllievo, Mode, info);
    // An error without a user's line, such as a missing or empty archive, is neither shown nor
    // logged here; the caller learns of it from the false result alone.
    if (errore && !errore->messaggio.isEmpty())
        segnalaErrore(QStringLiteral("RwInfoCustomAllievo"), errore->passo, errore->causa, errore->messaggio);
    return !errore;
}
