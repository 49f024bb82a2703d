#include "simulators/SingleStatementExamWindow.h"

#include "core/Globals.h"
#include "engine/ExamAutoFill.h"
#include "engine/SheetDiagnostics.h"
#include "quiz/SchedaEsameLook.h"
#include "widgets/MessageDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

// The keys, the audio and the debug aids of the single-statement exam windows.

void SingleStatementExamWindow::keyPressEvent(QKeyEvent* event) {
    if (!m_model || m_inComposizione || event->isAutoRepeat())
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
        // Debug: the question on screen answered right.
        if (pagina && StatoDebug == 2) {
            schedaesame::mostraSvolta(BtVero, BtFalso, m_model->svoltaGiusta());
            BtVeroFalsoClick();
        }
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void SingleStatementExamWindow::keyReleaseEvent(QKeyEvent* event) {
    if (!m_model || m_inComposizione || event->isAutoRepeat())
        return;
    const bool pagina = !riepilogoAperto();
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
    case Qt::Key_Up:
        BtUpClick();
        break;
    case Qt::Key_Down:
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
        QWidget::keyReleaseEvent(event);
    }
}

bool SingleStatementExamWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && watched == LbTimeSim) {
        schedaesame::mostraDebugDaOrologio(m_model.get(), event);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && (watched == MemoDom || watched == MemoLingua))
        MemoDomClick();
    if (event->type() == QEvent::MouseButtonRelease && watched == Label_rp)
        Label_rpClick(static_cast<QMouseEvent*>(event)->modifiers());
    return QWidget::eventFilter(watched, event);
}

// Debug aid of the windows whose sheets draw from many chapters: positions on one archive record.
void SingleStatementExamWindow::Label_rpClick(Qt::KeyboardModifiers modifiers) {
    if (!m_model || m_inComposizione)
        return;
    const bool ricomponi = (modifiers & Qt::ControlModifier) && (modifiers & Qt::AltModifier);
    const TAvvisoDoppie avviso = m_model->ControlloDoppie(ricomponi);
    if (avviso.caption.isEmpty())
        return;
    QString body = avviso.text.toHtmlEscaped();
    body.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    MessageDialog box(this, avviso.caption,
                      QStringLiteral("<div style=\"white-space:pre\">") + body + QStringLiteral("</div>"),
                      Qt::AlignLeft, {{QStringLiteral("OK"), 1}});
    box.run();
}

void SingleStatementExamWindow::BtAudioClick() {
    suona(InfoCustomAllievo.LinguaCommnt);
}

void SingleStatementExamWindow::MemoDomClick() {
    if (InfoCustomAllievo.LinguaTxtDom != LiNoAudio && InfoCustomAllievo.LinguaCommnt != LiNoAudio)
        suona(InfoCustomAllievo.LinguaTxtDom);
}

void SingleStatementExamWindow::fermaAudio() {
    if (m_hooks.fermaAudio)
        m_hooks.fermaAudio();
}

void SingleStatementExamWindow::suona(TLinguaggioId lingua) {
    suonaDomandaEsame(m_model.get(), m_hooks, lingua);
}

void SingleStatementExamWindow::fermaRispostaAutomatica() {
    m_autoFill->ferma();
}

bool SingleStatementExamWindow::rispostaAutomaticaAttiva() const {
    return m_autoFill->attiva;
}

// One step of the filling: N + 1 answers, then the sheet is handed in as the closing rule allows;
// a sheet the rule keeps open is answered again.
void SingleStatementExamWindow::passoAutomatico() {
    if (!m_autoFill->attiva || !m_model || m_model->schedaTerminata()) {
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
        FineSchedaSim(false);
    }
}
