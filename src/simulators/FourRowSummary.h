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

// The four-row summary of the single-statement exam windows: rows r = 1..4, each with its
// number (L4_r), figure (I4_r), text (D4_r), the two answer boxes (V4_r, F4_r) and a click area
// (HotSpotFig<r>) that leads back to the question.
class FourRowSummary : public QWidget {
    Q_OBJECT
public:
    static constexpr int Righe = 4;

    explicit FourRowSummary(QWidget* parent);

    // Fills the rows from `righe` (at most four); rows without data are hidden.
    void carica(const QList<TRigaQuattro>& righe);
    QLabel* testo(int r) const { return m_testi.value(r - 1); }
    QLabel* figura(int r) const { return m_figure.value(r - 1); }
    QLabel* casellaV(int r) const { return m_caselleV.value(r - 1); }
    QLabel* casellaF(int r) const { return m_caselleF.value(r - 1); }
    QPushButton* area(int r) const { return m_aree.value(r - 1); }

signals:
    void rigaScelta(int riga); // 1..4

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void disponi();

    QList<QWidget*> m_righe;
    QList<QLabel*> m_numeri, m_figure, m_testi, m_caselleV, m_caselleF;
    QList<QPushButton*> m_aree;
};
