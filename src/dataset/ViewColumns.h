#pragma once

#include "dataset/RecordStore.h"

#include <QString>

#include <vector>

class ClientDataSet;
class Field;

// The records of a data set's view read cell by cell by their position in the view, for a loop
// over thousands of records that only reads: each field is resolved once, no record is made
// current and nothing is notified per record. Every read answers what the field's own reader
// (Field::IsNull(), AsWallClockMSecs(), AsBoolean(), AsString()) answers on that record.
//
// Making it posts a pending edit, as moving the cursor would. It holds while the data set's records
// and view stay as they were; the cursor may move meanwhile.
class ViewColumns {
public:
    // A field's cells down the view. A field of another data set, or the stand-in of a missing
    // field, reads null everywhere.
    class Column {
    public:
        bool isNull(int row) const { return m_field < 0 || m_store->isNull(id(row), m_field); }
        // Milliseconds of the wall clock; 0 when null or not a date-time.
        qint64 wallClockMSecs(int row) const {
            return m_dateTime && !m_store->isNull(id(row), m_field) ? m_store->integer(id(row), m_field) : 0;
        }
        bool boolean(int row) const;
        QString string(int row) const;

    private:
        friend class ViewColumns;
        Column(const RecordStore* store, const std::vector<int>* ids, int field);
        int id(int row) const { return (*m_ids)[static_cast<size_t>(row)]; }

        const RecordStore* m_store;
        const std::vector<int>* m_ids;
        int m_field;
        bool m_dateTime;
    };

    explicit ViewColumns(ClientDataSet& dataSet);

    int count() const { return static_cast<int>(m_ids->size()); } // records of the view; 0 when closed
    Column column(const Field& field) const;

private:
    const ClientDataSet& m_dataSet;
    const RecordStore* m_store;
    const std::vector<int>* m_ids;
};
