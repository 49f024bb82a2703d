/*
 * Presents a data set as rows of text copied out of it, so that views read the copy and not the
 * data set. reload takes the copy and attaches a change handler, which leads through
 * scheduleReload back to reload. setData and navigate act on the data set itself and then reload.
 */
#include "shell/DataSetTableModel.h"

#include "dataset/ClientDataSet.h"

#include <QPointer>
#include <QTimer>

DataSetTableModel::DataSetTableModel(Source source, QObject* parent)
    : QAbstractTableModel(parent), m_source(std::move(source)) {
    // The signal sent by this first reload comes before anyone can connect; a new view has to ask
    // currentRow.
    reload();
}

DataSetTableModel::~DataSetTableModel() {
    detach();
}

ClientDataSet* DataSetTableModel::openDataSet() const {
    ClientDataSet* dataSet = m_source ? m_source() : nullptr;
    return dataSet && dataSet->Active() ? dataSet : nullptr;
}

// The handler goes only to a data set that is still the source's: a replaced one is gone.
void DataSetTableModel::attach(ClientDataSet* dataSet) {
    if (dataSet == m_attached)
        return;
    detach();
    m_attached = dataSet;
    if (m_attached) {
        // The handler can outlive the model, since detach leaves it in a data set that the source
        // no longer returns; the guarded pointer then makes it do nothing.
        QPointer<DataSetTableModel> self(this);
        m_attached->SetOnChange([self] {
            if (self)
                self->scheduleReload();
        });
    }
}

void DataSetTableModel::detach() {
    // m_attached may point to a data set already destroyed, so it is compared with the source's
    // answer before it is used.
    if (m_attached && m_source && m_source() == m_attached)
        m_attached->SetOnChange({});
    m_attached = nullptr;
}

// A loop over the records announces every step; one copy once it is over is enough.
void DataSetTableModel::scheduleReload() {
    if (m_reloadPending)
        return;
    m_reloadPending = true;
    // With the model as context, the timer's call is dropped if the model is destroyed first. A
    // direct reload in between clears the flag, and the call then does nothing.
    QTimer::singleShot(0, this, [this] {
        if (m_reloadPending)
            reload();
    });
}

void DataSetTableModel::reload() {
    m_reloadPending = false;
    beginResetModel();
    m_fieldNames.clear();
    m_bookmarks.clear();
    m_rows.clear();
    m_currentRow = -1;
    ClientDataSet* dataSet = openDataSet();
    attach(dataSet);
    if (dataSet) {
        for (int i = 0; i < dataSet->FieldCount(); ++i)
            m_fieldNames << dataSet->Fields(i).FieldName();
        // The walk below moves the data set's own cursor, so the place is kept here and restored
        // afterwards.
        const ClientDataSet::Bookmark current = dataSet->GetBookmark();
        dataSet->DisableControls();
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
            const ClientDataSet::Bookmark mark = dataSet->GetBookmark();
            if (mark.id == current.id)
                m_currentRow = m_rows.size();
            QStringList row;
            for (int i = 0; i < dataSet->FieldCount(); ++i)
                row << dataSet->Fields(i).AsString();
            m_bookmarks << mark.id;
            m_rows << row;
        }
        if (!current.isNull())
            dataSet->GotoBookmark(current);
        dataSet->EnableControls();
        // Changes announced by the walk itself have set the flag again through the handler.
        // Without clearing it, each reload would lead to another.
        m_reloadPending = false;
    }
    endResetModel();
    emit currentRowChanged(m_currentRow);
}

int DataSetTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DataSetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_fieldNames.size());
}

QVariant DataSetTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_rows.at(index.row()).value(index.column());
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_fieldNames.value(section);
    return section == m_currentRow ? QStringLiteral("▶") : QString();
}

Qt::ItemFlags DataSetTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_editable && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    ClientDataSet* dataSet = openDataSet();
    if (!m_editable || role != Qt::EditRole || !index.isValid() || !dataSet)
        return false;
    // The record is found by its bookmark, as row numbers belong to the copy. The data set stays
    // on this record after the edit, so the cursor is not where it was before.
    if (!dataSet->GotoBookmark({m_bookmarks.at(index.row())}))
        return false;
    Field& field = dataSet->FieldByName(m_fieldNames.at(index.column()));
    const bool written = field.SetAsString(value.toString()) && dataSet->Post();
    if (!written)
        dataSet->Cancel();
    // Done after a refusal too, so the cell shows the stored value again. The reset makes index
    // stale: use it only above this line.
    reload();
    return written;
}

void DataSetTableModel::setEditable(bool editable) {
    m_editable = editable;
}

void DataSetTableModel::navigate(Move move) {
    ClientDataSet* dataSet = openDataSet();
    if (!dataSet)
        return;
    switch (move) {
    case Move::First:
        dataSet->First();
        break;
    case Move::Prior:
        dataSet->Prior();
        break;
    case Move::Next:
        dataSet->Next();
        break;
    case Move::Last:
        dataSet->Last();
        break;
    }
    // Moves the row marker at once instead of when the timer fires.
    reload();
}
