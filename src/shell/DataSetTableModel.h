#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <functional>

class ClientDataSet;

// A table view of a data set that someone else owns and may close or replace at any time: the
// model asks for the data set each time it needs it and shows a copy of its view, taken again
// (once the event loop runs) whenever the data set announces a change. Cells are written back
// only while the model is editable, each edit posted at once.
class DataSetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Source = std::function<ClientDataSet*()>;

    explicit DataSetTableModel(Source source, QObject* parent = nullptr);
    ~DataSetTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }
    // The row of the data set's current record; -1 when there is none.
    int currentRow() const { return m_currentRow; }
    // The data set, when it is open.
    ClientDataSet* openDataSet() const;

    // Takes the copy again now.
    void reload();
    // Moves the data set's cursor (the navigator's buttons).
    enum class Move { First, Prior, Next, Last };
    void navigate(Move move);

signals:
    void currentRowChanged(int row);

private:
    void attach(ClientDataSet* dataSet);
    void detach();
    void scheduleReload();

    Source m_source;
    ClientDataSet* m_attached = nullptr;
    bool m_editable = false;
    bool m_reloadPending = false;
    QStringList m_fieldNames;
    QList<qint64> m_bookmarks;
    QList<QStringList> m_rows;
    int m_currentRow = -1;
};
