#include "simulators/SingleStatementExamWindow.h"

#include "core/Globals.h"
#include "shell/FrmDebug.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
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
            const QString giusta = m_model->svoltaGiusta();
            BtVero->setChecked(giusta == QLatin1String("V"));
            BtFalso->setChecked(giusta == QLatin1String("F"));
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
        if (StatoDebug == 2) {
            AutoReplySkEs = !AutoReplySkEs;
            if (AutoReplySkEs)
                AutoReplySkEsame();
            else
                fermaRispostaAutomatica();
        }
        break;
    case Qt::Key_D:
        MemoDomClick();
        break;
    case Qt::Key_X:
        if (StatoDebug == 2)
            mostraDebug(true);
        break;
    default:
        QWidget::keyReleaseEvent(event);
    }
}

bool SingleStatementExamWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && watched == LbTimeSim) {
        const auto modifiers = static_cast<QMouseEvent*>(event)->modifiers();
        if (StatoDebug != 0 && (modifiers & Qt::ControlModifier) && (modifiers & Qt::AltModifier))
            mostraDebug(false);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && (watched == MemoDom || watched == MemoLingua))
        MemoDomClick();
    return QWidget::eventFilter(watched, event);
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
    if (!m_model || lingua == LiNoAudio || !m_hooks.suonaAudio)
        return;
    // The summary moves the master; the audio plays the question the page shows.
    if (m_model->posizionaMaster())
        m_hooks.suonaAudio(lingua);
}

void SingleStatementExamWindow::mostraDebug(bool listaScheda) {
    ShowDebugForm();
    if (!listaScheda || !FrmDebug || !m_model)
        return;
    FrmDebug->ListDebug->clear();
    FrmDebug->ListDebug->addItems(m_model->ListaComposizione());
}

void SingleStatementExamWindow::AutoReplySkEsame() {
    if (StatoDebug == 0 || !AutoReplySkEs || !m_model)
        return;
    LbAutoReplyNum->setText(QStringLiteral("Autocompilazione schede: ") + QString::number(m_model->SkdfFromShowAut));
    LbAutoReplyNum->show();
    m_passiAutomatici = 0;
    m_autoReply->start();
}

void SingleStatementExamWindow::fermaRispostaAutomatica() {
    AutoReplySkEs = false;
    m_autoReply->stop();
    LbAutoReplyNum->hide();
}

// One step of the filling: N + 1 answers, then the sheet is handed in as the closing rule allows;
// a sheet the rule keeps open is answered again.
void SingleStatementExamWindow::passoAutomatico() {
    if (!AutoReplySkEs || !m_model || m_model->schedaTerminata()) {
        m_autoReply->stop();
        return;
    }
    if (m_passiAutomatici++ <= m_model->NumDomXSkd_Sim) {
        const bool soloGiuste = QApplication::keyboardModifiers() & Qt::ShiftModifier;
        const QString svolta = m_model->svoltaAutomatica(soloGiuste);
        BtVero->setChecked(svolta == QLatin1String("V"));
        BtFalso->setChecked(svolta == QLatin1String("F"));
        BtVeroFalsoClick(true);
        return;
    }
    m_passiAutomatici = 0;
    if (m_model->terminaAbilitato()) {
        m_autoReply->stop();
        FineSchedaSim(false);
    }
}
