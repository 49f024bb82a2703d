#pragma once

#include "students/CompactCells.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <vector>

// The register's table of students: 21 text columns. Rows are counted as the register counts
// them: row 0 is the header (its cells are the column titles the register sets), students from
// row 1. As a Qt model it shows the students as rows 0.. and row 0's cells as the header.
class AllieviGrid : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Colonna {
        ColRecord, // record number in "Allievi.rec", from 0
        ColCodice,
        ColCognomeNome, // surname and first name, in capitals
        ColChiave,
        ColSchede,   // exam sheets in the history, or "-"
        ColMedia,    // average errors per sheet, or "-"
        ColGiudizio, // judgement of that average, or "Non valutabile"
        ColCatPat,
        ColScadFr,
        ColLinguaTesti, // question-text language, as a number
        ColLinguaAudio, // comment language, as a number (4: none)
        ColTelefono,
        ColDataN,
        ColIndirizzo,
        ColNumCiv,
        ColLocalita,
        ColCap,
        ColProv,
        ColNote,
        ColCognome, // in capitals
        ColNome,    // in capitals
        NumColonne
    };

    using RigaAllievo = CompactCells<NumColonne>;

    explicit AllieviGrid(QObject* parent = nullptr);

    // Header included: 1 when no student is shown.
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    // Rows beyond the count are dropped, new ones are empty; at least the header stays.
    void SetRowCount(int rows);
    // An empty text outside the grid.
    QString Cell(int row, int col) const;
    // The same text without a copy, valid until the grid changes.
    QStringView CellView(int row, int col) const;
    // Ignored outside the grid.
    void SetCell(int row, int col, const QString& text);
    // A student's row from 1 (every column), empty outside the grid.
    QStringList Riga(int row) const;
    // The students' rows in place of those shown, with one notice to the views for the whole
    // table: a cell at a time, a big school's list would tell them hundreds of thousands of times.
    void SetRighe(QList<RigaAllievo> righe);
    // The students' rows in the order given (each row from 1 once), with one notice.
    void Riordina(const std::vector<int>& ordine);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<RigaAllievo> m_rows;
};
