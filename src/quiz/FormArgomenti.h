#pragma once

#include "core/Vocabulary.h"
#include "engine/TopicChooserModel.h"
#include "shell/RegisteredForm.h"

#include <QList>

class BadgeButton;
class ClientDataSet;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class SmoothPanel;
// The topic chooser of a sequence by topic, of a reset by topic and of a stick sequence: the
// caller prepares the fields below, shows it modally (ShowModal) and reads ArgomentiScelti and
// TempNumrDom. The topic list's buttons are set anew whenever a topic list is loaded.
class TFormArgomenti : public RegisteredForm<TFormArgomenti> {
    Q_OBJECT
public:
    static constexpr ProgramForm kForm = ProgramForm::Argomenti;

    TFormArgomenti();

    ClientDataSet* TempDataset = nullptr; // the archive counted in the reset and stick uses
    TTipoSequenza TempTipoSeq = tsNulla;
    int TempNumrDom = 0;
    int TempDNflash = 0; // stick use: most questions; 0 for no limit
    TTopicSet TempStartSetArg;
    TTopicSet ArgomentiScelti; // the result; {0} alone means cancelled

    SmoothPanel* SpArgomenti = nullptr;
    QList<BadgeButton*> topicButtons;
    QList<QProgressBar*> bars; // bar n - 1 under the button of topic n - 1
    QLabel* LbTotale = nullptr;
    QLabel* LbDomSelect = nullptr;
    QPushButton* ArkOK = nullptr;
    QPushButton* ArkAnnulla = nullptr;
    QTimer* TimerClose = nullptr;
    QTimer* TimerLbLamp = nullptr;

    void ShowModal();
    // One button per topic of ArrArgomenti, with no counts, nothing selected.
    void CaricaBottoni();
    // Recolours the buttons from counts fresh in ArrArgomenti.
    void AggiornaConteggi(TTipoSequenza kind, bool disableFull);
    void SelBtnByTempStartSetArg();
    int ContaDomSelezionate();
    // The chooser of a reset by topic on `archive`, without preselection; returns ArgomentiScelti.
    TTopicSet SceltaPerReset(ClientDataSet& archive, TTipoSequenza kind);

    void ArkOKClick();
    void ArkAnnullaClick();
    void TopicClick(int index);

    const TopicChooserModel& model() const { return m_model; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void FormShow();
    void FormActivate();
    void TimerLbLampTimer();
    void paintButtons();
    void makeButtons(int count);
    void moveFocus(void (TopicChooserModel::*move)());
    void layoutButtons(int panelHeight);
    void finish(TTopicSet result, int count);

    TopicChooserModel m_model;
    int m_lampTicks = 0;
};
