/*
 * Works out what a session changed by comparing its data sets with snapshots taken when they were
 * read, and brings only that to the student's files. A save joins these changes to the work
 * already waiting in the store and tries to deliver both together; if that fails, the joined work
 * goes to the store. The snapshots move forward only after one of the two has succeeded, so
 * changes that reached neither place are found again by the next save.
 */
#include "engine/StudentSync.h"

#include "dataset/ClientDataSet.h"

#include <QSet>

namespace {

const QString kSyncNRec = QStringLiteral("nRec");
const QString kSyncIdMaster = QStringLiteral("IdMaster");
const QString kSyncRecScheda = QStringLiteral("RecScheda");

// A changed date or result of an answer goes with its other half: an answer is brought whole.
QString otherHalf(const QString& name) {
    // "dt5" gives "rs5" and the reverse; a name with neither prefix gives an empty string, for
    // which no partner is added.
    if (name.startsWith(QLatin1String("dt")))
        return QStringLiteral("rs") + name.mid(2);
    if (name.startsWith(QLatin1String("rs")))
        return QStringLiteral("dt") + name.mid(2);
    return {};
}

int fieldIndex(ClientDataSet& dataSet, const QString& name) {
    Field* field = dataSet.FindField(name);
    return field ? field->Index() : -1;
}

} // namespace

StudentSync::StudentSync(PendingWorkStore store) : m_store(std::move(store)) {}

// The file name is kept with the snapshot because changesSince compares a data set only with a
// snapshot taken under the same name.
void StudentSync::archiveRead(const ClientDataSet& archive) {
    m_archiveBase = TableSnapshot::of(archive);
    m_archiveFile = archive.FileName();
}

void StudentSync::historyRead(const ClientDataSet& history) {
    m_historyBase = TableSnapshot::of(history);
    m_historyFile = history.FileName();
}

// Leaves the snapshots alone, so it can be repeated after a failed save and still find the same
// changes. A null or closed data set adds nothing.
PendingWork StudentSync::changesSince(ClientDataSet* archive, ClientDataSet* history) const {
    PendingWork changes;
    if (archive && archive->Active()) {
        const int key = fieldIndex(*archive, kSyncNRec);
        const int idMaster = fieldIndex(*archive, kSyncIdMaster);
        // An archive the session did not read (reloaded from elsewhere) has no known start: all of
        // it is brought, and the answers' dates keep whichever station's is later.
        const TableSnapshot base = archive->FileName() == m_archiveFile ? m_archiveBase : TableSnapshot();
        for (const TableSnapshot::ChangedRecord& record : base.changedRecords(*archive, key)) {
            PendingWork::Record pending;
            pending.nRec = record.values.value(key).toInt();
            pending.idMaster = record.values.value(idMaster).toInt();
            // A set, because when both halves of an answer changed each one also names the other,
            // and a field must go in once. If only "dt5" changed, "rs5" joins it with its present
            // value.
            QSet<int> fields(record.changed.cbegin(), record.changed.cend());
            for (int field : record.changed) {
                const int other = fieldIndex(*archive, otherHalf(archive->Fields(field).FieldName()));
                if (other >= 0)
                    fields.insert(other);
            }
            for (int field : fields) {
                const QString name = archive->Fields(field).FieldName();
                // The key travels as pending.nRec and not as a cell, so a record with no other
                // changed field is dropped below.
                if (field != key)
                    pending.cells.insert(name, record.values.value(field));
            }
            if (!pending.cells.isEmpty())
                changes.records.append(pending);
        }
    }
    if (history && history->Active()) {
        const TableSnapshot base = history->FileName() == m_historyFile ? m_historyBase : TableSnapshot();
        const int key = fieldIndex(*history, kSyncRecScheda);
        for (const TableSnapshot::ChangedRecord& record : base.changedRecords(*history, key)) {
            // Sheets are only ever added; a sheet already there when the history was read is not ours.
            if (!record.added)
                continue;
            // The sheet goes without its RecScheda, the number it has in this session's copy.
            QVariantMap sheet;
            for (int field = 0; field < history->FieldCount(); ++field)
                if (field != key)
                    sheet.insert(history->Fields(field).FieldName(), record.values.value(field));
            changes.sheets.append(sheet);
        }
    }
    return changes;
}

// Call this only once the changes are in the files or in the store: the new snapshots include
// them, so changesSince will not report them again.
void StudentSync::remember(ClientDataSet* archive, ClientDataSet* history) {
    if (archive && archive->Active())
        archiveRead(*archive);
    if (history && history->Active())
        historyRead(*history);
}

StudentSync::Result StudentSync::save(ClientDataSet* archive, const QString& archiveFile, ClientDataSet* history,
                                      const QString& historyFile) {
    Result result;
    PendingWork changes = changesSince(archive, history);
    changes.archive = archiveFile;
    changes.history = historyFile;
    QString readError;
    // Earlier waiting work is the base and the new changes are added to it, so one delivery
    // carries both.
    PendingWork work = m_store.read(archiveFile, &readError);
    work.add(changes);
    // With nothing new and nothing waiting, the save ends without taking the lock or touching the
    // student's files.
    if (work.isEmpty()) {
        result.outcome = Outcome::Saved;
        return result;
    }
    result.delivery = deliverPendingWork(work, archive, &m_known);
    if (result.delivery.delivered) {
        QString removeError;
        m_store.remove(archiveFile, &removeError);
        remember(archive, history);
        result.outcome = Outcome::Saved;
        result.error = readError;
        return result;
    }
    QString keepError;
    // The work written here holds the earlier waiting work as well as the new changes, so the
    // snapshots can move on and the next save reads it all back from the store.
    if (m_store.write(work, &keepError)) {
        remember(archive, history);
        result.outcome = Outcome::KeptOnStation;
        result.error = result.delivery.error;
    } else {
        // The snapshots stay where they were, and the error gives both reasons, delivery first.
        result.outcome = Outcome::Failed;
        result.error = result.delivery.error + QStringLiteral(" - ") + keepError;
    }
    return result;
}
