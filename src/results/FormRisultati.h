#pragma once

#include "shell/GlobalForm.h"

class ClientDataSet;
class QGridLayout;
class QLabel;
class QPushButton;

class TFormRisultati;
extern TFormRisultati* FormRisultati;

// The results window, for now a summary of the student's archive: who, from where it was opened
// and the question counts of the licence. Created when needed, shown modally and freed; the
// global is null otherwise.
class TFormRisultati : public TGlobalForm<TFormRisultati> {
    Q_OBJECT
public:
    TFormRisultati();

    // Handed over by the caller before the window is shown.
    ClientDataSet* DataSetRisultati = nullptr; // the student archive
    ClientDataSet* StoricoRisultati = nullptr; // the exam-sheet history
    int EntryContext = 3;

    QLabel* LbAllievo = nullptr;
    QLabel* LbListato = nullptr;
    QLabel* LbContesto = nullptr;
    QLabel* LbSchede = nullptr;
    QGridLayout* GrConteggi = nullptr; // one row per kind of question under a header row
    QPushButton* BtChiudi = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void carica();
};

// Creates the results window on the student's archive and history, shows it modally with the
// entry context and frees it.
void MostraRisultati(ClientDataSet* archivio, ClientDataSet* storico, int entryContext);
