#pragma once

#include "dataset/TableSnapshot.h"
#include "engine/PendingWorkStore.h"
#include "engine/StudentDelivery.h"

#include <QString>

class ClientDataSet;

// A session's own changes to a student's files, brought to them as they are on the share.
//
// A school's stations share one data tree, and one student may be open on two of them (he moved
// to another PC without logging out, or logged in twice). A station never writes its copy over
// the file: it keeps the files' records as it read them (and as it last brought them), and a save
// brings only what the session changed since (answers, settings, exam sheets ended) to the files
// as they are now (deliverPendingWork). So two stations alternating answers keep every answer, and
// a session that ends late keeps what the other stored meanwhile.
//
// What cannot reach the files (the server gone, the student's lock held too long) waits on the
// station's own disk (PendingWorkStore) and goes with the next save, or the next delivery of the
// station's waiting work, once they can be reached; never only in memory.
class StudentSync {
public:
    explicit StudentSync(PendingWorkStore store = PendingWorkStore());

    const PendingWorkStore& store() const { return m_store; }
    void setStore(PendingWorkStore store) { m_store = std::move(store); }

    // The files as the session read them: whatever changes from now on is the session's own.
    void archiveRead(const ClientDataSet& archive);
    void historyRead(const ClientDataSet& history);

    enum class Outcome {
        Saved,         // in the files
        KeptOnStation, // on the station's disk, for a later delivery
        Failed,        // neither: the changes stay in the session, for its next save
    };
    struct Result {
        Outcome outcome = Outcome::Failed;
        Delivery delivery;
        QString error; // why not Saved, in Italian
    };
    // The session's changes since the last save, with the work waiting on the station for these
    // files, brought to them. `history` may be null or closed; `historyFile` names it all the same.
    Result save(ClientDataSet* archive, const QString& archiveFile, ClientDataSet* history, const QString& historyFile);

private:
    PendingWork changesSince(ClientDataSet* archive, ClientDataSet* history) const;
    void remember(ClientDataSet* archive, ClientDataSet* history);

    PendingWorkStore m_store;
    TableSnapshot m_archiveBase;
    QString m_archiveFile;
    TableSnapshot m_historyBase;
    QString m_historyFile;
    KnownFiles m_known; // the files as this station last read or wrote them
};
