#include "simulators/FormSimCap.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "engine/ExamAutoFill.h"
#include "engine/ExamResultDialog.h"
#include "quiz/SchedaEsameLook.h"
#include "settings/Opzioni.h"
#include "shell/FormLogin.h"
#include "simulators/NavigatorWidget.h"
#include "simulators/PagedSummary.h"
#include "simulators/SimulatorLook.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

TFormSimCap* FormSimCap = nullptr;

namespace {

constexpr int UltimaPagina = 3; // four pages of five questions
constexpr int AffIntervalloClick = 300;

QString opzioneBase(const char* name) {
    return Opzioni.Param_EBase.GetParameter(QLatin1String(name));
}

} // namespace

TFormSimCap::TFormSimCap() : TGlobalForm(FormSimCap) {
    setObjectName(QStringLiteral("FormSimCap"));
    setWindowTitle(QStringLiteral("Simulazione esame"));
    setFocusPolicy(Qt::StrongFocus);
    setWindowOpacity(0); // invisible until faded in
    creaComponenti();

    TimerCap = new QTimer(this);
    TimerCap->setInterval(1000);
    connect(TimerCap, &QTimer::timeout, this, &TFormSimCap::TimerCapTimer);
    TimerAff = new QTimer(this);
    TimerAff->setSingleShot(true);
    TimerAff->setInterval(AffIntervalloClick);
    connect(TimerAff, &QTimer::timeout, this, &TFormSimCap::TimerAffTimer);
    TmFade = new QTimer(this);
    TmFade->setInterval(10);
    connect(TmFade, &QTimer::timeout, this, &TFormSimCap::TmFadeTimer);
    m_autoFill = std::make_unique<ExamAutoFill>(
        this, [this] { passoAutomatico(); },
        [this](const QString& testo) {
            // The window counts questions as it goes; the sheets filled show in its own line.
            LbAutoReplyNum->setText(QStringLiteral("Autocompilazione schede: ON"));
            LbAutoReplyNum->adjustSize();
            LbAutoReplyNum->setVisible(!testo.isEmpty());
        });
    publishGlobal();
}

TFormSimCap::~TFormSimCap() = default;

void TFormSimCap::collega(const TServiziEsame& servizi, THooksSchedaEsame hooks) {
    m_model = std::make_unique<SchedaCapModel>(servizi);
    m_hooks = std::move(hooks);
}

void TFormSimCap::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_sfondo);
    QWidget::paintEvent(event);
}

void TFormSimCap::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // CAP-B is Italian only: the window and its dialog speak Italian while it shows.
    if (!m_linguaPrima)
        m_linguaPrima = IdLingua;
    IdLingua = 0;
    TimerAff->setInterval(AffIntervalloClick);
    TimerAff->stop();
    SchedeEsameCapSvolte = 0;
    WriteLog(QString(), 5, QStringLiteral("TFormSimCap.FormShow() > Show form simulazione esame CAP"));
    m_autoFill->ferma();
    EdNomeAll->setText(m_hooks.nomeAllievo
                           ? m_hooks.nomeAllievo()
                           : InfoCustomAllievo.Cogn_Allievo + QLatin1Char(' ') + InfoCustomAllievo.Nome_Allievo);
    SkdfFromShowCap = 0;
    ImpostaNavigatore();
    ImpostaLayout(vtScreenMode);
    // The sheet starts while the window fades in.
    m_passoFade = simlook::avviaDissolvenza(this, TmFade, m_passoFade);
    StartNuovaSchedaSimCap();
}

void TFormSimCap::TmFadeTimer() {
    simlook::passoDissolvenza(this, TmFade, m_passoFade);
}

void TFormSimCap::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && FormLogin)
        FormLogin->WiewOperation(QString(), 0, 0);
}

void TFormSimCap::StartNuovaSchedaSimCap() {
    if (!m_model) {
        // Nothing to show: the modal window must not stay open waiting for a sheet.
        WriteLog(QString(), 2, QStringLiteral("TFormSimCap.StartNuovaSchedaSimCap() > Servizi d'esame non collegati"));
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    SpRiepilogo_KB->hide();
    ScrollScheda_KB->vaiPagina(0);
    BtUp_KB->setEnabled(false);
    BtDown_KB->setEnabled(true);
    SpBtRiepilogo->hide();
    TimerAff->stop();
    m_terzineAutomatiche = 0;
    if (!m_model->StartNuovaSchedaSimCap()) {
        // The student has been told why; an empty sheet is not left open to be taken.
        TimerCap->stop();
        WriteLog(
            QString(), 2,
            QStringLiteral("TFormSimCap.StartNuovaSchedaSimCap > Problema di avvio scheda CAP-B - ModalitàQuiz: ") +
                enumName(ModoQuiz) + QStringLiteral(" - Num. Quesiti: ") +
                QString::number(m_model->NumQuesitiXSchedaCap) + QStringLiteral(" - Num. Terzine: ") +
                QString::number(m_model->NumTerzineXSchedaCap) +
                QStringLiteral(" - Eccezione: la scheda non è stata composta"));
        m_autoFill->ferma();
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    setFocus();
    NavigaDomSim(1);
    LbTimeCap->setText(m_model->scheda().testoCountdown());
    TimerCap->start();
}

void TFormSimCap::NavigaDomSim(int Index) {
    if (!m_model)
        return;
    const int q = m_model->NavigaDomSim(Index);
    BtIndietro->setVisible(q > 1);
    Label_dp1->setVisible(q > 1);
    Label_dp2->setVisible(q > 1);
    BtAvanti->setVisible(q < SchedaCapModel::NumTerzine);
    Label_ds1->setVisible(q < SchedaCapModel::NumTerzine);
    Label_ds2->setVisible(q < SchedaCapModel::NumTerzine);
    Lb_NumDomSim->setText(QString::number(q));
    mostraScelte();
    SpNavigator->mostra(q, [this](int t) { return m_model->domandaCompleta(t); });

    const TDomandaCapMostrata shown = m_model->LetturaDomandaDaDb();
    // A statement the archive or the master lacks shows the number in red or purple.
    TDomandaMostrata trovata;
    trovata.inArchivio = shown.inArchivio;
    trovata.inMaster = shown.inMaster;
    Lb_NumDomSim->setStyleSheet(QStringLiteral("font:bold 18pt \"Arial\";color:%1;background:transparent;")
                                    .arg(schedaesame::coloreNumero(trovata, QStringLiteral("#6a8068"))));
    MemoDomanda->setText(shown.domanda.trimmed());
    for (int k = 0; k < SchedaCapModel::PerTerzina; ++k)
        MemoAffermazione[std::size_t(k)]->setText(shown.affermazioni[std::size_t(k)]);
}

// Each choice picture by the copy's answer: marked "V", another answer, or none.
void TFormSimCap::mostraScelte() {
    const int t = m_model->IndiceDomSimCap;
    for (int k = 1; k <= SchedaCapModel::PerTerzina; ++k) {
        const QString svolta = m_model->svolta(t, k);
        const int picture = svolta == QLatin1String("V") ? 0 : svolta.isEmpty() ? 2 : 1;
        QPushButton* button = BtVero[std::size_t(k - 1)];
        button->setIcon(m_scelta[std::size_t(picture)]);
        button->setProperty("scelta", picture == 0 ? "V" : picture == 1 ? "F" : "");
        button->repaint();
    }
}

void TFormSimCap::BtVeroFalsoClick(int k, bool automatica) {
    if (!m_model || m_model->scheda().schedaTerminata())
        return;
    const TEsitoRisposta esito = m_model->BtVeroFalsoClick(k, automatica);
    if (esito == TEsitoRisposta::Scartata)
        return;
    mostraScelte();
    if (esito == TEsitoRisposta::Incongruente)
        return;
    NavigaDomSim(m_model->IndiceDomSimCap);
    if (opzioneBase("PAutoAvanzaAllaRisposta") != QLatin1String("Abilitato"))
        return;
    // The choice stays on screen for the timer's interval before the next open question shows.
    if (automatica)
        NavigaDomSim(SchedaCapModel::PrimaNonCompleta);
    else if (m_model->TotaleSvolteCap < SchedaCapModel::NumTerzine)
        TimerAff->start();
}

void TFormSimCap::TimerAffTimer() {
    TimerAff->stop();
    if (m_model && !m_model->scheda().schedaTerminata() && !riepilogoAperto())
        NavigaDomSim(SchedaCapModel::PrimaNonCompleta);
}

void TFormSimCap::TimerCapTimer() {
    if (!m_model)
        return;
    SchedaEsameModel& scheda = m_model->scheda();
    const bool eraScaduto = scheda.TempoScaduto;
    const QString text = scheda.tick();
    if (!eraScaduto)
        LbTimeCap->setText(text);
    if (eraScaduto || !scheda.TempoScaduto)
        return;
    TimerCap->stop();
    if (riepilogoAperto())
        BtModificaClick();
    FineSchedaSim(true);
}

void TFormSimCap::FineSchedaSim(bool Scaduto) {
    if (!m_model || m_model->scheda().schedaTerminata())
        return;
    if (m_autoFill->attiva)
        ++SkdfFromShowCap;
    TimerAff->stop();
    SchedaEsameModel& scheda = m_model->scheda();
    const TEsitoScheda esito = scheda.TerminaSchedaEsame(Scaduto);
    SchedeEsameCapSvolte = esito.numScheda;
    TimerCap->stop();
    if (m_autoFill->proseguiDopo(scheda, esito)) {
        StartNuovaSchedaSimCap();
        m_terzineAutomatiche = 0;
        m_autoFill->avvia(&scheda);
        return;
    }
    // ComputaErroriCap: the dialog of every exam window; "Nuova" asks for CAP-B's own count.
    ::ComputaErrori(esito.errori, esito.esito,
                    schedaesame::azioniEsito(this, nullptr, &scheda, m_hooks, [this] { StartNuovaSchedaSimCap(); }));
}

bool TFormSimCap::riepilogoAperto() const {
    return SpRiepilogo_KB->isVisible();
}

// The summary shows and the window goes on: "CHIUDI ESAME", Enter or the time-out ends the sheet,
// "RITORNA alle DOMANDE", Esc or a question of the list lead back to the questions.
void TFormSimCap::Bt_FineSkClick() {
    if (!m_model || m_model->scheda().schedaTerminata())
        return;
    if (m_hooks.fermaAudio)
        m_hooks.fermaAudio();
    CaricaRiepilogo_CAPB();
    m_pagina = 0;
    ScrollScheda_KB->vaiPagina(0);
    BtUp_KB->setEnabled(false);
    BtDown_KB->setEnabled(true);
    BtConferma->setEnabled(m_model->terminaAbilitato());
    SpRiepilogo_KB->show();
    SpRiepilogo_KB->raise();
    SpBtRiepilogo->show();
    SpBtRiepilogo->raise();
}

void TFormSimCap::BtModificaClick() {
    SpRiepilogo_KB->hide();
    SpBtRiepilogo->hide();
}

// Enter confirms even while "CHIUDI ESAME" is disabled: the closing rule is applied here again.
void TFormSimCap::BtConfermaClick() {
    if (!m_model || !m_model->terminaAbilitato())
        return;
    FineSchedaSim(false);
}

void TFormSimCap::BtDown_KBClick() {
    m_pagina = qMin(UltimaPagina, m_pagina + 1);
    ScrollScheda_KB->vaiPagina(m_pagina);
    BtDown_KB->setEnabled(m_pagina < UltimaPagina);
    BtUp_KB->setEnabled(true);
}

void TFormSimCap::BtUp_KBClick() {
    m_pagina = qMax(0, m_pagina - 1);
    ScrollScheda_KB->vaiPagina(m_pagina);
    BtUp_KB->setEnabled(m_pagina > 0);
    BtDown_KB->setEnabled(true);
}

void TFormSimCap::CompRiepClick(const QString& nome) {
    const int domanda = SchedaCapModel::DomandaDaNomeRiepilogo(nome);
    if (domanda < 1)
        return;
    BtModificaClick();
    NavigaDomSim(domanda);
}

void TFormSimCap::closeEvent(QCloseEvent* event) {
    TimerCap->stop();
    TimerAff->stop();
    m_autoFill->ferma();
    TmFade->stop();
    if (m_hooks.fermaAudio)
        m_hooks.fermaAudio();
    // The rest of the program speaks the student's language again.
    if (m_linguaPrima) {
        IdLingua = *m_linguaPrima;
        m_linguaPrima.reset();
    }
    schedaesame::dopoChiusura(m_hooks.correzioneVisibile && m_hooks.correzioneVisibile());
    setWindowOpacity(0);
    WriteLog(QString(), 5, QStringLiteral("TFormSimCap.FormShow() > Close form simulazione esame CAP"));
    QWidget::closeEvent(event);
}
