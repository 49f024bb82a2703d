#include "core/StudentSession.h"
#include "simulators/FormCigSim.h"

#include "core/Globals.h"
#include "engine/CigSheet.h"
#include "simulators/CigSummary.h"
#include "simulators/SimulatorLook.h"

#include <QPushButton>

// The two summaries of the AM and moped window: the moped questions on two pages, the AM
// statements five at a time. The summary does not block: "CHIUDI ESAME", Enter or the time-out
// end the sheet, "RITORNA alle DOMANDE", Esc or a click on a statement lead back to the page.

QWidget* TFormCigSim::riepilogo() const {
    return studentSession().ModoQuiz == mqCig ? SpRiepilogo_CG : SpRiepilogo_AM;
}

bool TFormCigSim::riepilogoAperto() const {
    return riepilogo()->isVisible();
}

void TFormCigSim::Bt_FineSkClick() {
    if (!inCorso())
        return;
    fermaAudio();
    if (studentSession().ModoQuiz == mqCig) {
        CaricaRiepilogoCig();
    } else {
        ScrollTop = 0;
        BtUp_AM->setEnabled(false);
        BtDown_AM->setEnabled(true);
        caricaRighe(ScrollScheda_AM, 0, cig::RigheAm);
    }
    mostraRiepilogo(riepilogo(), m_model->terminaAbilitato());
}

void TFormCigSim::BtModificaClick() {
    SpRiepilogo_CG->hide();
    SpRiepilogo_AM->hide();
    SpBtRiepilogo->hide();
}

// Enter confirms even while "CHIUDI ESAME" is disabled: the closing rule is applied here again.
void TFormCigSim::BtConfermaClick() {
    if (!inCorso() || !m_model->terminaAbilitato())
        return;
    FineSchedaSim(false);
}

void TFormCigSim::CaricaRiepilogoCig() {
    ScrollScheda_CG->carica(cig::RiepilogoCig(m_model->CaricaRiepilogo()), &simlook::figuraSegnale);
}

void TFormCigSim::BtDownClick() {
    if (!m_model)
        return;
    if (studentSession().ModoQuiz == mqCig) {
        const int posizione = ScrollScheda_CG->vaiPagina(1);
        BtUp_CG->setEnabled(true);
        BtDown_CG->setEnabled(posizione < CigSummary::Passo);
        return;
    }
    if (ScrollTop < cig::UltimoScrollAm) {
        ScrollTop = cig::ScrollAm(ScrollTop, true);
        caricaRighe(ScrollScheda_AM, ScrollTop, cig::RigheAm);
    }
    BtUp_AM->setEnabled(true);
    BtDown_AM->setEnabled(ScrollTop < cig::UltimoScrollAm);
}

void TFormCigSim::BtUpClick() {
    if (!m_model)
        return;
    if (studentSession().ModoQuiz == mqCig) {
        const int posizione = ScrollScheda_CG->vaiPagina(0);
        BtDown_CG->setEnabled(true);
        BtUp_CG->setEnabled(posizione >= CigSummary::Passo);
        return;
    }
    if (ScrollTop > 0) {
        ScrollTop = cig::ScrollAm(ScrollTop, false);
        caricaRighe(ScrollScheda_AM, ScrollTop, cig::RigheAm);
    }
    BtDown_AM->setEnabled(true);
    BtUp_AM->setEnabled(ScrollTop > 0);
}

// The arrow keys scroll the summary of the kind only while it shows.
void TFormCigSim::scorriRiepilogo(bool giu) {
    const bool cig = studentSession().ModoQuiz == mqCig;
    if (giu && (cig ? BtDown_CG : BtDown_AM)->isVisible())
        BtDownClick();
    else if (!giu && (cig ? BtUp_CG : BtUp_AM)->isVisible())
        BtUpClick();
}

void TFormCigSim::vaiAPosizione(int posizione) {
    if (posizione < 1)
        return;
    BtModificaClick();
    NavigaDomSim(posizione);
}
