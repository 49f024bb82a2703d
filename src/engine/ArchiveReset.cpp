/*
 * Erases a student's answers of one kind of practice, or rebuilds the whole archive, and empties
 * the exam-sheet history when the exam answers went. ResetArkAllievo puts the student's code in
 * the shared session, picks the path and restores the code at the end. resetFile does the work on
 * one archive file: it closes the session's copy in the home editions, lets the user choose
 * topics, then loads again under the lock, erases, saves and reopens. The three-valued
 * ResetOutcome keeps a choice of no topics apart from both failure and a real reset.
 */
#include "engine/ArchiveReset.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "core/WaitCursor.h"
#include "dataset/ClientDataSet.h"
#include "engine/Filtri.h"
#include "engine/QuizSession.h"
#include "engine/SessionReport.h"
#include "engine/StudentFileSave.h"
#include "students/QuizFiles.h"
#include "students/StudentFilesLock.h"

#include <QFileInfo>

namespace {

constexpr int MaxTopicIndex = 30; // topic sets hold topics 0..30 as elements 1..31
constexpr int MinDateTextLength = 8;

const QString ArchiveUserLine = QStringLiteral("Problemi di accesso agli archivi dell'allievo.");

bool isHomeEdition() {
    return OperateMode == omVtHome || OperateMode == omCustomHome;
}

// The kinds a reset erases; the others have nothing of their own to erase.
bool resetsKind(TTipoSequenza kind) {
    return kind == tsNormale || kind == tsDifficile || kind == tsEsame || kind == tsDubbia;
}

// The chooser shows in reset mode; TipoOrdineSq is back as it was afterwards.
TTopicSet chooseTopics(ClientDataSet& archive, TTipoSequenza kind, const TResetHooks& hooks) {
    if (!hooks.sceltaArgomenti) {
        const QString error = QStringLiteral("finestra scelta argomenti non disponibile");
        WriteLog(QString(), 2,
                 QStringLiteral("TFormSimVr.ResetPerSequenze() > Errore durante l'apertura form argomenti - ") + error);
        messages().vTShowMessage(
            nullptr, {QStringLiteral("È avvenuto un errore durante l'apertura della finestra scelta argomenti."),
                      QStringLiteral("TFormSimVr.ResetPerSequenze() - ") + error});
        return TTopicSet();
    }
    const TTipoOrdineSq saved = studentSession().TipoOrdineSq;
    // The chooser is told its mode through the shared session, so the value has to be set before
    // the call and put back after it.
    studentSession().TipoOrdineSq = toArgReset;
    const TTopicSet chosen = hooks.sceltaArgomenti(archive, kind);
    studentSession().TipoOrdineSq = saved;
    return chosen;
}

bool inChosenTopic(const QString& indice, TTopicSet chosen) {
    // Bounded by both the topics loaded and the 31 that a set can hold, so a shorter array is not
    // read past its end.
    const int last = qMin(int(studentSession().ArrArgomenti.size()) - 1, MaxTopicIndex);
    // Topic k is element k + 1: topic 0 is element 1 and topic 30 is element 31. Element 0, which
    // stands for a cancelled choice, therefore matches no record.
    for (int k = 0; k <= last; ++k)
        if (chosen.contains(k + 1) && studentSession().ArrArgomenti[k].Indice == indice)
            return true;
    return false;
}

// Empties the record's answer of the kind, and its error mark when the kind had a date. Only
// fields holding something are written, so untouched records stay untouched.
bool emptyKind(ClientDataSet& archive, TTipoSequenza kind) {
    Field& date = archive.FieldByName(CampoDataSequenza(kind));
    QList<Field*> fields{&date, &archive.FieldByName(CampoRisultatoSequenza(kind))};
    // The date text is examined before the loop below clears it. Shorter text counts as no date,
    // and the error pair is then left alone.
    if (date.AsString().trimmed().size() >= MinDateTextLength)
        fields << &archive.FieldByName(QStringLiteral("dtErrori")) << &archive.FieldByName(QStringLiteral("rsErrori"));
    bool changed = false;
    for (Field* field : fields) {
        if (!field->IsNull()) {
            if (!field->Clear())
                return false;
            changed = true;
        }
    }
    // Posts once for all the fields cleared; a record with nothing to clear succeeds without being
    // written.
    return !changed || archive.Post();
}

// Walks the archive; false with the reason when a record cannot be written.
bool eraseAnswers(ClientDataSet& archive, TTipoSequenza kind, bool perArgomento, TTopicSet chosen, int& taken,
                  QString* error) {
    Field& indice = archive.FieldByName(QStringLiteral("Indice"));
    for (archive.First(); !archive.Eof(); archive.Next()) {
        if (perArgomento && !inChosenTopic(indice.AsString(), chosen))
            continue;
        // Counts the records in scope, whether or not they held an answer, so a reset of an
        // archive without answers still succeeds. When the kind is tsEsame, a single record taken
        // is enough to put the counter in record 1 back to 0.
        ++taken;
        // Kinds with nothing of their own to erase are only counted.
        if (resetsKind(kind) && !emptyKind(archive, kind)) {
            *error = archive.ErrorString();
            return false;
        }
    }
    // The exam-sheet counter starts again with the emptied history.
    if (kind == tsEsame && taken > 0 &&
        !(archive.Locate(QStringLiteral("nRec"), 1) &&
          archive.FieldByName(QStringLiteral("Data")).SetAsString(QStringLiteral("0")) && archive.Post())) {
        *error = archive.ErrorString();
        return false;
    }
    return true;
}

void reportAccessFailure(const QString& name, const QString& error) {
    ReportFailure(QStringLiteral("TFormSimVr.ResetPerSequenze() > Impossibile accedere al DataSet: ") + name +
                      QStringLiteral(" - Eccezione: ") + error,
                  ArchiveUserLine,
                  QStringLiteral("TFormSimVr.ResetPerSequenze() - Impossibile accedere al DataSet: ") + name +
                      QStringLiteral(" - ") + error);
}

enum class ResetOutcome { Failed, NothingChosen, Done };

ResetOutcome resetFile(QuizSession& session, const QString& NomeFileCds, TTipoSequenza TipoSeq, bool PerArgomento,
                       TModalitaQuiz ModoQuiz, const TResetHooks& hooks) {
    // Checked before the session's archive is touched, so a missing file leaves it open as it was.
    if (!QFileInfo::exists(NomeFileCds)) {
        WriteLog(QString(), 2,
                 QStringLiteral("TFormSimVr.ResetPerSequenze() > Impossibile accedere al DataSet, il file ") +
                     Quoted(NomeFileCds) + QStringLiteral(" non esiste."));
        messages().vTShowMessage(nullptr, {ArchiveUserLine, QStringLiteral("TFormSimVr.ResetPerSequenze() - Il file ") +
                                                                Quoted(NomeFileCds) + QStringLiteral(" non esiste.")});
        return ResetOutcome::Failed;
    }

    // Only the home editions work on the session's own archive here; elsewhere the file is handled
    // without closing anything.
    ClientDataSet* open = session.CdsAllievo();
    if (isHomeEdition() && open && open->Active()) {
        // The reset rewrites the file: the answers given since the last save go into it first.
        if (!session.SaveDatabaseAllievo())
            return ResetOutcome::Failed;
        open->SetIndexName(QString());
        open->Close();
    }

    // Stays Failed unless a branch below sets it, so each failing branch only has to report.
    ResetOutcome result = ResetOutcome::Failed;
    ClientDataSet archive;
    QString error;
    // This first load serves the topic chooser; the answers are erased from a second load further
    // down.
    if (!archive.LoadFromFile(NomeFileCds)) {
        reportAccessFailure(NomeFileCds, archive.ErrorString());
    } else {
        archive.SetLogChanges(false);
        TTopicSet chosen;
        // The chooser is skipped for an empty archive. The set then stays empty, and the outcome
        // is NothingChosen.
        if (PerArgomento && !archive.IsEmpty())
            chosen = chooseTopics(archive, TipoSeq, hooks);
        // The answers are taken from the archive as it is once the choice is made, under the
        // student's lock: a station bringing answers meanwhile waits, and never overwrites the reset.
        StudentFilesLock lock(NomeFileCds);
        int taken = 0;
        // Comes before the lock is taken, since nothing will be written. Without PerArgomento the
        // empty set means nothing and the whole archive is reset.
        if (PerArgomento && chosen.isEmpty()) {
            result = ResetOutcome::NothingChosen;
        } else if (!lock.acquire()) {
            reportAccessFailure(NomeFileCds, lock.errorString());
        } else if (!archive.LoadFromFile(NomeFileCds)) {
            reportAccessFailure(NomeFileCds, archive.ErrorString());
        } else if (!eraseAnswers(archive, TipoSeq, PerArgomento, chosen, taken, &error)) {
            // The records changed so far exist only in this data set, so the file keeps its
            // content.
            reportAccessFailure(NomeFileCds, error);
        } else if (taken > 0 && resetsKind(TipoSeq)) {
            // Reached with the lock still held, so loading, erasing and saving form one step for
            // other stations that take the lock. When no record was taken, as after a cancelled
            // choice, neither this branch nor the next runs and the outcome stays Failed without a
            // message.
            if (SaveStudentDataSet(archive, NomeFileCds, &error)) {
                result = ResetOutcome::Done;
                PlayBeep(4);
            } else {
                reportAccessFailure(NomeFileCds, error);
            }
        } else if (taken > 0) {
            // A kind with nothing to erase counts as done, and the file is not rewritten.
            result = ResetOutcome::Done;
        }
    }

    // Also after a failure: the file kept its content, and the student goes on working on it.
    if (isHomeEdition() && !(session.CdsAllievo() && session.CdsAllievo()->Active())) {
        // The preselection is dropped before the archive opens again, not after.
        if (hooks.azzeraPreselezione)
            hooks.azzeraPreselezione();
        // Opens the archive of the student whose code is in the session, which ResetArkAllievo has
        // set to the one being reset.
        studentSession().ArchivioAllievoAperto =
            session.ApriArchivioAllievo(studentSession().CodiceAllievo, false, ModoQuiz);
    }
    return result;
}

} // namespace

bool ResetPerSequenze(QuizSession& session, const QString& NomeFileCds, TTipoSequenza TipoSeq, bool PerArgomento,
                      TModalitaQuiz ModoQuiz, const TResetHooks& hooks) {
    // Choosing no topics counts as success here, as nothing went wrong.
    return resetFile(session, NomeFileCds, TipoSeq, PerArgomento, ModoQuiz, hooks) != ResetOutcome::Failed;
}

bool ResetArkAllievo(QuizSession& session, const QString& CdAllievo, TTipoSequenza TipoSeq, bool PerArgomento,
                     TModalitaQuiz ModoQuiz, const TResetHooks& hooks) {
    // The calls below read the student from the session, so the code is swapped for the duration.
    // There is no early return after this, which is what lets the last lines restore it.
    const int savedCode = studentSession().CodiceAllievo;
    WaitCursor wait;
    bool number = false;
    const int code = CdAllievo.trimmed().toInt(&number);
    // Text that is not a number becomes 0 and fails the test below, as a negative code does:
    // nothing is reset and the result is false.
    studentSession().CodiceAllievo = number ? code : 0;
    bool result = false;
    bool historyToo = false; // only when the archive's exam answers went too
    if (studentSession().CodiceAllievo > 0) {
        WriteLog(QString(), 5,
                 QStringLiteral("TFormSimVr.ResetArkAllievo() > Reset archivio allievo: ") + CdAllievo +
                     QStringLiteral(" - TipoSeq: ") + enumName(TipoSeq) + QStringLiteral(" - PerArgomento: ") +
                     TrueFalse(PerArgomento) + QStringLiteral(" - ModoQuiz: ") + enumName(ModoQuiz));
        if (TipoSeq == tsAll) {
            // Kept across the rebuild and put back below for omVtHome only.
            const int lingua = studentSession().IdLingua;
            // Cleared first, so that a failed rebuild leaves the session marked as having no
            // archive open.
            studentSession().ArchivioAllievoAperto = false;
            if (session.CreaNuovoAllievo(studentSession().CodiceAllievo, ModoQuiz))
                studentSession().ArchivioAllievoAperto =
                    session.ApriArchivioAllievo(studentSession().CodiceAllievo, true, ModoQuiz);
            if (OperateMode == omVtHome)
                studentSession().IdLingua = lingua;
            result = studentSession().ArchivioAllievoAperto;
            historyToo = result;
        } else if (TipoSeq != tsNulla && TipoSeq != tsCustom) {
            // tsNulla and tsCustom reach neither branch and return false.
            session.initMasterFiles(ModoQuiz);
            const ResetOutcome outcome = resetFile(session, GetNameArkAllievo(studentSession().CodiceAllievo), TipoSeq,
                                                   PerArgomento, ModoQuiz, hooks);
            result = outcome != ResetOutcome::Failed;
            // Success is not enough: with no topics chosen the exam answers are still there, so
            // their history has to stay.
            historyToo = outcome == ResetOutcome::Done && TipoSeq == tsEsame;
        }
        if (historyToo)
            result = session.CreaNuovoStorico(studentSession().CodiceAllievo);
    }
    studentSession().CodiceAllievo = savedCode;
    return result;
}
