#include "dataset/ViewColumns.h"

#include "dataset/CellValue.h"
#include "dataset/ClientDataSetPrivate.h"

ViewColumns::Column::Column(const RecordStore* store, const std::vector<int>* ids, int field)
    : m_store(store), m_ids(ids), m_field(field), m_dateTime(field >= 0 && store->kind(field) == FieldKind::DateTime) {}

bool ViewColumns::Column::boolean(int row) const {
    return m_field >= 0 && cellvalue::toBoolean(*m_store, id(row), m_field);
}

QString ViewColumns::Column::string(int row) const {
    return m_field >= 0 ? cellvalue::toText(*m_store, id(row), m_field) : QString();
}

ViewColumns::ViewColumns(ClientDataSet& dataSet)
    : m_dataSet(dataSet), m_store(&dataSet.d->store), m_ids(&dataSet.d->view) {
    // The view's records are read from the table: a pending edit goes there first.
    dataSet.d->checkBrowseMode();
}

ViewColumns::Column ViewColumns::column(const Field& field) const {
    const bool ours = field.DataSet() == &m_dataSet && field.Index() < m_store->fieldCount();
    return Column(m_store, m_ids, ours ? field.Index() : -1);
}
