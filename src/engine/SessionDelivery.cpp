/*
 * Brings a student's answers and sheets to the school's files, and delivers later what had to wait
 * on the station. A save hands archive and history to m_sync together, and its outcome decides
 * what is logged, what is reported to m_shareOutage and whether a retry is scheduled. Waiting work
 * is read from the store, merged into its archive and removed from the station only after
 * delivery. The notices for the student and for program exit ask the same store whether anything
 * still waits.
 */
#include "engine/QuizSession.h"

#include "core/Log.h"
#include "core/StudentSession.h"
#include "engine/SessionReport.h"
#include "students/QuizFiles.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Compares absolute paths as text, so a relative and a full spelling of one path match, but links
// are not resolved.
bool sameFile(const QString& a, const QString& b) {
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// The record count is what was waiting, while the sheet counts come from the merge. Sheets the
// history already held are named only when there are some.
QString deliveredLine(const PendingWork& work, const MergeReport& report) {
    QString line = QStringLiteral("Risposte conservate sulla postazione salvate nell'archivio della scuola - File: ") +
                   work.archive + QStringLiteral(" - Record: ") + QString::number(work.records.size()) +
                   QStringLiteral(" - Schede aggiunte: ") + QString::number(report.sheetsAdded);
    if (report.sheetsAlreadyThere > 0)
        line += QStringLiteral(" - Schede già presenti: ") + QString::number(report.sheetsAlreadyThere);
    return line;
}

QString stillWaitingLine(const QString& archive, const QString& error) {
    return QStringLiteral("Risposte conservate sulla postazione ancora in attesa - File: ") + archive +
           QStringLiteral(" - ") + error;
}

// A file of waiting work that could not be read (and was set aside).
void logWaitingError(const QString& error) {
    WriteLog(QString(), 2, QStringLiteral("Risposte in attesa sulla postazione - ") + error);
}

// What another station did to the same files meanwhile, when it shaped this delivery.
void logMerge(const QString& file, const MergeReport& report) {
    if (report.newerAnswersKept == 0 && report.recordsElsewhere == 0)
        return;
    WriteLog(QString(), 4,
             QStringLiteral("Salvataggio unito alle modifiche di un'altra postazione - File: ") + file +
                 QStringLiteral(" - Risposte più recenti mantenute: ") + QString::number(report.newerAnswersKept) +
                 QStringLiteral(" - Record di un'altra domanda non aggiornati: ") +
                 QString::number(report.recordsElsewhere));
}

} // namespace

void QuizSession::setStationStore(PendingWorkStore store) {
    m_sync.setStore(std::move(store));
}

bool QuizSession::workWaitingOnStation() const {
    return m_sync.store().anyWaiting();
}

// Asks about one archive only: the open one, or else that of the session's student. Work waiting
// for other students gives no notice here, unlike in the two exit texts.
QString QuizSession::waitingWorkNotice() const {
    const QString archive =
        m_allievo && m_allievo->Active() ? m_allievo->FileName() : GetNameArkAllievo(studentSession().CodiceAllievo);
    if (!m_sync.store().waiting(archive))
        return {};
    return QStringLiteral("Le risposte date non hanno ancora raggiunto l'archivio della scuola: sono conservate su "
                          "questa postazione e vi saranno salvate appena il server sarà raggiungibile, anche dopo "
                          "l'uscita dal programma o lo spegnimento della postazione.");
}

// Covers the waiting work of all students and names the store's folder, which the text of
// waitingWorkAtExit leaves out.
QString QuizSession::waitingWorkAtEnd() const {
    if (!m_sync.store().anyWaiting())
        return {};
    return QStringLiteral("Uscita con risposte conservate sulla postazione: saranno salvate nell'archivio della "
                          "scuola al prossimo avvio, appena il server sarà raggiungibile - Cartella: ") +
           m_sync.store().folder();
}

QString QuizSession::waitingWorkAtExit() const {
    if (!m_sync.store().anyWaiting())
        return {};
    return QStringLiteral("Alcune risposte non hanno ancora raggiunto l'archivio della scuola: sono conservate su "
                          "questa postazione e vi saranno salvate al prossimo avvio del programma, appena il server "
                          "sarà raggiungibile.");
}

// A retry already pending keeps its time. Restarting the timer on each failed save would push the
// delivery back again and again.
void QuizSession::scheduleRetry(int delayMs) {
    if (!m_retry->isActive())
        m_retry->start(delayMs);
}

// On failure only the error text is set and the waiting file stays in place for the next attempt.
bool QuizSession::deliverWaiting(const PendingWork& work, const QString& file, ClientDataSet* own, QString* error) {
    const Delivery delivery = deliverPendingWork(work, own);
    if (!delivery.delivered) {
        *error = delivery.error;
        return false;
    }
    // The file goes only after the delivery has succeeded; removing it earlier would lose the
    // answers if the delivery then failed.
    QFile::remove(file);
    logMerge(work.archive, delivery.report);
    WriteLog(QString(), 2, deliveredLine(work, delivery.report));
    return true;
}

// One failed delivery does not stop the others: if the second of three fails, the first and third
// still arrive and a single retry is scheduled for what is left. Files that could not be read are
// logged but do not by themselves cause a retry.
void QuizSession::deliverWaitingWork() {
    QStringList errors;
    const QList<PendingWorkStore::Waiting> waiting = m_sync.store().all(&errors);
    for (const QString& error : errors)
        logWaitingError(error);
    bool left = false;
    for (const PendingWorkStore::Waiting& item : waiting) {
        // When the waiting work belongs to the archive open right now, that dataset goes along
        // with the delivery; otherwise the pointer is null.
        ClientDataSet* own = m_allievo && m_allievo->Active() && sameFile(m_allievo->FileName(), item.work.archive)
                                 ? m_allievo.get()
                                 : nullptr;
        QString error;
        if (deliverWaiting(item.work, item.file, own, &error)) {
            m_shareOutage.saveSucceeded(item.work.archive);
            continue;
        }
        left = true;
        WriteLog(QString(), 5, stillWaitingLine(item.work.archive, error));
    }
    if (left)
        scheduleRetry(RetryMs);
}

// Delivers the waiting work of one archive, with no open dataset handed over even if there is one.
void QuizSession::deliverWaitingFor(const QString& archiveFile) {
    QString error;
    const PendingWork work = m_sync.store().read(archiveFile, &error);
    if (!error.isEmpty())
        logWaitingError(error);
    // The empty check comes first, so nothing is delivered or removed when no work was read. A
    // failed delivery overwrites the error text, which the log line below then uses.
    if (work.isEmpty() || deliverWaiting(work, m_sync.store().fileFor(archiveFile), nullptr, &error))
        return;
    WriteLog(QString(), 2, stillWaitingLine(archiveFile, error));
    scheduleRetry(RetryMs);
}

// False means that the school's files were not reached, not that the answers are lost: they are
// then on the station or still in memory.
bool QuizSession::bringToFiles(const QString& reportedFile, const QString& logLine, const QString& userLine,
                               const QString& technicalLine) {
    const bool archiveOpen = m_allievo && m_allievo->Active();
    // The history can be open alone and belong to a student other than the session's; taking the
    // session's code then would pair it with the wrong archive name.
    const bool historyOpen = m_storico && m_storico->Active();
    // Without an open archive the files are the history's student's.
    const int code = archiveOpen || !historyOpen ? studentSession().CodiceAllievo : m_codiceStorico;
    // An open dataset's own file name wins over the one built from the code, so a name is built
    // only for the file that is not open.
    const QString archiveFile = archiveOpen ? m_allievo->FileName() : GetNameArkAllievo(code);
    const QString historyFile = historyOpen ? m_storico->FileName() : GetNameArkStorico(code);
    const StudentSync::Result result = m_sync.save(m_allievo.get(), archiveFile, m_storico.get(), historyFile);
    // Set before the outcome is looked at, so a failed save also replaces the previous report.
    m_lastDelivery = result.delivery.report;
    // A save can succeed and still carry an error text. It is logged here because the Saved case
    // below does not use it, while the two failing cases put it in their own lines.
    if (!result.error.isEmpty() && result.outcome == StudentSync::Outcome::Saved)
        logWaitingError(result.error);
    logMerge(archiveFile, result.delivery.report);
    switch (result.outcome) {
    case StudentSync::Outcome::Saved:
        m_shareOutage.saveSucceeded(reportedFile);
        return true;
    // The answers are kept on the station, so the retry can deliver them from there later.
    case StudentSync::Outcome::KeptOnStation:
        scheduleRetry(RetryMs);
        m_shareOutage.saveFailed(reportedFile, logLine + result.error, userLine, technicalLine + result.error,
                                 ShareOutage::Kept::OnStation);
        return false;
    // No retry is scheduled in this case: the work is reported as held in memory, and the retry
    // delivers from the station's store.
    case StudentSync::Outcome::Failed:
        m_shareOutage.saveFailed(reportedFile, logLine + result.error, userLine, technicalLine + result.error,
                                 ShareOutage::Kept::InMemory);
        return false;
    }
    // Reached only by an outcome outside the three cases, which then counts as not saved.
    return false;
}
