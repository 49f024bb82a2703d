/*
 * Runs an exam sheet of single true/false statements, with names, tabs and rules taken from a
 * variant. The services must be connected first, as that creates the model; then a sheet is drawn,
 * and only after a successful draw may it be started, since starting uses the model unchecked.
 * From there control passes between the question page and the summary until the sheet is closed.
 * ScrollTop, the 0-based first row shown, ties the summary's scrolling to the question a clicked
 * row opens.
 */
#include "simulators/SingleStatementExamWindow.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/StudentSession.h"
#include "simulators/FourRowSummary.h"
#include "simulators/SimulatorArtwork.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

SingleStatementExamWindow::SingleStatementExamWindow(TVarianteEsame variante)
    : TrueFalseExamWindow(nullptr, Qt::Window | Qt::FramelessWindowHint), m_variante(std::move(variante)) {
    // The parameter has been moved from, so everything below reads the member.
    setObjectName(m_variante.nomeOggetto);
    m_classeLog = m_variante.classe;
    m_parolaLog = m_variante.parolaLog;
    m_classeFigura = m_variante.classe;
    creaComponenti();
    creaTimer([this](const QString& testo) {
        LbAutoReplyNum->setText(testo);
        LbAutoReplyNum->setVisible(!testo.isEmpty());
    });
}

SingleStatementExamWindow::~SingleStatementExamWindow() = default;

// Each call builds a new model, dropping the previous one with its sheet.
void SingleStatementExamWindow::collega(const TServiziEsame& servizi, THooksSchedaEsame hooks) {
    m_model = std::make_unique<SchedaEsameModel>(servizi, m_variante.scheda);
    m_hooks = std::move(hooks);
}

int SingleStatementExamWindow::StoreSchedaEsame(TReadWrite Mode, int TotErroriSk) {
    return m_model ? m_model->StoreSchedaEsame(Mode, TotErroriSk) : -1;
}

void SingleStatementExamWindow::changeEvent(QEvent* event) {
    TrueFalseExamWindow::changeEvent(event);
    // The event also arrives when the window loses activation, hence the isActiveWindow test; the
    // volume is applied on each return to the window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_hooks.impostaVolume)
        m_hooks.impostaVolume(studentSession().InfoCustomAllievo.VolumeAuQuiz);
}

bool SingleStatementExamWindow::tastiAttivi() const {
    return m_model && !m_inComposizione;
}

bool SingleStatementExamWindow::inCorso() const {
    return m_model && !m_model->schedaTerminata();
}

bool SingleStatementExamWindow::drawSheet() {
    if (!m_model) {
        WriteLog(QString(), 2,
                 m_variante.scheda.prefissi.conteggio +
                     QStringLiteral(".StartNuovaSchedaSim() > Servizi d'esame non collegati"));
        return false;
    }
    // The draw lets events through while it composes: nothing takes input until the sheet is whole.
    m_inComposizione = true;
    setEnabled(false);
    const bool drawn = m_model->AvviaSchedaEsame();
    setEnabled(true);
    m_inComposizione = false;
    return drawn;
}

void SingleStatementExamWindow::startSheet() {
    SpRiepilogo->hide();
    SpBtRiepilogo->hide();
    ScrollTop = 0;
    BtUp->setEnabled(false);
    BtDown->setEnabled(true);
    setFocus();
    const int n = m_model->NumDomXSkd_Sim;
    // A variant may leave either function unset: the navigator then gets no tabs or an empty
    // picture. The picture is drawn at the navigator's current size, so that must be settled
    // before.
    SpNavigator->impostaSchede(m_variante.schede ? m_variante.schede(n) : QList<TNavigatorTab>(), n);
    const QString sfondo = m_variante.sfondoNavigatore ? m_variante.sfondoNavigatore(n) : QString();
    SpNavigator->impostaSfondo(sfondo.isEmpty() ? QPixmap() : SimulatorPicture(sfondo, SpNavigator->size()));
    NavigaDomSim(1);
    // The full time is shown before the timer starts, so no tick can precede it.
    LbTimeSim->setText(m_model->testoCountdown());
    TimerSim->start();
}

void SingleStatementExamWindow::mostraTesto(const TDomandaMostrata& shown) {
    MemoDom->setText(shown.testoItaliano);
    // Set even when empty, or the previous question's translation would stay.
    MemoLingua->setText(shown.traduzione);
    DisplayFigSim(shown.figura);
}

bool SingleStatementExamWindow::riepilogoAperto() const {
    return SpRiepilogo->isVisible();
}

// The summary shows and the window goes on: "CHIUDI ESAME", Enter or the time-out ends the sheet,
// "RITORNA alle DOMANDE", Esc or a row lead back to the questions.
void SingleStatementExamWindow::Bt_FineSkClick() {
    if (!m_model || m_model->schedaTerminata())
        return;
    fermaAudio();
    ScrollTop = 0;
    BtUp->setEnabled(false);
    BtDown->setEnabled(true);
    // Filled again at every opening, so answers changed since the last one show.
    CaricaRiepilogo4(0);
    mostraRiepilogo(SpRiepilogo, m_model->terminaAbilitato());
}

void SingleStatementExamWindow::BtModificaClick() {
    SpRiepilogo->hide();
    SpBtRiepilogo->hide();
}

// Enter confirms even while "CHIUDI ESAME" is disabled: the closing rule is applied here again.
void SingleStatementExamWindow::BtConfermaClick() {
    if (!m_model || !m_model->terminaAbilitato())
        return;
    FineSchedaSim(false);
}

void SingleStatementExamWindow::CaricaRiepilogo4(int primaRiga) {
    caricaRighe(ScrollScheda_4, primaRiga, FourRowSummary::Righe);
}

void SingleStatementExamWindow::BtDownClick() {
    if (!m_model)
        return;
    // The last first row that still fills the page: 30 questions with 4 rows give 26. A sheet that
    // fits on one page gives 0 or less, so the press scrolls nothing and disables the button.
    const int last = m_model->NumDomXSkd_Sim - FourRowSummary::Righe;
    if (ScrollTop < last) {
        ++ScrollTop;
        CaricaRiepilogo4(ScrollTop);
    }
    BtDown->setEnabled(ScrollTop < last);
    BtUp->setEnabled(true);
}

void SingleStatementExamWindow::BtUpClick() {
    if (!m_model)
        return;
    if (ScrollTop > 0) {
        --ScrollTop;
        CaricaRiepilogo4(ScrollTop);
    }
    BtUp->setEnabled(ScrollTop > 0);
    BtDown->setEnabled(true);
}

// Calls the handlers directly, which works even while a button is disabled; their own range checks
// stop the scrolling at both ends.
void SingleStatementExamWindow::scorriRiepilogo(bool giu) {
    giu ? BtDownClick() : BtUpClick();
}

void SingleStatementExamWindow::HotSpotFigClick(int riga) {
    BtModificaClick();
    // Questions count from 1 and ScrollTop from 0, so `riga` must count from 1: row 2 with
    // ScrollTop 5 opens question 7.
    NavigaDomSim(riga + ScrollTop);
}
