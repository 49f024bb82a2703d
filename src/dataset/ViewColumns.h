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
        bool isNull(int row) const { return !m_nulls || (*m_nulls)[id(row)]; }
        // Milliseconds of the wall clock; 0 when null or not a date-time.
        qint64 wallClockMSecs(int row) const { return m_dateTimes && !isNull(row) ? m_dateTimes[id(row)] : 0; }
        bool boolean(int row) const {
            // A Boolean cell is its integer; every other kind is converted as the field does.
            return m_booleans ? !isNull(row) && m_booleans[id(row)] != 0 : converted(row);
        }
        QString string(int row) const;

    private:
        friend class ViewColumns;
        Column(const RecordStore& store, const std::vector<int>& ids, int field);
        size_t id(int row) const { return static_cast<size_t>(m_ids[row]); }
        bool converted(int row) const;

        const RecordStore* m_store;
        const int* m_ids;
        int m_field;
        const std::vector<bool>* m_nulls = nullptr; // none: a field that is not there
        const qint64* m_dateTimes = nullptr;        // a date-time field's cells
        const qint32* m_booleans = nullptr;         // a Boolean field's cells
    };

    explicit ViewColumns(ClientDataSet& dataSet);

    int count() const { return static_cast<int>(m_ids.size()); } // records of the view; 0 when closed
    Column column(const Field& field) const;

private:
    const ClientDataSet& m_dataSet;
    const RecordStore& m_store;
    const std::vector<int>& m_ids;
};
