#include "simulators/FormSimCap.h"

#include "core/Globals.h"
#include "core/MessageService.h"
#include "engine/ExamAutoFill.h"
#include "quiz/SchedaEsameLook.h"
#include "simulators/PagedSummary.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>

// The keys, the wheel and the debug aids of the CAP-B exam window.

namespace {

constexpr int AffIntervalloTasto = 50; // the next question comes sooner while a key is held
constexpr int AffIntervalloClickTasti = 300;

} // namespace

bool TFormSimCap::diagnostica() const {
    return m_model && m_model->scheda().diagnosticaSviluppo();
}

void TFormSimCap::keyPressEvent(QKeyEvent* event) {
    if (!m_model || event->isAutoRepeat())
        return;
    TimerAff->setInterval(AffIntervalloTasto);
    switch (event->key()) {
    case Qt::Key_G:
    case Qt::Key_S:
        // Debug: the true statement chosen, or a false one.
        if (!riepilogoAperto() && diagnostica())
            sceltaDebug(event->key() == Qt::Key_G);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TFormSimCap::keyReleaseEvent(QKeyEvent* event) {
    if (!m_model || event->isAutoRepeat())
        return;
    TimerAff->setInterval(AffIntervalloClickTasti);
    const bool pagina = !riepilogoAperto();
    switch (event->key()) {
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
        if (pagina)
            BtVeroFalsoClick(event->key() - Qt::Key_0);
        break;
    case Qt::Key_M:
        if (!pagina)
            BtModificaClick();
        break;
    case Qt::Key_Right:
        if (BtAvanti->isVisible() && pagina)
            NavigaDomSim(m_model->IndiceDomSimCap + 1);
        break;
    case Qt::Key_Left:
        if (BtIndietro->isVisible() && pagina)
            NavigaDomSim(m_model->IndiceDomSimCap - 1);
        break;
    case Qt::Key_Up:
        if (BtUp_KB->isVisible() && BtUp_KB->isEnabled())
            BtUp_KBClick();
        break;
    case Qt::Key_Down:
        if (BtDown_KB->isVisible() && BtDown_KB->isEnabled())
            BtDown_KBClick();
        break;
    case Qt::Key_A:
        if (diagnostica()) {
            SkdfFromShowCap = 1;
            m_terzineAutomatiche = 0;
            m_autoFill->commuta(&m_model->scheda());
        }
        break;
    case Qt::Key_X:
        if (diagnostica())
            schedaesame::mostraDebug(&m_model->scheda(), true);
        break;
    default:
        if (!tastoRiepilogo(event->key()))
            QWidget::keyReleaseEvent(event);
    }
}

// The wheel turns the summary's pages while it shows, and nothing else in this window.
void TFormSimCap::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (!riepilogoAperto() || event->angleDelta().y() == 0)
        return;
    if (event->angleDelta().y() < 0)
        BtDown_KBClick();
    else
        BtUp_KBClick();
}

bool TFormSimCap::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Wheel:
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        // A question of the summary: its stem or one of its statements.
        if (auto* label = qobject_cast<QLabel*>(watched);
            label && riepilogoAperto() && ScrollScheda_KB->isAncestorOf(label)) {
            CompRiepClick(label->objectName());
            return true;
        }
        break;
    default:
        break;
    }
    return RegisteredForm::eventFilter(watched, event);
}

void TFormSimCap::sceltaDebug(bool giusta) {
    const int vera = m_model->NumAffermazGiustaCap;
    if (vera < 1 || vera > SchedaCapModel::PerTerzina) {
        messages().vTShowMessage(this, {QStringLiteral("NumAffermazGiustaCap non valido! %1").arg(vera)});
        return;
    }
    BtVeroFalsoClick(giusta ? vera : m_model->sceltaSbagliata());
}

// One question per tick: the true statement (with Shift, now and then one at random); after the
// twentieth the sheet ends when it is complete, else the filling goes round again.
void TFormSimCap::passoAutomatico() {
    if (!m_autoFill->attiva || !m_model || m_model->scheda().schedaTerminata()) {
        m_autoFill->fermaTick();
        return;
    }
    if (m_autoFill->altraRisposta(SchedaCapModel::NumTerzine - 1)) {
        const bool casuale = QApplication::keyboardModifiers() & Qt::ShiftModifier;
        const int scelta = m_model->sceltaAutomatica(casuale);
        if (scelta >= 1)
            BtVeroFalsoClick(scelta, true);
        ++m_terzineAutomatiche;
        LbAutoReplyNum->setText(QStringLiteral("Autocompilazione schede: ON - Schede: %1 - Terzina: %2")
                                    .arg(SkdfFromShowCap)
                                    .arg(m_terzineAutomatiche));
        LbAutoReplyNum->adjustSize();
        return;
    }
    m_autoFill->ricominciaRisposte();
    m_terzineAutomatiche = 0;
    if (m_model->SkCapCompletata) {
        m_autoFill->fermaTick();
        FineSchedaSim(false);
    }
}
