#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// One row of the four-row summary.
struct TRigaQuattro {
    int numero = 0;
    QString testo;
    QImage figura;  // null: no figure
    QString svolta; // "V", "F" or empty
};

// How many rows a summary list has and what its parts are called, each name followed by the row.
struct TNomiRighe {
    int righe = 4;
    QString lista = QStringLiteral("ScrollScheda_4");
    QString riga = QStringLiteral("Riga4_");
    QString numero = QStringLiteral("L4_");
    QString figura = QStringLiteral("I4_");
    QString testo = QStringLiteral("D4_");
    QString casellaV = QStringLiteral("V4_");
    QString casellaF = QStringLiteral("F4_");

    // The AM window's list of five: D5_r, I5_r, VV5_r, FF5_r, L5_r.
    static TNomiRighe cinque() {
        return {5,
                QStringLiteral("ScrollScheda_AM"),
                QStringLiteral("Riga5_"),
                QStringLiteral("L5_"),
                QStringLiteral("I5_"),
                QStringLiteral("D5_"),
                QStringLiteral("VV5_"),
                QStringLiteral("FF5_")};
    }
};

// The four-row summary of the single-statement exam windows: rows r = 1..4, each with its
// number (L4_r), figure (I4_r), text (D4_r), the two answer boxes (V4_r, F4_r) and a click area
// (HotSpotFig<r>) that leads back to the question. The AM window lists five rows the same way.
class FourRowSummary : public QWidget {
    Q_OBJECT
public:
    static constexpr int Righe = 4;

    explicit FourRowSummary(QWidget* parent, TNomiRighe nomi = {});

    // Fills the rows from `righe` (at most one per row); rows without data are hidden.
    void carica(const QList<TRigaQuattro>& righe);
    QLabel* testo(int r) const { return m_testi.value(r - 1); }
    QLabel* figura(int r) const { return m_figure.value(r - 1); }
    QLabel* casellaV(int r) const { return m_caselleV.value(r - 1); }
    QLabel* casellaF(int r) const { return m_caselleF.value(r - 1); }
    QPushButton* area(int r) const { return m_aree.value(r - 1); }

signals:
    void rigaScelta(int riga); // 1..rows

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void disponi();

    TNomiRighe m_nomi;

    QList<QWidget*> m_righe;
    QList<QLabel*> m_numeri, m_figure, m_testi, m_caselleV, m_caselleF;
    QList<QPushButton*> m_aree;
};
