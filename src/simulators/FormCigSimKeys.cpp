#include "simulators/FormCigSim.h"

#include "core/Globals.h"
#include "engine/ExamAutoFill.h"
#include "quiz/SchedaEsameLook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

// The keys, the audio and the debug aids of the AM and moped window.

void TFormCigSim::keyPressEvent(QKeyEvent* event) {
    if (!inCorso() || event->isAutoRepeat())
        return;
    const bool pagina = !riepilogoAperto();
    switch (event->key()) {
    case Qt::Key_V:
        // Shown pressed at once, recorded on release.
        if (pagina)
            premi(BtVero);
        break;
    case Qt::Key_F:
        if (pagina)
            premi(BtFalso);
        break;
    case Qt::Key_G:
        // Debug: the statement on screen answered right.
        if (pagina && StatoDebug == 2) {
            schedaesame::mostraSvolta(BtVero, BtFalso, m_model->svoltaGiusta());
            BtVeroFalsoClick();
        }
        break;
    default:
        TGlobalForm::keyPressEvent(event);
    }
}

void TFormCigSim::keyReleaseEvent(QKeyEvent* event) {
    if (!inCorso() || event->isAutoRepeat())
        return;
    const bool pagina = !riepilogoAperto();
    const bool cig = ModoQuiz == mqCig;
    switch (event->key()) {
    case Qt::Key_V:
    case Qt::Key_F:
        if (pagina)
            BtVeroFalsoClick();
        break;
    case Qt::Key_M:
        BtModificaClick();
        break;
    case Qt::Key_Right:
        if (BtAvanti->isVisible())
            NavigaDomSim(m_model->IndiceDomSim + 1);
        break;
    case Qt::Key_Left:
        if (BtIndietro->isVisible())
            NavigaDomSim(m_model->IndiceDomSim - 1);
        break;
    // The arrows scroll the summary of the kind only while it shows.
    case Qt::Key_Up:
        if ((cig ? BtUp_CG : BtUp_AM)->isVisible())
            BtUpClick();
        break;
    case Qt::Key_Down:
        if ((cig ? BtDown_CG : BtDown_AM)->isVisible())
            BtDownClick();
        break;
    case Qt::Key_Escape:
        pagina ? Bt_FineSkClick() : BtModificaClick();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pagina ? Bt_FineSkClick() : BtConfermaClick();
        break;
    case Qt::Key_A:
        if (StatoDebug == 2)
            m_autoFill->commuta(m_model.get());
        break;
    case Qt::Key_D:
        MemoDomClick();
        break;
    case Qt::Key_X:
        if (StatoDebug == 2)
            schedaesame::mostraDebug(m_model.get(), true);
        break;
    default:
        TGlobalForm::keyReleaseEvent(event);
    }
}

bool TFormCigSim::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && watched == LbTimeCig) {
        schedaesame::mostraDebugDaOrologio(m_model.get(), event);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && (watched == MemoDom->viewport() || watched == MemoLingua))
        MemoDomClick();
    return TGlobalForm::eventFilter(watched, event);
}

// In the moped kind the question audio is requested all the same; the quiz form plays none there.
void TFormCigSim::BtAudioClick() {
    suonaDomandaEsame(m_model.get(), m_hooks, InfoCustomAllievo.LinguaCommnt);
}

// A click on the text plays nothing in the moped kind.
void TFormCigSim::MemoDomClick() {
    if (ModoQuiz != mqCig && InfoCustomAllievo.LinguaTxtDom != LiNoAudio && InfoCustomAllievo.LinguaCommnt != LiNoAudio)
        suonaDomandaEsame(m_model.get(), m_hooks, InfoCustomAllievo.LinguaTxtDom);
}

void TFormCigSim::fermaAudio() {
    if (m_hooks.fermaAudio)
        m_hooks.fermaAudio();
}

void TFormCigSim::fermaRispostaAutomatica() {
    m_autoFill->ferma();
}

// One step of the filling: N + 1 answers, then the sheet is handed in as the closing rule allows;
// a sheet the rule keeps open is answered again.
void TFormCigSim::passoAutomatico() {
    if (!m_autoFill->attiva || !inCorso()) {
        m_autoFill->fermaTick();
        return;
    }
    if (m_autoFill->altraRisposta(m_model->NumDomXSkd_Sim)) {
        const bool soloGiuste = QApplication::keyboardModifiers() & Qt::ShiftModifier;
        schedaesame::mostraSvolta(BtVero, BtFalso, m_model->svoltaAutomatica(soloGiuste));
        BtVeroFalsoClick(true);
        return;
    }
    m_autoFill->ricominciaRisposte();
    if (m_model->terminaAbilitato()) {
        m_autoFill->fermaTick();
        if (riepilogoAperto())
            BtModificaClick();
        FineSchedaSim(false);
    }
}
