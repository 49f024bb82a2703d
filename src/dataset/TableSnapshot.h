#pragma once

#include <QVariant>

#include <memory>
#include <vector>

class ClientDataSet;
class RecordStore;

// The records of a data set as they stood at one moment, so that what changed since can be told
// later: a session's own changes to a file that other stations change too. A copy of the records'
// cells, taken whatever the view (filter, index, range) shows.
class TableSnapshot {
public:
    TableSnapshot(); // none: every record counts as new
    ~TableSnapshot();
    TableSnapshot(const TableSnapshot&);
    TableSnapshot& operator=(const TableSnapshot&);

    // The records of an open data set; none for a closed one. A record being edited counts as it
    // was before the edit.
    static TableSnapshot of(const ClientDataSet& dataSet);
    bool isNull() const { return !m_store; }

    // One record of a data set that differs from the snapshot.
    struct ChangedRecord {
        QVariantList values;      // the record's cells now, one per field (a null QVariant: null)
        std::vector<int> changed; // the fields whose cell differs, in field order
        bool added = false;       // the snapshot lacks the record
    };
    // The records of `now` that differ from the snapshot, in natural order, each matched by the
    // value of its integer field `keyField`. A record the snapshot lacks (all of them when there is
    // none, or when it was taken of other fields) comes with every cell that holds a value; a record
    // without a key is passed over; a record the snapshot holds and `now` no longer does is left out.
    std::vector<ChangedRecord> changedRecords(const ClientDataSet& now, int keyField) const;

private:
    std::shared_ptr<const RecordStore> m_store;
    qint64 m_generation = -1;
    quint64 m_version = 0;
};
