// The edit of a student: his record in the list and the custom record in his question archive,
// changed together or not at all.

#include "students/Allievi.h"

#include "core/Log.h"
#include "core/WaitCursor.h"
#include "dataset/ClientDataSet.h"
#include "students/AllieviErrors.h"
#include "students/AllieviFile.h"
#include "students/AllieviGrid.h"
#include "students/InfoCustomRecord.h"
#include "students/QuizFiles.h"
#include "students/StoredDetail.h"
#include "students/StudentArchiveService.h"
#include "students/StudentFilesChange.h"
#include "students/StudentFilesLock.h"
#include "students/StudentPaths.h"
#include "students/StudentsListLock.h"

#include <QBuffer>
#include <QFileInfo>

#include <optional>

namespace {

// The name passed to the list lock and to each error report, whichever of the two public edits was
// called.
const QString kOperazione = QStringLiteral("EditRecordAllievo");

// A cell that holds no whole number, an empty one included, gives -1, which differs from any
// language number from 0 up, so the callers then rewrite the cell.
int numeroCella(const QString& cella) {
    bool ok = false;
    const int valore = cella.toInt(&ok);
    return ok ? valore : -1;
}

// The detail fields the register edits, the record field each goes to and the grid column it is
// compared with.
struct CampoDettaglio {
    // Pointers to members let one loop serve every text field: a new field needs only a row in the
    // table below.
    QString DettaglioAllievo::*dettaglio;
    QString REC_ALL::*record;
    int colonna;
    // True for dates, which pass through dataDaConservare() before they go into the record.
    bool data;
};

// The student's code has no row here, so an edit never changes it. The two languages are handled
// apart, because they go to the custom record and not to REC_ALL.
const CampoDettaglio kCampiDettaglio[] = {
    {&DettaglioAllievo::Cognome, &REC_ALL::Cognome, AllieviGrid::ColCognome, false},
    {&DettaglioAllievo::Nome, &REC_ALL::Nome, AllieviGrid::ColNome, false},
    {&DettaglioAllievo::DataN, &REC_ALL::DataN, AllieviGrid::ColDataN, true},
    {&DettaglioAllievo::CatPat, &REC_ALL::CatPat, AllieviGrid::ColCatPat, false},
    {&DettaglioAllievo::ScadFr, &REC_ALL::ScadFr, AllieviGrid::ColScadFr, true},
    {&DettaglioAllievo::Chiave, &REC_ALL::Chiave, AllieviGrid::ColChiave, false},
    {&DettaglioAllievo::Telefono, &REC_ALL::Telefono, AllieviGrid::ColTelefono, false},
    {&DettaglioAllievo::Indirizzo, &REC_ALL::Indirizzo, AllieviGrid::ColIndirizzo, false},
    {&DettaglioAllievo::NumCiv, &REC_ALL::NumCiv, AllieviGrid::ColNumCiv, false},
    {&DettaglioAllievo::Localita, &REC_ALL::Localita, AllieviGrid::ColLocalita, false},
    {&DettaglioAllievo::Cap, &REC_ALL::Cap, AllieviGrid::ColCap, false},
    {&DettaglioAllievo::Prov, &REC_ALL::Prov, AllieviGrid::ColProv, false},
    {&DettaglioAllievo::Note, &REC_ALL::Note, AllieviGrid::ColNote, false},
};

// Rewrites the fields whose detail value differs from the grid row, and the row with them.
void applicaDettaglio(const DettaglioAllievo& dettaglio, int riga, REC_ALL& rec, AllieviGrid& griglia,
                      TInfoCustomAllievo& info) {
    // Set by either half of the name, so that the joined cell is rebuilt once, after the loop.
    bool nomeCambiato = false;
    for (const CampoDettaglio& campo : kCampiDettaglio) {
        const QString& valore = dettaglio.*campo.dettaglio;
        // The comparison is with the grid, not with rec: where the record's text differs from what
        // the grid shows, a field left alone in the detail keeps the record's own text.
        if (valore == griglia.Cell(riga, campo.colonna))
            continue;
        rec.*campo.record = campo.data ? dataDaConservare(valore) : valore;
        // The field is read back through stored(), so that the record and the grid cell below hold
        // the same form of the value, even where it differs from the typed one.
        rec.*campo.record = rec.stored().*campo.record;
        griglia.SetCell(riga, campo.colonna, rec.*campo.record);
        nomeCambiato |= campo.colonna == AllieviGrid::ColCognome || campo.colonna == AllieviGrid::ColNome;
        // The expiry is also kept in the custom record. It is worked out from the text as typed;
        // when the cell has not changed, info keeps the date it came with.
        if (campo.colonna == AllieviGrid::ColScadFr)
            info.DtScadenzaFR = scadenzaFoglioRosa(valore);
    }
    // Both halves come from the detail, so a change to just one of them still gives the whole
    // name.
    if (nomeCambiato)
        griglia.SetCell(riga, AllieviGrid::ColCognomeNome, dettaglio.Cognome + QLatin1Char(' ') + dettaglio.Nome);
    // The cell takes the detail's number as it is, while info takes what linguaTesti() makes of
    // it.
    if (dettaglio.LinguaQuiz != numeroCella(griglia.Cell(riga, AllieviGrid::ColLinguaTesti))) {
        info.LinguaTxtDom = linguaTesti(dettaglio.LinguaQuiz);
        griglia.SetCell(riga, AllieviGrid::ColLinguaTesti, QString::number(dettaglio.LinguaQuiz));
    }
    // Converted before the comparison, unlike the text language: the cell holds the converted
    // number, so comparing the raw one could report a change where there is none.
    const TLinguaggioId audio = linguaAudio(dettaglio.LinguaAudio);
    if (audio != numeroCella(griglia.Cell(riga, AllieviGrid::ColLinguaAudio))) {
        info.LinguaCommnt = audio;
        griglia.SetCell(riga, AllieviGrid::ColLinguaAudio, QString::number(audio));
    }
}

// A grid row as it was, put back when the edit does not land: the register never shows values
// the list does not hold.
class RigaSalvata {
public:
    // Cell() gives an empty text outside the grid, so the list gets NumColonne entries whatever
    // the row, and the destructor can index it without a check.
    RigaSalvata(AllieviGrid& griglia, int riga) : m_griglia(griglia), m_riga(riga) {
        for (int colonna = 0; colonna < AllieviGrid::NumColonne; ++colonna)
            m_celle << griglia.Cell(riga, colonna);
    }
    // Runs on every way out of the edit after construction, so an early return needs no restoring
    // code of its own.
    ~RigaSalvata() {
        if (!m_tenere)
            for (int colonna = 0; colonna < AllieviGrid::NumColonne; ++colonna)
                m_griglia.SetCell(m_riga, colonna, m_celle[colonna]);
    }
    void tieni() { m_tenere = true; }

private:
    // The grid must outlive this object, and its rows must keep their order meanwhile: the row is
    // remembered by number only.
    AllieviGrid& m_griglia;
    int m_riga;
    QStringList m_celle;
    bool m_tenere = false;
};

// The student's question archive, loaded to carry his custom record.
struct ArchivioAllievo {
    QString nome;
    std::optional<ClientDataSet> dati; // empty: the student has no archive (or one without records)
};

// An empty result means no error, not that an archive was found: the caller must look at
// archivio.dati for that. The file name comes from the code as a number, so "0012" asks for
// student 12.
std::optional<ErroreAllievi> caricaArchivio(const QString& codice, ArchivioAllievo& archivio) {
    archivio.nome = GetNameArkAllievo(codice.toInt());
    if (!QFileInfo::exists(archivio.nome))
        return std::nullopt;
    archivio.dati.emplace();
    if (!archivio.dati->LoadFromFile(archivio.nome)) {
        return ErroreAllievi{
            QStringLiteral("Errore di apertura database allievo - NomeFileDbAllievo: ") + archivio.nome,
            archivio.dati->ErrorString(),
            QStringLiteral("Errore durante l'apertura del database dell'allievo ") + codice + QLatin1Char('.')};
    }
    // An archive without records is treated as a missing one from here on, so nothing is staged
    // for it.
    if (archivio.dati->IsEmpty())
        archivio.dati.reset();
    return std::nullopt;
}

// The archive with the custom record written into it, staged in the change.
std::optional<ErroreAllievi> preparaArchivio(const QString& codice, ArchivioAllievo& archivio,
                                             const TInfoCustomAllievo& info, StudentFilesChange& modifica) {
    // The caller must have checked that archivio.dati holds a dataset. The new contents are built
    // in memory, so the archive's file is reached only through the staged change.
    QBuffer contenuto;
    contenuto.open(QIODevice::WriteOnly);
    if (!ScriviInfoCustom(*archivio.dati, info) ||
        !archivio.dati->SaveToStream(contenuto, ClientDataSet::PacketFormat::Binary))
        return erroreScritturaArchivio(codice, archivio.nome, archivio.dati->ErrorString());
    // The dataset has done its part by now, so the reason for this failure is asked of the change.
    if (!modifica.stage(archivio.nome, contenuto.data()))
        return erroreScritturaArchivio(codice, archivio.nome, modifica.errorString());
    return std::nullopt;
}

} // namespace

// Writes the list as it stands and makes no missing archive. False does not always mean that
// nothing was written: a student without an archive gets that result after his list record has
// been committed.
bool TrkAllievi::EditRecordAllievo(int RowIndex, int RecordNum, const QString& CodiceAll, TModalitaQuiz ModoQuiz,
                                   const DettaglioAllievo& dettaglio, AllieviGrid& GrAllievi) {
    return modificaAllievo(RowIndex, RecordNum, CodiceAll, ModoQuiz, false, dettaglio, GrAllievi, Edit::Record);
}

// Makes a missing archive, can put the old pair aside first, and writes the list under three
// names.
bool TrkAllievi::editStudent(int RowIndex, int RecordNum, const QString& CodiceAll, TModalitaQuiz ModoQuiz,
                             bool newArchives, const DettaglioAllievo& dettaglio, AllieviGrid& GrAllievi) {
    return modificaAllievo(RowIndex, RecordNum, CodiceAll, ModoQuiz, newArchives, dettaglio, GrAllievi,
                           Edit::Confirmed);
}

// Takes the list's lock, finds and checks the record, takes the student's lock, then stages the
// archive and the list and commits them together. Each step relies on the one before it, so the
// order must stay.
bool TrkAllievi::modificaAllievo(int RowIndex, int RecordNum, const QString& CodiceAll, TModalitaQuiz ModoQuiz,
                                 bool newArchives, const DettaglioAllievo& dettaglio, AllieviGrid& GrAllievi,
                                 Edit edit) {
    // The code is compared as text with the record's, so it must come completed with zeros: "0012"
    // passes, "12" is refused without a message.
    if (CodiceAll.size() != 4)
        return false;
    const QString nomeArchivio = GetFileArchivioStu(false);
    if (nomeArchivio.isEmpty())
        return false;
    WaitCursor attesa;
    const QString scrittura = QStringLiteral("Errore durante la scrittura nel database della situazione allievi.");
    // Locked before the list is read: the whole list is written back, so a save by another station
    // between the reading and the commit would be lost.
    StudentsListLock blocco(QFileInfo(nomeArchivio).absolutePath());
    if (!bloccaElenco(blocco, kOperazione, nomeArchivio, scrittura))
        return false;
    FileAllievi lista;
    if (!lista.loadForWriting(nomeArchivio)) {
        segnalaErrore(kOperazione, QStringLiteral("Errore: Open file - NomeArchivioStu: ") + nomeArchivio,
                      lista.errore(),
                      QStringLiteral("Errore durante l'apertura del database della situazione allievi."));
        return false;
    }
    // Only keeps the index within the list: with 5 records, 7 becomes 4 and -1 becomes 0. Whether
    // it is the right student is decided by the code check below.
    const int numero = qBound(0, RecordNum, qMax(0, lista.count() - 1));
    REC_ALL rec = lista.count() > 0 ? lista.record(numero) : REC_ALL();
    if (lista.count() == 0 || rec.Codice != CodiceAll) {
        // The register's row no longer points at this student: writing anything would edit
        // somebody else, or report an edit that never happened.
        segnalaErrore(kOperazione,
                      QStringLiteral("Errore: Seek file - NomeArchivioStu: ") + nomeArchivio +
                          QStringLiteral(" - RowIndex: ") + QString::number(RowIndex) +
                          QStringLiteral(" - RecordNum: ") + QString::number(RecordNum),
                      QStringLiteral("il record non porta il codice ") + CodiceAll,
                      QStringLiteral("Errore durante di accesso al database della situazione allievi."));
        return false;
    }
    const QString cellaCodice = GrAllievi.Cell(RowIndex, AllieviGrid::ColCodice);
    // A mismatch is logged and the edit goes on, since the record to be written has already been
    // matched with CodiceAll.
    if (dettaglio.Codice != cellaCodice || cellaCodice != CodiceAll) {
        WriteLog({}, 2,
                 QStringLiteral("TrkAllievi.EditRecordAllievo() > Incongruenza: i seguenti codici dovrebbero "
                                "essere uguali: Ed_Codice.Value: ") +
                     dettaglio.Codice + QStringLiteral(" = Grid/GrAll_Col_Cod: ") + cellaCodice +
                     QStringLiteral(" = CodiceAll: ") + CodiceAll + QStringLiteral(" = REC_ALL.Codice: ") + rec.Codice);
    }

    // From the reading of his archive to the commit: a station bringing his answers meanwhile
    // waits, and then brings them to the archive as changed here.
    StudentFilesLock bloccoAllievo(GetNameArkAllievo(CodiceAll.toInt()));
    // Declared before the change, so destroyed after it: the student stays locked until the change
    // has been committed or dropped.
    if (!bloccoAllievo.acquire()) {
        segnalaErrore(kOperazione, QStringLiteral("Errore: Blocco archivio allievo - CodiceAll: ") + CodiceAll,
                      bloccoAllievo.errorString(), scrittura + QStringLiteral("<br>") + bloccoAllievo.errorString());
        return false;
    }
    // Until commit() nothing the others read has changed; a failure or a crash before it leaves
    // every file as it was.
    StudentFilesChange modifica;
    const auto fallito = [&](const ErroreAllievi& errore) {
        segnalaErrore(kOperazione, errore.passo, errore.causa, errore.messaggio);
        return false;
    };
    // Comes before the archives are made and loaded, so that those steps meet the student with his
    // old pair already put aside. The history is not tried when the archive fails.
    if (newArchives && !(modifica.setAside(GetNameArkAllievo(CodiceAll.toInt())) &&
                         modifica.setAside(GetNameArkStorico(CodiceAll.toInt())))) {
        return fallito({QStringLiteral("Errore: Sostituzione archivi - CodiceAll: ") + CodiceAll,
                        modifica.errorString(),
                        QStringLiteral("Errore durante la sostituzione degli archivi dell'allievo ") + CodiceAll +
                            QStringLiteral(": ") + modifica.errorString()});
    }
    // No result is taken here; the loading below shows whether there is an archive.
    if (edit == Edit::Confirmed)
        CheckAndMakeAllievo(CodiceAll, ModoQuiz);
    ArchivioAllievo archivio;
    if (const auto errore = caricaArchivio(CodiceAll, archivio))
        return fallito(*errore);
    // Stops before the grid or the list is touched. With no archive service registered, a
    // confirmed edit goes on with the list alone.
    if (!archivio.dati && edit == Edit::Confirmed && studentArchiveServiceRegistered()) {
        return fallito({QStringLiteral("Errore: Crea archivio allievo - Codice: ") + CodiceAll,
                        QStringLiteral("archivio o storico schede non creati"),
                        QStringLiteral("Errore durante la creazione dell'archivio dell'allievo ") + CodiceAll +
                            QStringLiteral(": la modifica non è stata salvata.")});
    }

    // From here each failed return also puts the grid row back.
    RigaSalvata rigaPrima(GrAllievi, RowIndex);
    // The mode's initial values come first and the archive's are read over them. Without an
    // archive, info is still filled in but written nowhere.
    TInfoCustomAllievo info = InfoCustomIniziale(ModoQuiz);
    if (archivio.dati)
        LeggiInfoCustom(*archivio.dati, info);
    applicaDettaglio(dettaglio, RowIndex, rec, GrAllievi, info);
    // Set after the reading, so that the mode asked for wins over the one in the archive.
    info.ModalitaQuiz = ModoQuiz;
    if (archivio.dati) {
        if (const auto errore = preparaArchivio(CodiceAll, archivio, info, modifica))
            return fallito(*errore);
    }
    lista.setRecord(numero, rec);
    // A confirmed edit takes the save that follows it along: the list without its deleted records,
    // its exchange file and its safety copy.
    const QByteArray elenco = edit == Edit::Confirmed ? lista.senzaCancellati() : lista.bytes();
    QStringList nomiElenco = {nomeArchivio};
    if (edit == Edit::Confirmed)
        nomiElenco << fileInPathStu(QStringLiteral("Allievi.xxx")) << fileInPathStu(QStringLiteral("Allievi1.rec"));
    // The commit is tried only after the last name is staged: on the third pass for a confirmed
    // edit, on the only pass for a record edit. A failure at either point is reported the same
    // way.
    for (const QString& nome : nomiElenco) {
        if (!modifica.stage(nome, elenco) || (nome == nomiElenco.last() && !modifica.commit())) {
            return fallito({QStringLiteral("Errore: Write file - NomeArchivioStu: ") + nomeArchivio +
                                QStringLiteral(" - CodiceAll: ") + CodiceAll + QStringLiteral(" - REC_ALL.Codice: ") +
                                rec.Codice + QStringLiteral(" (RecordNum: ") + QString::number(numero) +
                                QLatin1Char(')'),
                            modifica.errorString(), scrittura + QStringLiteral("<br>") + modifica.errorString()});
        }
    }
    // Must follow the commit: any earlier, and a failed write would leave the new values on show.
    rigaPrima.tieni();
    // A student without an archive keeps the list's change; the record's own operation says
    // that his custom record could not be written.
    return archivio.dati.has_value() || edit == Edit::Confirmed;
}
