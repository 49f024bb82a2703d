#include "simulators/SingleStatementExamWindow.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "engine/ExamAutoFill.h"
#include "engine/ExamResultDialog.h"
#include "engine/QuizSession.h"
#include "quiz/SchedaEsameLook.h"
#include "settings/Opzioni.h"
#include "shell/FormLogin.h"
#include "simulators/FourRowSummary.h"
#include "simulators/SimulatorArtwork.h"
#include "simulators/SimulatorLook.h"
#include "widgets/MessageDialog.h"
#include "widgets/PanelReflection.h"
#include "widgets/SmoothPanel.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {

QString opzioneBase(const char* name) {
    return Opzioni.Param_EBase.GetParameter(QLatin1String(name));
}

} // namespace

SingleStatementExamWindow::SingleStatementExamWindow(TVarianteEsame variante)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_variante(std::move(variante)) {
    setObjectName(m_variante.nomeOggetto);
    setWindowTitle(QStringLiteral("Simulazione esame"));
    setFocusPolicy(Qt::StrongFocus);
    setWindowOpacity(0); // invisible until faded in
    creaComponenti();

    TimerSim = new QTimer(this);
    TimerSim->setInterval(1000);
    connect(TimerSim, &QTimer::timeout, this, &SingleStatementExamWindow::TimerSimTimer);
    TmFade = new QTimer(this);
    TmFade->setInterval(10);
    connect(TmFade, &QTimer::timeout, this, &SingleStatementExamWindow::TmFadeTimer);
    m_autoFill = std::make_unique<ExamAutoFill>(
        this, [this] { passoAutomatico(); },
        [this](const QString& testo) {
            LbAutoReplyNum->setText(testo);
            LbAutoReplyNum->setVisible(!testo.isEmpty());
        });
}

SingleStatementExamWindow::~SingleStatementExamWindow() = default;

void SingleStatementExamWindow::collega(const TServiziEsame& servizi, THooksSchedaEsame hooks) {
    m_model = std::make_unique<SchedaEsameModel>(servizi, m_variante.scheda);
    m_hooks = std::move(hooks);
}

int SingleStatementExamWindow::StoreSchedaEsame(TReadWrite Mode, int TotErroriSk) {
    return m_model ? m_model->StoreSchedaEsame(Mode, TotErroriSk) : -1;
}

void SingleStatementExamWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_sfondo);
    QWidget::paintEvent(event);
}

void SingleStatementExamWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    WriteLog(QString(), 5,
             m_variante.classe + QStringLiteral(".FormShow() > Show form simulazione esame ") + m_variante.parolaLog);
    m_autoFill->ferma();
    EdNomeAll->setText(m_hooks.nomeAllievo
                           ? m_hooks.nomeAllievo()
                           : InfoCustomAllievo.Cogn_Allievo + QLatin1Char(' ') + InfoCustomAllievo.Nome_Allievo);
    if (m_model)
        m_model->SkdfFromShowAut = 0;
    ImpostaLayout(vtScreenMode);
    // The sheet starts while the window fades in.
    m_passoFade = simlook::avviaDissolvenza(this, TmFade, m_passoFade);
    StartNuovaSchedaSim();
}

void SingleStatementExamWindow::TmFadeTimer() {
    simlook::passoDissolvenza(this, TmFade, m_passoFade);
}

void SingleStatementExamWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    if (FormLogin)
        FormLogin->WiewOperation(QString(), 0, 0);
    if (m_hooks.impostaVolume)
        m_hooks.impostaVolume(InfoCustomAllievo.VolumeAuQuiz);
}

void SingleStatementExamWindow::StartNuovaSchedaSim() {
    if (!m_model) {
        // Nothing to show: the modal window must not stay open waiting for a sheet.
        WriteLog(QString(), 2,
                 m_variante.scheda.prefissi.conteggio +
                     QStringLiteral(".StartNuovaSchedaSim() > Servizi d'esame non collegati"));
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    SpRiepilogo->hide();
    SpBtRiepilogo->hide();
    ScrollTop = 0;
    BtUp->setEnabled(false);
    BtDown->setEnabled(true);
    // The draw lets events through while it composes: nothing takes input until the sheet is whole.
    m_inComposizione = true;
    setEnabled(false);
    m_model->AvviaSchedaEsame();
    setEnabled(true);
    m_inComposizione = false;
    setFocus();
    const int n = m_model->NumDomXSkd_Sim;
    SpNavigator->impostaSchede(m_variante.schede ? m_variante.schede(n) : QList<TNavigatorTab>(), n);
    const QString sfondo = m_variante.sfondoNavigatore ? m_variante.sfondoNavigatore(n) : QString();
    SpNavigator->impostaSfondo(sfondo.isEmpty() ? QPixmap() : SimulatorPicture(sfondo, SpNavigator->size()));
    NavigaDomSim(1);
    LbTimeSim->setText(m_model->testoCountdown());
    TimerSim->start();
}

void SingleStatementExamWindow::NavigaDomSim(int Index) {
    fermaAudio();
    const int q = m_model->VisualizzaDomandaEsame(Index);
    const int n = m_model->NumDomXSkd_Sim;
    BtIndietro->setVisible(q > 1);
    Label_dp1->setVisible(q > 1);
    Label_dp2->setVisible(q > 1);
    BtAvanti->setVisible(q < n);
    Label_ds1->setVisible(q < n);
    Label_ds2->setVisible(q < n);
    Lb_NumDomSim->setText(QString::number(q));
    schedaesame::mostraSvolta(BtVero, BtFalso, m_model->svolta(q));
    SpNavigator->mostra(q, [this](int d) { return m_model->risposta(d); });

    const TDomandaMostrata shown = m_model->LetturaDomandaDaDb();
    const QString colour = schedaesame::coloreNumero(shown, QStringLiteral("#6a8068"));
    Lb_NumDomSim->setStyleSheet(
        QStringLiteral("font:bold 18pt \"Arial\";color:%1;background:transparent;").arg(colour));
    if (shown.inMaster) {
        MemoDom->setText(shown.testoItaliano);
        MemoLingua->setText(shown.traduzione);
        DisplayFigSim(shown.figura);
    }
    if (opzioneBase("PAutoAudioPlaySimEs") == QLatin1String("Abilitata") &&
        (m_model->ContaSimEsame() < n - 1 || !m_model->risposta(q)))
        BtAudioClick();
}

void SingleStatementExamWindow::DisplayFigSim(const QString& Figura) {
    const QImage image = schedaesame::figuraEsame(Figura, JPGfigura->size(), m_variante.classe);
    JPGfigura->setVisible(!image.isNull());
    if (image.isNull())
        JPGfigura->clear();
    else
        JPGfigura->setPixmap(QPixmap::fromImage(image));
}

// Records what the two answer buttons show for the question on screen.
void SingleStatementExamWindow::BtVeroFalsoClick(bool automatica) {
    if (!m_model || m_inComposizione || m_model->schedaTerminata())
        return;
    const QString svolta = BtVero->isChecked()    ? QStringLiteral("V")
                           : BtFalso->isChecked() ? QStringLiteral("F")
                                                  : QString();
    if (svolta != QLatin1String("F"))
        BtFalso->setChecked(false);
    if (svolta != QLatin1String("V"))
        BtVero->setChecked(false);
    // A mismatch leaves everything as it is on screen; the answer stays in the sheet only.
    if (m_model->BtVeroFalsoClick(svolta, automatica) == TEsitoRisposta::Incongruente)
        return;
    NavigaDomSim(m_model->IndiceDomSim);
}

void SingleStatementExamWindow::premi(QPushButton* button) {
    button->setChecked(true);
    (button == BtVero ? BtFalso : BtVero)->setChecked(false);
    button->repaint();
}

void SingleStatementExamWindow::TimerSimTimer() {
    if (!m_model)
        return;
    const bool eraScaduto = m_model->TempoScaduto;
    const QString text = m_model->tick();
    if (!eraScaduto)
        LbTimeSim->setText(text);
    if (eraScaduto || !m_model->TempoScaduto)
        return;
    TimerSim->stop();
    if (riepilogoAperto())
        BtModificaClick();
    FineSchedaSim(true);
}

void SingleStatementExamWindow::FineSchedaSim(bool Scaduto) {
    if (m_model->schedaTerminata())
        return;
    const TEsitoScheda esito = m_model->TerminaSchedaEsame(Scaduto);
    TimerSim->stop();
    if (m_autoFill->proseguiDopo(*m_model, esito)) {
        StartNuovaSchedaSim();
        m_autoFill->avvia(m_model.get());
        return;
    }
    // The dialog centres on the screen: this frameless window may stand anywhere.
    ::ComputaErrori(esito.errori, esito.esito,
                    schedaesame::azioniEsito(this, nullptr, m_model.get(), m_hooks, [this] { StartNuovaSchedaSim(); }));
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
    CaricaRiepilogo4(0);
    BtConferma->setEnabled(m_model->terminaAbilitato());
    SpRiepilogo->show();
    SpRiepilogo->raise();
    SpBtRiepilogo->show();
    SpBtRiepilogo->raise();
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
    const QList<TRigaRiepilogo> rows = m_model->CaricaRiepilogo();
    QList<TRigaQuattro> righe;
    for (int r = 0; r < FourRowSummary::Righe && primaRiga + r < rows.size(); ++r) {
        const TRigaRiepilogo& row = rows[primaRiga + r];
        righe.append({row.numero, row.testoItaliano, simlook::figuraSegnale(row.figura), row.svolta});
    }
    ScrollScheda_4->carica(righe);
}

void SingleStatementExamWindow::BtDownClick() {
    if (!m_model)
        return;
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

void SingleStatementExamWindow::HotSpotFigClick(int riga) {
    BtModificaClick();
    NavigaDomSim(riga + ScrollTop);
}

void SingleStatementExamWindow::closeEvent(QCloseEvent* event) {
    TimerSim->stop();
    m_autoFill->ferma();
    TmFade->stop();
    fermaAudio();
    schedaesame::dopoChiusura(m_hooks.correzioneVisibile && m_hooks.correzioneVisibile());
    setWindowOpacity(0);
    WriteLog(QString(), 5,
             m_variante.classe + QStringLiteral(".FormShow() > Close form simulazione esame ") + m_variante.parolaLog);
    QWidget::closeEvent(event);
}
