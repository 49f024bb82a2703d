#pragma once

#include "results/model/ArchivedSheets.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

// The archived exam sheets over the whole results window: the list of a period and one sheet at a
// time, four of its questions with the road sign, the answer given and the error mark.
class TPanelStorico : public QWidget {
    Q_OBJECT
public:
    explicit TPanelStorico(QWidget* parent);

    // What the panel reads: the sheets of the last recount, the questions of the sheets' size, the
    // question bank's text and sign of an id.
    const TArrCampioni<TStoricoEsame>* storico = nullptr;
    int NumDomXScheda = 30;
    bool capB = false;
    TCercaDomanda cerca;

    // The row texts of the four-language table.
    void ImpostaTesti();
    // btStoricoEsameClick: shown over the window on the period last chosen.
    void Apri();
    // The window's key-up and wheel while the panel is shown; the keys are all swallowed, the wheel
    // only over the sheet's rows (true when handled).
    void StoricoFormKeyUp(int key);
    bool StoricoFormMouseWheel(int delta, const QPoint& globalPos);

    void CaricaSchedeStorico(const TTimeRange& Range);
    void VisualizzaSchedaStorico(int Indice);
    void VisualizzaDomandeScheda(int Top);
    void BtFindErrClick();
    void BtScrollUpClick();
    void BtScrollDwClick();

    // One row of the sheet: an array of components, never looked up by name.
    struct TRigaScheda {
        QLabel* numero = nullptr;
        QLabel* testo = nullptr;
        QLabel* figura = nullptr;
        QLabel* casellaV = nullptr;
        QLabel* casellaF = nullptr;
        QLabel* errore = nullptr;
    };

    QLabel* SpStorico = nullptr;
    QLabel* LbSchede = nullptr;
    QListWidget* SlbStorico = nullptr;
    QComboBox* SCmbRangeTime = nullptr;
    QPushButton* BtStoricoOk = nullptr;
    QLabel* SpScheda = nullptr; // the sheet's title
    QSpinBox* SSpinnerSk = nullptr;
    QPushButton* BtPrevSk = nullptr;
    QPushButton* BtNextSk = nullptr;
    QPushButton* BtScrollUp = nullptr;
    QPushButton* BtScrollDw = nullptr;
    QPushButton* BtFindErr = nullptr;
    QWidget* ScrollBoxScheda = nullptr;
    std::array<TRigaScheda, 4> righe;

    TTimeRange TimeRange;
    TDomandeScheda ArrDomandeScheda;
    int ScrollTop = 0;

private:
    void selezionaVicina(int passo); // -1 newer (Left), +1 older (Right)
};
