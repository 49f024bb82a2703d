/*
 * Keeps the student's history of exam sheets and the counter that numbers them. StoreSchedaEsame
 * raises the counter in the archive, appends a sheet to the history and saves both through
 * SaveDatabaseStorico. OpenArchivioStorico loads the history into m_storico, first creating an
 * empty file when there is none. saveStorico has two ways to write: the session's own m_storico is
 * merged into the files, and any other data set replaces the file. An open history must therefore
 * be released before an empty one is written over it, unless the caller works on another student.
 */
#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "engine/QuizSession.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "engine/ArchiveLayout.h"
#include "engine/SessionReport.h"
#include "engine/StudentFileSave.h"
#include "platform/Clock.h"
#include "students/ArchiveReadAhead.h"
#include "students/QuizFiles.h"
#include "students/StudentFilesLock.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <utility>

namespace {
void logStatus(const QString& text) {
    WriteLog(QString(), 5, text);
}
} // namespace

// Releases the session's history first, so that no sheets of the old file stay in memory beside
// the new empty one. The caller has to open the history again afterwards, as OpenArchivioStorico
// does.
bool QuizSession::CreaNuovoStorico(int codice) {
    logStatus(QStringLiteral("TFormSimVr.CreaNuovoStorico() > Begin creazione archivio storivo schede..."));
    freeStorico();
    const bool result = writeEmptyStorico(codice);
    logStatus(QStringLiteral("TFormSimVr.CreaNuovoStorico() > End creazione archivio storivo schede = ") +
              TrueFalse(result));
    return result;
}

// The old file is replaced only once the empty history has been written in full, under the
// student's lock: a sheet another station delivers meanwhile goes into the old file or the new one.
bool QuizSession::writeEmptyStorico(int codice) {
    const QString name = GetNameArkStorico(codice);
    // A local data set, never m_storico: that difference is what makes saveStorico replace the
    // file instead of merging into it.
    ClientDataSet history;
    history.SetFileName(name);
    DefineStoricoSchedeFields(history);
    if (!history.CreateDataSet()) {
        const QString error = history.ErrorString();
        ReportFailure(QStringLiteral("TFormSimVr.CreaNuovoStorico() > Impossibile creare il db storico schede - ") +
                          error,
                      QStringLiteral("Impossibile creare il database storico schede."),
                      QStringLiteral("TFormSimVr.CreaNuovoStorico() - ") + error);
        return false;
    }
    history.SetLogChanges(false);
    // The lock is named after the archive, not the history, so this write excludes the same
    // stations as MakeDataSet, which locks on the archive's name too. It is held until saveStorico
    // has returned.
    StudentFilesLock lock(GetNameArkAllievo(codice));
    if (!lock.acquire()) {
        ReportFailure(QStringLiteral("TFormSimVr.CreaNuovoStorico() > Impossibile creare il db storico schede - ") +
                          lock.errorString(),
                      QStringLiteral("Impossibile creare il database storico schede."),
                      QStringLiteral("TFormSimVr.CreaNuovoStorico() - ") + lock.errorString());
        return false;
    }
    return saveStorico(history);
}

// Returns true with m_storico active on this student's file. A history already open under the same
// name is kept as it is, unsaved sheets included; one of another student is closed first.
bool QuizSession::OpenArchivioStorico(int codice) {
    logStatus(QStringLiteral("TFormSimVr.OpenArchivioStorico() > Begin apertura archivio storico schede..."));
    // Without the data folder nothing is created: a missing file then says nothing about whether
    // the student has a history.
    if (!QDir(installPaths().PathAll).exists())
        return false;
    const QString name = GetNameArkStorico(codice);
    bool result = QFileInfo::exists(name) || CreaNuovoStorico(codice);
    if (result) {
        // CreaNuovoStorico may just have released the object, so its existence is tested only
        // after that call.
        if (!m_storico)
            m_storico = std::make_unique<ClientDataSet>();
        ClientDataSet& history = *m_storico;
        if (history.Active() && history.FileName() != name)
            history.Close();
        if (!history.Active()) {
            // The copy the login read ahead, while the file is still that one.
            std::optional<datapacket::ReadTable> ahead = archiveReadAhead().takeHistory(name);
            if (ahead)
                history.LoadFromTable(std::move(*ahead));
            // Moving the table out leaves the optional engaged, so `ahead` is still true here and
            // the file is not read a second time.
            result = ahead || history.LoadFromFile(name);
            if (result) {
                history.SetFileName(name);
                m_codiceStorico = codice;
                // Runs only after a fresh load, when the records in memory are still those that
                // were read and the session has added nothing to them.
                m_sync.historyRead(history);
            } else {
                ReportFailure(
                    QStringLiteral("TFormSimVr.OpenArchivioStorico() > Impossibile accedere al db storico schede - ") +
                        history.ErrorString(),
                    QStringLiteral("Impossibile accedere al database storico schede."),
                    QStringLiteral("TFormSimVr.OpenArchivioStorico() - ") + history.ErrorString());
            }
        }
    }
    logStatus(QStringLiteral("TFormSimVr.OpenArchivioStorico() > End apertura archivio storico schede = ") +
              TrueFalse(result) + QStringLiteral(" - NomeFileStorico: ") + name);
    return result;
}

// Without a history object there is nothing to save, and the answer is false; a closed one gets
// the same answer from saveStorico.
bool QuizSession::SaveDatabaseStorico() {
    if (!m_storico) {
        logStatus(QStringLiteral("TFormSimVr.SaveDatabaseStorico() > Salvataggio db storico schede = False"));
        return false;
    }
    return saveStorico(*m_storico);
}

bool QuizSession::saveStorico(ClientDataSet& history) {
    bool result = false;
    // A closed history holds nothing: writing it would replace the student's sheets by an empty file.
    if (history.Active()) {
        // Without the stick the save ends here, before the files are touched and without the
        // closing log line.
        if (!stickReachable())
            return false;
        const QString logLine =
            QStringLiteral("TFormSimVr.SaveDatabaseStorico > Impossibile salvare il db storico schede - ");
        const QString userLine = QStringLiteral("Impossibile salvare il database storico schede.");
        const QString technicalLine = QStringLiteral("TFormSimVr.SaveDatabaseStorico() - ");
        // The object's identity decides, not its file name: the empty history of writeEmptyStorico
        // can carry the same name as the open one.
        if (&history == m_storico.get()) {
            // The session's sheets join the history as it is now, the archive's answers with them.
            result = bringToFiles(history.FileName(), logLine, userLine, technicalLine);
        } else {
            // A new, empty history replaces the file, as the caller wants.
            QString error;
            result = SaveStudentDataSet(history, history.FileName(), &error);
            if (!result)
                m_shareOutage.saveFailed(history.FileName(), logLine + error, userLine, technicalLine + error,
                                         ShareOutage::Kept::InMemory);
        }
    }
    logStatus(QStringLiteral("TFormSimVr.SaveDatabaseStorico() > Salvataggio db storico schede = ") +
              TrueFalse(result));
    return result;
}

// The number of sheets taken is kept as text in field Data of the record whose nRec is 1. Reading
// "17" returns 17; writing stores "18" and returns 18. The change stays in the open archive until
// the caller saves it. The result is -1 when the archive is closed, has no Data field or no such
// record, or refuses the change.
int QuizSession::raiseOrReadCounter(TReadWrite Mode, const QString& owner) {
    if (!m_allievo || !m_allievo->Active() || !m_allievo->FindField(QStringLiteral("Data")))
        return -1;
    ClientDataSet& archive = *m_allievo;
    int result = -1;
    int counter = 0;
    archive.DisableControls();
    const ClientDataSet::Bookmark where = archive.GetBookmark();
    const bool wasFiltered = archive.Filtered();
    // An active filter could hide record 1 from Locate, and the counter would seem to be missing.
    archive.SetFiltered(false);
    if (archive.Locate(QStringLiteral("nRec"), 1)) {
        Field& data = archive.FieldByName(QStringLiteral("Data"));
        bool isNumber = false;
        counter = data.AsString().trimmed().toInt(&isNumber);
        // An empty or unreadable text counts as 0, so the first sheet written gets number 1.
        if (!isNumber)
            counter = 0;
        if (Mode == rwRead) {
            result = counter;
        } else {
            ++counter;
            if (archive.Edit() && data.SetAsString(QString::number(counter)) && archive.Post()) {
                result = counter;
            } else {
                const QString error = archive.ErrorString();
                // Leaves edit mode, so that the half-made change does not stay on the record when
                // the cursor moves back.
                archive.Cancel();
                ReportFailure(owner +
                                  QStringLiteral(".StoreSchedaEsame() > Errore di conteggio schede tipo esame - "
                                                 "Mode: ") +
                                  enumName(Mode) + QStringLiteral(" - numSchedeEsame: ") + QString::number(counter) +
                                  QStringLiteral(" - Eccezione: ") + error,
                              QStringLiteral("È avvenuto un errore durante il conteggio delle schede."),
                              owner + QStringLiteral(".StoreSchedaEsame() - Mode: ") + enumName(Mode) +
                                  QStringLiteral(" - ") + error);
            }
        }
    }
    // The filter returns before the bookmark, because the position was taken under that filter.
    // The controls are enabled last, so the display does not follow these moves.
    archive.SetFiltered(wasFiltered);
    if (archive.BookmarkValid(where))
        archive.GotoBookmark(where);
    archive.EnableControls();
    return result;
}

// With rwRead this only returns the counter. With rwWrite it raises the counter, appends the sheet
// and saves, and returns the number the sheet finally has, or -1 when the sheet could not be
// stored. The three prefixes only shape the log and message texts; an empty
// prefissoMessaggioStorico falls back on prefissoStorico.
int QuizSession::StoreSchedaEsame(TReadWrite Mode, int TotErroriSk, int numDomande, const QString& prefissoConteggio,
                                  const QString& prefissoStorico, const QString& prefissoMessaggioStorico) {
    const QString& owner = prefissoStorico;
    const QString& ownerMessaggio = prefissoMessaggioStorico.isEmpty() ? owner : prefissoMessaggioStorico;
    logStatus(prefissoConteggio + QStringLiteral(".StoreSchedaEsame() - Begin accesso allo storico schede..."));
    int result = raiseOrReadCounter(Mode, prefissoConteggio);
    if (Mode == rwWrite) {
        // A counter that could not be raised gives -1; the sheet is still stored, under number 0.
        const int numScheda = qMax(result, 0);
        // The answers, the raised counter and the sheet reach the files in one delivery, the
        // archive before the history: an abrupt end can leave a number unused but never hand the
        // same number to two sheets.
        if (!m_storico || !m_storico->Active())
            OpenArchivioStorico(studentSession().CodiceAllievo);
        const QString detail = QStringLiteral("Mode: ") + enumName(Mode) + QStringLiteral(" - numSchedeEsame: ") +
                               QString::number(numScheda) + QStringLiteral(" - TotErroriSk: ") +
                               QString::number(TotErroriSk);
        if (m_storico && m_storico->Active()) {
            ClientDataSet& history = *m_storico;
            // From here on `ok` stops the chain at the first refusal: later fields are left alone,
            // and Post is not reached with a sheet that is only partly filled.
            bool ok = history.Append(); // sheets are kept in the order they were taken
            ok =
                ok && history.FieldByName(QStringLiteral("TypScheda")).SetAsInteger(OperateMode == omCustomKey ? 2 : 1);
            ok = ok && history.FieldByName(QStringLiteral("NumScheda")).SetAsInteger(numScheda);
            ok = ok && history.FieldByName(QStringLiteral("DatScheda")).SetAsDateTime(platform::clock().now());
            ok = ok && history.FieldByName(QStringLiteral("ErrScheda")).SetAsInteger(TotErroriSk);
            // Histories of older layouts have no answer list; they still get the sheet.
            if (ok && history.FindField(QStringLiteral("List_IdMaster_Risp_Ok"))) {
                ok = history.FieldByName(QStringLiteral("TotDomande")).SetAsInteger(numDomande) &&
                     history.FieldByName(QStringLiteral("List_IdMaster_Risp_Ok"))
                         .SetAsString(ListIdMasterRispOk(m_domandeEsame, numDomande));
            }
            ok = ok && history.Post();
            // Taken right after Post, while the cursor is on the new sheet; the delivery below may
            // leave the cursor elsewhere, and the renumbering has to find this sheet again.
            const ClientDataSet::Bookmark sheet = history.GetBookmark();
            if (!ok) {
                const QString error = history.ErrorString();
                // Drops the unfinished sheet, so that a later save of the history cannot carry it
                // along.
                history.Cancel();
                result = -1;
                ReportFailure(owner +
                                  QStringLiteral(".StoreSchedaEsame() > Errore di accesso al database storico "
                                                 "schede - ") +
                                  detail + QStringLiteral(" - Eccezione: ") + error,
                              QStringLiteral("È avvenuto un errore durante l'accesso al database storico schede."),
                              ownerMessaggio + QStringLiteral(".StoreSchedaEsame() - ") + detail +
                                  QStringLiteral(" - ") + error);
                // The history refused the sheet, but the answers and the raised counter are still
                // in the archive and are saved on their own.
                SaveDatabaseAllievo();
            } else if (!SaveDatabaseStorico()) {
                // The sheet is in the history in memory but the save did not succeed, so the
                // caller gets no number for it.
                result = -1;
            } else if (m_lastDelivery.sheetsAdded > 0 && m_lastDelivery.lastSheetNumber != numScheda) {
                // Another station stored sheets of this student meanwhile: this one follows them.
                result = m_lastDelivery.lastSheetNumber;
                if (history.GotoBookmark(sheet) &&
                    history.FieldByName(QStringLiteral("NumScheda")).SetAsInteger(result))
                    history.Post();
            }
        } else {
            result = -1;
            // Without a history the sheet has nowhere to go, but the session's answers must still
            // reach the archive's file.
            SaveDatabaseAllievo();
        }
    }
    logStatus(owner + QStringLiteral(".StoreSchedaEsame() - End accesso allo storico schede = ") +
              TrueFalse(result >= 0) + QStringLiteral(" - Mode: ") + enumName(Mode) + QStringLiteral(" Result: ") +
              QString::number(result));
    return result;
}
