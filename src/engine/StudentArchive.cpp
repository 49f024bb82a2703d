/*
 * Creates, opens, checks, rebuilds and saves the student's archive, which holds one record per
 * statement of the master. ApriArchivioAllievo drives it: it loads the master files, opens the
 * archive through OpenArchivioAllievo and compares the two. If they do not fit, rebuildArchive
 * copies the old files aside, has CreaNuovoAllievo and MakeDataSet build a new archive from the
 * master, and calls ApriArchivioAllievo again. The flag m_rebuilding keeps this circle to one
 * turn. The open archive lives in m_allievo, which a rebuild releases, so references to it must
 * not be used afterwards.
 */
#include "core/StudentSession.h"
#include "engine/QuizSession.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "engine/ArchiveLayout.h"
#include "engine/Filtri.h"
#include "engine/SessionReport.h"
#include "engine/StudentFileSave.h"
#include "students/Allievi.h"
#include "students/ArchiveReadAhead.h"
#include "students/ArchiviMessiDaParte.h"
#include "students/QuizFiles.h"
#include "students/StudentFilesLock.h"
#include "toolbox/ToolsText.h"
#include "toolbox/TrkTools.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

#include <cstdlib>

namespace {

// Archives this far from the master's statement count belong to another edition of the master.
constexpr int IncompatibleCountDifference = 23;

QString code4(int codice) {
    return TrkToolsText::PadL0(codice, 4);
}

void logArchiveStatus(const QString& text) {
    WriteLog(QString(), 5, text);
}

// A rebuild starts the student afresh, but his answers and the exam sheets he took stay his: the
// old archive and history are first copied aside, byte for byte, and the log says where. Without
// those copies nothing is rebuilt.
bool keepOldArchivesAside(int codice) {
    const QString name = GetNameArkAllievo(codice);
    const ArchiviMessiDaParte kept = copyStudentArchivesAside(codice);
    // The caller goes on to overwrite the files only on true, so a failed copy ends the rebuild
    // with the old archive still in place.
    if (!kept.riuscito) {
        ReportFailure(QStringLiteral("TFormSimVr.ApriArchivioAllievo() > Archivio allievo non conservato, non viene "
                                     "azzerato: ") +
                          name + QStringLiteral(" - Eccezione: ") + kept.errore,
                      QStringLiteral("Impossibile conservare una copia dell'archivio dell'allievo: l'archivio non è "
                                     "stato azzerato."),
                      QStringLiteral("TFormSimVr.ApriArchivioAllievo() - ") + name + QStringLiteral(" - ") +
                          kept.errore);
        return false;
    }
    // The names of the copies appear only in this log line; the part about the history is left out
    // when no history was copied.
    WriteLog(
        QString(), 2,
        QStringLiteral("TFormSimVr.ApriArchivioAllievo() > Archivio allievo conservato come ") + kept.archivio +
            (kept.storico.isEmpty() ? QString() : QStringLiteral(" - Storico schede conservato come ") + kept.storico));
    return true;
}

// Copies one master statement's keys into the archive record being appended.
void copyStatement(ClientDataSet& master, ClientDataSet& archive) {
    // Names as literals: one made from bytes would cost an allocation per field of every statement.
    auto copyText = [&](const QString& field) {
        archive.FieldByName(field).SetAsString(master.FieldByName(field).AsString());
    };
    // The field changes its name on the way: the master's Id is the archive's IdMaster, the key by
    // which sheets and answer lists name a statement.
    archive.FieldByName(QStringLiteral("IdMaster")).SetAsInteger(master.FieldByName(QStringLiteral("Id")).AsInteger());
    copyText(QStringLiteral("Blocco"));
    // The master's Domanda is read as a number and the archive's is stored as text, so it cannot
    // go through copyText.
    archive.FieldByName(QStringLiteral("Domanda"))
        .SetAsString(QString::number(master.FieldByName(QStringLiteral("Domanda")).AsInteger()));
    archive.FieldByName(QStringLiteral("Risposta"))
        .SetAsBoolean(master.FieldByName(QStringLiteral("Risposta")).AsBoolean());
    copyText(QStringLiteral("Capitolo"));
    copyText(QStringLiteral("Indice"));
    copyText(QStringLiteral("Difficolta"));
}

// One record per master statement, in master order; false with the reason when a record is refused.
bool fillFromMaster(ClientDataSet& master, ClientDataSet& archive, QString* error) {
    // Starting from no records is what lets the final comparison of the two counts prove that the
    // copy is complete.
    archive.EmptyDataSet();
    master.DisableControls();
    archive.DisableControls();
    // Taken once before the loop, which then runs by count; the same number is the target of the
    // check at the end.
    const int count = master.RecordCount();
    bool ok = true;
    master.First();
    for (int n = 0; n < count && ok; ++n) {
        ok = archive.Append();
        if (ok) {
            copyStatement(master, archive);
            ok = archive.Post();
        }
        // The master moves on in step with the appends, so both sets keep the same order. A
        // refusal ends the loop: if the third record is refused, the archive holds two and the
        // result is false.
        master.Next();
    }
    archive.EnableControls();
    master.EnableControls();
    if (!ok)
        *error = archive.ErrorString();
    else if (archive.RecordCount() != count)
        *error = QStringLiteral("l'archivio ha %1 domande invece di %2").arg(archive.RecordCount()).arg(count);
    // Two things are required: no record was refused, and the archive counts as many records as
    // the master. The second alone gives its own error text above.
    return ok && archive.RecordCount() == count;
}

// The archive as the login read it ahead, while the file is still that one; read now otherwise.
bool loadArchive(ClientDataSet& archive, const QString& name) {
    // take() hands the table over, so it is moved into the archive and the file itself is not
    // read.
    if (std::optional<datapacket::ReadTable> ahead = archiveReadAhead().take(name)) {
        archive.LoadFromTable(std::move(*ahead));
        return true;
    }
    return archive.LoadFromFile(name);
}

QString firstParameter(const std::function<QStringList()>& commandLine) {
    // arguments() begins with the program's name, which mid(1) drops; a list from the hook is used
    // as it comes, so it must not contain that name. With no parameters the result is an empty
    // string.
    const QStringList parameters = commandLine ? commandLine() : QCoreApplication::arguments().mid(1);
    return parameters.value(0);
}

} // namespace

// Builds the whole archive in memory and touches the file only in the last step, so a failure
// before that leaves an existing file as it was. With MasterFill the records come from the master,
// which must be open and not empty; without it the archive gets its fields and no records. True
// means that the file was saved.
bool QuizSession::MakeDataSet(const QString& NomeFileCds, ClientDataSet* DataSetMaster, bool MasterFill,
                              platform::Durability durability) {
    logArchiveStatus(QStringLiteral("TFormSimVr.MakeDataSet() > Begin creazione database allievo..."));
    // Only a null master is reported here. One that is passed but closed or empty is found below,
    // where `built` becomes false.
    if (MasterFill && !DataSetMaster) {
        WriteLog(QString(), 2,
                 QStringLiteral("TFormSimVr.MakeDataSet() > DataSet ") + Quoted(NomeFileCds) +
                     QStringLiteral(" non creato: DataSet Master non aperto."));
        messages().vTShowMessage(nullptr, {QStringLiteral("Impossibile procedere: il database master non è aperto."),
                                           QStringLiteral("TFormSimVr.MakeDataSet() - NomeFileCds: ") + NomeFileCds +
                                               QStringLiteral(" - DataSetMaster: ")});
        return false;
    }

    bool result = false;
    ClientDataSet archive;
    archive.SetFileName(NomeFileCds);
    DefineArchivioAllievoFields(archive);
    QString error;
    bool built = archive.CreateDataSet();
    if (!built) {
        error = archive.ErrorString();
    } else {
        // The records built here are the starting state of the archive, so they are not recorded
        // as changes.
        archive.SetLogChanges(false);
        if (MasterFill)
            built = DataSetMaster->Active() && DataSetMaster->RecordCount() > 0 &&
                    fillFromMaster(*DataSetMaster, archive, &error);
    }
    if (!built && !error.isEmpty()) {
        ReportFailure(QStringLiteral("TFormSimVr.MakeDataSet() > Impossibile creare il DataSet ") + NomeFileCds +
                          QStringLiteral(" - Eccezione: ") + error,
                      QStringLiteral("Impossibile procedere: il database allievo non è stato creato."),
                      QStringLiteral("TFormSimVr.MakeDataSet() - DataSet: ") + NomeFileCds + QStringLiteral(" - ") +
                          error);
    } else if (built && stickReachable()) {
        // A new archive replaces the student's whole file: no station's delivery runs meanwhile.
        StudentFilesLock lock(NomeFileCds);
        // The lock must be held before the save starts and stays until the end of this block. If
        // it is not acquired, nothing is written.
        result = lock.acquire() && SaveStudentDataSet(archive, NomeFileCds, &error, durability);
        // The save fills `error` itself; when it is still empty after a failure, the lock was the
        // cause and its text is used.
        if (error.isEmpty() && !result)
            error = lock.errorString();
        if (!result)
            ReportFailure(QStringLiteral("TFormSimVr.MakeDataSet() > Impossibile salvare il DataSet ") +
                              Quoted(NomeFileCds) + QStringLiteral(" - Eccezione: ") + error,
                          QStringLiteral("Attenzione: impossibile salvare il database allievo."),
                          QStringLiteral("TFormSimVr.MakeDataSet() - DataSet: ") + NomeFileCds + QStringLiteral(" - ") +
                              error);
    }
    logArchiveStatus(QStringLiteral("TFormSimVr.MakeDataSet() > End creazione database allievo = ") +
                     TrueFalse(result) + QStringLiteral(" - NomeFileCds: ") + NomeFileCds +
                     QStringLiteral(" - MasterFill: ") + TrueFalse(MasterFill));
    return result;
}

// Builds the archive of a student from the session's master for `modo` and replaces his file. The
// session's open archive is released on the way and not opened again: that is left to the caller.
bool QuizSession::CreaNuovoAllievo(int codice, TModalitaQuiz modo) {
    initMasterFiles(modo);
    const QString name = GetNameArkAllievo(codice);
    freeArchivio();
    // The old file stays until the new one is complete: the save replaces it in one step.
    bool result = false;
    const QString expected = MasterFilesForModeQuiz(modo).master;
    // The result of initMasterFiles is not used here; what counts is that the open master bears
    // the file name that belongs to this mode, compared without regard to case.
    if (!m_master.Active() || QFileInfo(m_master.FileName()).fileName().compare(expected, Qt::CaseInsensitive) != 0) {
        // Building on the master of another mode would give the student an archive of the wrong questions.
        const QString error =
            QStringLiteral("il database master ") + Quoted(expected) + QStringLiteral(" non è stato caricato");
        ReportFailure(QStringLiteral("TFormSimVr.CreaNuovoAllievo() > Impossibile creare l'archivio per l' allievo ") +
                          code4(codice) + QStringLiteral(" - Eccezione: ") + error,
                      QStringLiteral("Impossibile creare l'archivio per l' allievo ") + code4(codice) +
                          QStringLiteral("."),
                      QStringLiteral("TFormSimVr.CreaNuovoAllievo() - ") + error);
    } else {
        result = MakeDataSet(name, &m_master, true) && QFileInfo::exists(name);
    }
    logArchiveStatus(QStringLiteral("TFormSimVr.CreaNuovoAllievo() > Creazione nuovo archivio per l'allievo ") +
                     code4(codice) + QStringLiteral(" = ") + TrueFalse(result) +
                     QStringLiteral(" - NomeFileDbAllievo: ") + name + QStringLiteral(" - ModoQuiz: ") +
                     enumName(modo));
    return result;
}

// Creates both files of a student without touching the session: the master is a local one, and
// writeEmptyStorico is used instead of CreaNuovoStorico, which would release the history now open.
// The order matters, since the history is emptied only after the archive has been saved.
bool QuizSession::creaArchiviAllievo(int codice, TModalitaQuiz modo) {
    const QString masterName = MasterFilesForModeQuiz(modo).master;
    if (masterName.isEmpty())
        return false;
    ClientDataSet master;
    return loadMaster(master, masterFolderFile(masterName)) && MakeDataSet(GetNameArkAllievo(codice), &master, true) &&
           writeEmptyStorico(codice);
}

// Makes m_allievo the open archive of this student. An archive already open under the same name is
// kept with the answers it holds in memory; one of another student is closed. A missing file gives
// false, except in omVtHome, where it is first rebuilt on request.
bool QuizSession::OpenArchivioAllievo(int codice, bool Build) {
    logArchiveStatus(QStringLiteral("TFormSimVr.OpenArchivioAllievo() > Begin apertura archivio... - ") +
                     QString::number(codice));
    const QString name = GetNameArkAllievo(codice);

    // Only a missing file is created here, and only when the caller or the "-rebuild" parameter
    // asks for it; an existing archive is never replaced at this point. The file test below
    // decides whether it worked.
    if (OperateMode == omVtHome &&
        (Build || firstParameter(hooks.commandLineParameters) == QLatin1String("-rebuild")) &&
        !QFileInfo::exists(name)) {
        const bool rebuilt = rkAllievi.CreaArchivioAllievo(codice, studentSession().ModoQuiz);
        WriteLog(QString(), 4,
                 QStringLiteral("TFormSimVr.OpenArchivioAllievo > Archivio allievo home ") + Quoted(name) +
                     QStringLiteral(" non trovato - Ricostruzione: ") + TrueFalse(rebuilt));
    }

    bool result = false;
    // Comes before the file is tested and read, so that what this call may write to it is part of
    // what gets loaded. With the archive already open nothing would be read again, and the call is
    // left out.
    if (!(m_allievo && m_allievo->Active() && m_allievo->FileName() == name))
        deliverWaitingFor(name);
    if (QFileInfo::exists(name)) {
        if (!m_allievo)
            m_allievo = std::make_unique<ClientDataSet>();
        ClientDataSet& archive = *m_allievo;
        // A sort order left from earlier use is dropped in every case, also when the archive stays
        // open, so callers start from the archive's own order.
        archive.SetIndexFieldNames(QString());
        archive.ClearIndexDefs();
        if (archive.Active() && archive.FileName() != name)
            archive.Close();
        if (archive.Active()) {
            result = true;
        } else if (!loadArchive(archive, name)) {
            ReportFailure(QStringLiteral("TFormSimVr.OpenArchivioAllievo() > Accesso negato all'archivio: ") + name +
                              QStringLiteral(" - Eccezione: ") + archive.ErrorString(),
                          QStringLiteral("Impossibile accedere al file dell'archivio dell'allievo."),
                          QStringLiteral("TFormSimVr.OpenArchivioAllievo() - ") + archive.ErrorString());
        } else {
            archive.SetFileName(name);
            archive.SetOnFilterRecord(OnFilterRecordAllievo);
            result = archive.Active();
            // As for the history, this belongs to a fresh load only: an archive that was already
            // open may hold answers the file does not have yet.
            m_sync.archiveRead(archive);
        }
    }
    logArchiveStatus(QStringLiteral("TFormSimVr.OpenArchivioAllievo() > End apertura archivio = ") + TrueFalse(result) +
                     QStringLiteral(" - NomeFileAllievo: ") + name);
    return result;
}

// Opens everything a session needs for one student: master files, archive, history and his stored
// settings. True means that m_allievo is open, fits the master and stands at its first record. The
// history may still be missing, because the result of OpenArchivioStorico does not count here.
bool QuizSession::ApriArchivioAllievo(int codice, bool Build, TModalitaQuiz modo) {
    studentSession().CodiceAllievo = codice;
    logArchiveStatus(QStringLiteral("TFormSimVr.ApriArchivioAllievo() > Apertura archivi allievo n. ") +
                     QString::number(codice) + QStringLiteral(" - Build: ") + TrueFalse(Build) +
                     QStringLiteral(" - ModoQuiz: ") + enumName(modo));

    // The masters come first: the compatibility check below compares the archive with m_master,
    // and without them the archive is not opened at all.
    bool opened = initMasterFiles(modo) && OpenArchivioAllievo(codice, Build);
    if (opened) {
        ClientDataSet& archive = *m_allievo;
        // The count below must cover the whole archive, and a filter left on could make a good
        // archive look too short.
        archive.SetFiltered(false);
        const bool oldLayout =
            !archive.FindField(QStringLiteral("Data")) || !archive.FindField(QStringLiteral("TagSk"));
        // Small differences are accepted: with 3000 statements in the master an archive of 2978 is
        // 22 away and passes, one of 2977 is 23 away and does not. In omCustomKey the counts are
        // not compared.
        const bool otherMaster =
            OperateMode != omCustomKey &&
            std::abs(m_master.RecordCount() - archive.RecordCount()) >= IncompatibleCountDifference;
        if (oldLayout || otherMaster) {
            logArchiveStatus(
                QStringLiteral("TFormSimVr.ApriArchivioAllievo() > Database danneggiato o non compatibile: fail "
                               "(vecchio) = ") +
                TrueFalse(oldLayout) + QStringLiteral(" - nwQz = ") + TrueFalse(otherMaster) +
                QStringLiteral(" - ModoQuiz: ") + enumName(modo));
            // A client does not reset an archive that only differs in its count; it closes it and
            // sends the user to the server. An archive of the old layout goes on to the branches
            // below on a client too.
            if (OperateMode == omVtScClient && !oldLayout) {
                archive.Close();
                logArchiveStatus(
                    QStringLiteral("TFormSimVr.ApriArchivioAllievo() > Database danneggiato o non compatibile: "
                                   "Reset rimandato al server in quanto client."));
                messages().MessaggioAvviso(
                    pmaCenter,
                    QStringLiteral("L'archivio dell'allievo è danneggiato o non è più compatibile "
                                   "con i nuovi database<br>è pertanto necessario azzerarlo dal "
                                   "server."),
                    noticeDelays.refusedOnClient, false);
                opened = false;
            } else if (m_rebuilding) {
                // A just rebuilt archive that still does not fit means the master changed under it.
                archive.Close();
                opened = false;
            } else {
                m_rebuilding = true;
                // `modo` goes in by reference and may come back changed; the lines below then work
                // with the new mode.
                opened = rebuildArchive(codice, modo);
                m_rebuilding = false;
            }
        }
    }
    if (!opened)
        return false;

    // Uses m_allievo again and not `archive`, because a rebuild has released the object that
    // reference was bound to.
    m_allievo->First();
    OpenArchivioStorico(codice);
    // Read first and written back at the end, so that the changes between the two calls, to the
    // mode and the comment language, are added to the stored settings instead of replacing them.
    ArkInfoCustomAllievo(m_allievo.get(), rwRead);
    // The mode asked for wins over the one stored in the archive, and the master files are set up
    // again to match it.
    if (studentSession().InfoCustomAllievo.ModalitaQuiz != modo) {
        studentSession().InfoCustomAllievo.ModalitaQuiz = modo;
        initMasterFiles(modo);
    }
    if (modo == mqCig || modo == mqCapB)
        studentSession().InfoCustomAllievo.LinguaCommnt = LiNoAudio; // these modes have no comment audio
    ArkInfoCustomAllievo(m_allievo.get(), rwWrite);
    return true;
}

// Replaces an archive that does not fit by a fresh one and opens it. The caller must have set
// m_rebuilding, since the opening at the end comes back through the same checks. Returns whether
// the new archive is open.
bool QuizSession::rebuildArchive(int codice, TModalitaQuiz& modo) {
    // A guarded pointer, because the notice may close and be deleted while the rebuild runs; it is
    // then null rather than dangling.
    QPointer<QObject> notice =
        messages().MessaggioAvviso(pmaCenter,
                                   QStringLiteral("L'archivio dell'allievo è danneggiato o non è "
                                                  "più compatibile con i nuovi database<br>sarà "
                                                  "automaticamente azzerato. Attendere..."),
                                   noticeDelays.beforeRebuild, false);
    // The mode last read for the student decides, not `modo`. An archive of mode mqCqcC is rebuilt
    // as mqCqc1M, and both the caller's variable and the session follow.
    if (studentSession().InfoCustomAllievo.ModalitaQuiz == mqCqcC) {
        modo = mqCqc1M;
        studentSession().ModoQuiz = mqCqc1M;
    }
    const QString name = GetNameArkAllievo(codice);
    freeArchivio();
    logArchiveStatus(
        QStringLiteral("TFormSimVr.ApriArchivioAllievo() > Database danneggiato o non compatibile: RESET per il "
                       "file ") +
        name + QStringLiteral(" in corso!"));
    // False while there is no usable archive; only a successful opening below sets it again, so
    // each failure on the way leaves it false.
    studentSession().ArchivioAllievoAperto = false;
    // The old archive and history stay on disk until the new archive is complete, so a failed
    // rebuild loses nothing; the history is emptied only together with a rebuilt archive.
    if (keepOldArchivesAside(codice) && CreaNuovoAllievo(codice, modo)) {
        CreaNuovoStorico(codice);
        // Goes through the full opening again, so the new archive is checked against the master
        // like any other.
        studentSession().ArchivioAllievoAperto = ApriArchivioAllievo(codice, true, modo);
    }
    // From here on the steps run after a failure too: the running sequence and the screen belonged
    // to the archive that was released.
    studentSession().TipoSequenza = tsNulla;
    if (hooks.pulisciInterfaccia)
        hooks.pulisciInterfaccia();
    messages().ChiudiAvviso(notice);
    return studentSession().ArchivioAllievoAperto;
}

// Delivers the session's answers to the file through bringToFiles, the same path the history
// takes, so neither file is simply overwritten from memory. False when the archive is missing or
// closed, the stick is away or the delivery fails.
bool QuizSession::SaveDatabaseAllievo() {
    bool result = false;
    const QString name = m_allievo ? m_allievo->FileName() : QString();
    // A closed archive holds nothing of the session's.
    if (m_allievo && m_allievo->Active()) {
        // Asked only when there is something to save, so a closed archive never brings up the
        // question about the stick.
        if (!stickReachable())
            return false;
        result = bringToFiles(
            name, QStringLiteral("TFormSimVr.SaveDatabaseAllievo > Impossibile salvare il database allievo - "),
            QStringLiteral("Impossibile salvare il database allievo."),
            QStringLiteral("TFormSimVr.SaveDatabaseAllievo - "));
    }
    logArchiveStatus(QStringLiteral("TFormSimVr.TFormSimVr.SaveDatabaseAllievo > Salvataggio database allievo = ") +
                     TrueFalse(result) + QStringLiteral(" - FileName: ") + name);
    return result;
}
