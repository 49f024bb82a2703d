#include "simulators/FormCigSim.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "engine/CigSheet.h"
#include "engine/ExamAutoFill.h"
#include "engine/ExamResultDialog.h"
#include "engine/SheetComposer.h"
#include "quiz/SchedaEsameLook.h"
#include "settings/Opzioni.h"
#include "shell/FormLogin.h"
#include "simulators/CigSummary.h"
#include "simulators/FNewSim.h"
#include "simulators/NavigatorWidget.h"
#include "simulators/SimulatorLook.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

TFormCigSim* FormCigSim = nullptr;

namespace {

const QString Classe = QStringLiteral("TFormCigSim");

// The runs of a text in their colours, as the rich edit shows them.
QString html(const QList<TTextRun>& runs) {
    QString text;
    for (const TTextRun& run : runs)
        text += QStringLiteral("<span style=\"color:%1;white-space:pre-wrap\">%2</span>")
                    .arg(run.color.name(), run.text.toHtmlEscaped());
    return text;
}

} // namespace

TFormCigSim::TFormCigSim() : TGlobalForm(FormCigSim) {
    setObjectName(QStringLiteral("FormCigSim"));
    setWindowTitle(QStringLiteral("Simulazione esame"));
    setFocusPolicy(Qt::StrongFocus);
    setWindowOpacity(0); // invisible until faded in
    creaComponenti();

    TimerCig = new QTimer(this);
    TimerCig->setInterval(1000);
    connect(TimerCig, &QTimer::timeout, this, &TFormCigSim::TimerCigTimer);
    TmFade = new QTimer(this);
    TmFade->setInterval(10);
    connect(TmFade, &QTimer::timeout, this, &TFormCigSim::TmFadeTimer);
    m_autoFill = std::make_unique<ExamAutoFill>(
        this, [this] { passoAutomatico(); },
        [this](const QString& testo) {
            LbAutoReplyNum->setText(testo);
            LbAutoReplyNum->adjustSize();
            LbAutoReplyNum->setVisible(!testo.isEmpty());
        });
    publishGlobal();
}

TFormCigSim::~TFormCigSim() = default;

void TFormCigSim::collega(const TServiziEsame& servizi, THooksSchedaEsame hooks) {
    m_servizi = std::make_unique<TServiziEsame>(servizi);
    m_model.reset();
    m_hooks = std::move(hooks);
}

bool TFormCigSim::inCorso() const {
    return m_model && m_composta && !m_model->schedaTerminata() && !m_model->TempoScaduto;
}

void TFormCigSim::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_sfondo);
    TGlobalForm::paintEvent(event);
}

void TFormCigSim::showEvent(QShowEvent* event) {
    TGlobalForm::showEvent(event);
    if (event->spontaneous())
        return;
    WriteLog(QString(), 5, Classe + QStringLiteral(".FormShow() > Show form simulazione esame CIG"));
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

void TFormCigSim::TmFadeTimer() {
    simlook::passoDissolvenza(this, TmFade, m_passoFade);
}

// Only the login's status line is cleared: this window leaves the question volume alone.
void TFormCigSim::changeEvent(QEvent* event) {
    TGlobalForm::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && FormLogin)
        FormLogin->WiewOperation(QString(), 0, 0);
}

void TFormCigSim::StartNuovaSchedaSim() {
    if (!m_servizi) {
        // Nothing to show: the modal window must not stay open waiting for a sheet.
        WriteLog(QString(), 2, Classe + QStringLiteral(".StartNuovaSchedaSim() > Servizi d'esame non collegati"));
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    // The kind's settings: a new student may take the other kind in the next showing.
    const TConfigScheda config = cig::ConfigScheda(ModoQuiz);
    if (!m_model || m_model->config().schema != config.schema) {
        const int sheets = m_model ? m_model->SkdfFromShowAut : 0;
        m_model = std::make_unique<SchedaEsameModel>(*m_servizi, config);
        m_model->SkdfFromShowAut = sheets;
    }
    TimerCig->stop();
    SpRiepilogo_CG->hide();
    SpRiepilogo_AM->hide();
    SpBtRiepilogo->hide();
    ScrollScheda_CG->vaiPagina(0);
    BtUp_CG->setEnabled(false);
    BtDown_CG->setEnabled(true);
    ScrollTop = 0;
    BtUp_AM->setEnabled(false);
    BtDown_AM->setEnabled(true);
    m_model->AvviaSchedaEsame();
    m_composta = m_servizi->composer.SchedaCompleta();
    if (!m_composta) {
        // The student has been told why; an empty sheet is neither timed, answered nor stored.
        m_autoFill->ferma();
        QTimer::singleShot(0, this, [this] {
            close();
            if (m_hooks.clearInterfaccia)
                m_hooks.clearInterfaccia();
        });
        return;
    }
    setFocus();
    // The three tabs of the A/B window over the thirty positions.
    SpNavigator->impostaSchede(TFNewSim::Variante().schede(cig::NumAffermazioni), cig::NumAffermazioni);
    NavigaDomSim(1);
    LbTimeCig->setText(m_model->testoCountdown());
    TimerCig->start();
}

void TFormCigSim::NavigaDomSim(int Index) {
    // A moped statement's audio is the whole question's: moving between its statements goes on.
    if (ModoQuiz != mqCig)
        fermaAudio();
    const int q = m_model->VisualizzaDomandaEsame(Index);
    const int n = m_model->NumDomXSkd_Sim;
    for (QWidget* w :
         {static_cast<QWidget*>(BtIndietro), static_cast<QWidget*>(Label_dp1), static_cast<QWidget*>(Label_dp2)})
        w->setVisible(q > 1);
    for (QWidget* w :
         {static_cast<QWidget*>(BtAvanti), static_cast<QWidget*>(Label_ds1), static_cast<QWidget*>(Label_ds2)})
        w->setVisible(q < n);
    Lb_NumDomSim->setText(QString::number(q));
    schedaesame::mostraSvolta(BtVero, BtFalso, m_model->svolta(q));
    SpNavigator->mostra(q, [this](int d) { return m_model->risposta(d); });

    const TDomandaMostrata shown = m_model->LetturaDomandaDaDb();
    Lb_NumDomSim->setStyleSheet(QStringLiteral("font:bold 18pt \"Arial\";color:%1;background:transparent;")
                                    .arg(schedaesame::coloreNumero(shown, QStringLiteral("#6a8068"))));
    if (shown.inMaster)
        MostraTestoDomanda(shown);
    if (Opzioni.Param_EBase.GetParameter(QStringLiteral("PAutoAudioPlaySimEs")) == QLatin1String("Abilitata") &&
        (m_model->ContaSimEsame() < n - 1 || !m_model->risposta(q)))
        BtAudioClick();
}

// The text as stored, its figure reference included; the translation goes without it.
void TFormCigSim::MostraTestoDomanda(const TDomandaMostrata& shown) {
    MemoDom->setHtml(html(cig::TestoDomanda(shown.testoMaster, ModoQuiz)));
    MemoLingua->setText(shown.traduzione);
    DisplayFigSim(shown.figura);
}

void TFormCigSim::DisplayFigSim(const QString& Figura) {
    const QImage image = schedaesame::figuraEsame(Figura, JPGfigura->size(), QStringLiteral("TFNewSim"));
    JPGfigura->setVisible(!image.isNull());
    if (image.isNull())
        JPGfigura->clear();
    else
        JPGfigura->setPixmap(QPixmap::fromImage(image));
}

// Records what the two answer buttons show for the statement on screen.
void TFormCigSim::BtVeroFalsoClick(bool automatica) {
    if (!inCorso())
        return;
    const QString svolta = BtVero->isChecked()    ? QStringLiteral("V")
                           : BtFalso->isChecked() ? QStringLiteral("F")
                                                  : QString();
    schedaesame::mostraSvolta(BtVero, BtFalso, svolta);
    // A mismatch leaves everything as it is on screen; the answer stays in the sheet only.
    if (m_model->BtVeroFalsoClick(svolta, automatica) == TEsitoRisposta::Incongruente)
        return;
    NavigaDomSim(m_model->IndiceDomSim);
}

void TFormCigSim::premi(QPushButton* button) {
    button->setChecked(true);
    (button == BtVero ? BtFalso : BtVero)->setChecked(false);
    button->repaint();
}

void TFormCigSim::TimerCigTimer() {
    if (!m_model)
        return;
    const bool eraScaduto = m_model->TempoScaduto;
    const QString text = m_model->tick();
    if (!eraScaduto)
        LbTimeCig->setText(text);
    if (eraScaduto || !m_model->TempoScaduto)
        return;
    TimerCig->stop();
    if (riepilogoAperto())
        BtModificaClick();
    FineSchedaSim(true);
}

void TFormCigSim::FineSchedaSim(bool Scaduto) {
    if (m_model->schedaTerminata())
        return;
    const TEsitoScheda esito = m_model->TerminaSchedaEsame(Scaduto);
    TimerCig->stop();
    if (m_autoFill->proseguiDopo(*m_model, esito)) {
        StartNuovaSchedaSim();
        m_autoFill->avvia(m_model.get());
        return;
    }
    // ComputaErroriCig: the dialog of every exam window, centred on the screen.
    ::ComputaErrori(esito.errori, esito.esito,
                    schedaesame::azioniEsito(this, nullptr, m_model.get(), m_hooks, [this] { StartNuovaSchedaSim(); }));
}

void TFormCigSim::closeEvent(QCloseEvent* event) {
    TimerCig->stop();
    m_autoFill->ferma();
    TmFade->stop();
    fermaAudio();
    // The close rule of every exam window: with the internal menu on, the login panels come back
    // and nothing greys the forms behind.
    schedaesame::dopoChiusura(m_hooks.correzioneVisibile && m_hooks.correzioneVisibile());
    setWindowOpacity(0);
    WriteLog(QString(), 5, Classe + QStringLiteral(".FormShow() > Close form simulazione esame CIG"));
    TGlobalForm::closeEvent(event);
}
