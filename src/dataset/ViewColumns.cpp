/*
 * Resolves a field once to pointers into the store's column arrays, so that reading a cell takes
 * the row's record id and one array access. Kinds without a direct pointer go through the
 * cellvalue conversions.
 */
#include "dataset/ViewColumns.h"

#include "dataset/CellValue.h"
#include "dataset/ClientDataSetPrivate.h"

ViewColumns::Column::Column(const RecordStore& store, const std::vector<int>& ids, int field)
    : m_store(&store), m_ids(ids.data()), m_field(field) {
    // With a negative field m_nulls stays null, and the readers test it to answer null, 0, false
    // or an empty string.
    if (field < 0)
        return;
    const RecordStore::Column& cells = store.m_columns[static_cast<size_t>(field)];
    m_nulls = &cells.nulls;
    if (store.kind(field) == FieldKind::DateTime)
        m_dateTimes = cells.int64s.data();
    else if (store.kind(field) == FieldKind::Boolean)
        m_booleans = cells.int32s.data();
}

bool ViewColumns::Column::converted(int row) const {
    return m_nulls && cellvalue::toBoolean(*m_store, m_ids[row], m_field);
}

QString ViewColumns::Column::string(int row) const {
    return m_nulls ? cellvalue::toText(*m_store, m_ids[row], m_field) : QString();
}

ViewColumns::ViewColumns(ClientDataSet& dataSet)
    : m_dataSet(dataSet), m_store(dataSet.d->store), m_ids(dataSet.d->view) {
    // The view's records are read from the table: a pending edit goes there first.
    dataSet.d->checkBrowseMode();
}

ViewColumns::Column ViewColumns::column(const Field& field) const {
    // A field of another data set could have an index that is valid here too, so ownership is
    // checked first.
    const bool ours = field.DataSet() == &m_dataSet && field.Index() < m_store.fieldCount();
    return Column(m_store, m_ids, ours ? field.Index() : -1);
}
