#include "simulators/FormSimCap.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/StudentSession.h"
#include "engine/ExamAutoFill.h"
#include "settings/Opzioni.h"
#include "simulators/NavigatorWidget.h"
#include "simulators/PagedSummary.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int UltimaPagina = 3; // four pages of five questions
constexpr int AffIntervalloClick = 300;

QString opzioneBase(const char* name) {
    return Opzioni.Param_EBase.GetParameter(QLatin1String(name));
}

} // namespace

TFormSimCap::TFormSimCap() : RegisteredForm() {
    setObjectName(QStringLiteral("FormSimCap"));
    m_classeLog = QStringLiteral("TFormSimCap");
    m_parolaLog = QStringLiteral("CAP");
    creaComponenti();
    creaTimer([this](const QString& testo) {
        // The window counts questions as it goes; the sheets filled show in its own line.
        LbAutoReplyNum->setText(QStringLiteral("Autocompilazione schede: ON"));
        LbAutoReplyNum->adjustSize();
        LbAutoReplyNum->setVisible(!testo.isEmpty());
    });
    TimerAff = new QTimer(this);
    TimerAff->setSingleShot(true);
    TimerAff->setInterval(AffIntervalloClick);
    connect(TimerAff, &QTimer::timeout, this, &TFormSimCap::TimerAffTimer);
    publishForm();
}

TFormSimCap::~TFormSimCap() = default;

void TFormSimCap::collega(const TServiziEsame& servizi, THooksSchedaEsame hooks) {
    m_model = std::make_unique<SchedaCapModel>(servizi);
    m_hooks = std::move(hooks);
}

SchedaEsameModel* TFormSimCap::schedaEsame() {
    return m_model ? &m_model->scheda() : nullptr;
}

int TFormSimCap::indiceDomanda() const {
    return m_model->IndiceDomSimCap;
}

// CAP-B is Italian only: the window and its dialog speak Italian while it shows.
void TFormSimCap::primaDiMostrare() {
    if (!m_linguaPrima)
        m_linguaPrima = studentSession().IdLingua;
    studentSession().IdLingua = 0;
    TimerAff->setInterval(AffIntervalloClick);
    TimerAff->stop();
    SchedeEsameCapSvolte = 0;
}

void TFormSimCap::primaDelLayout() {
    SkdfFromShowCap = 0;
    ImpostaNavigatore();
}

// The rest of the program speaks the student's language again.
void TFormSimCap::allaChiusura() {
    TimerAff->stop();
    if (m_linguaPrima) {
        studentSession().IdLingua = *m_linguaPrima;
        m_linguaPrima.reset();
    }
}

void TFormSimCap::primaDellaFine() {
    if (m_autoFill->attiva)
        ++SkdfFromShowCap;
    TimerAff->stop();
}

// The counter the sheet was stored under.
void TFormSimCap::dopoLaFine(const TEsitoScheda& esito) {
    SchedeEsameCapSvolte = esito.numScheda;
}

bool TFormSimCap::drawSheet() {
    if (!m_model) {
        WriteLog(QString(), 2, QStringLiteral("TFormSimCap.StartNuovaSchedaSimCap() > Servizi d'esame non collegati"));
        return false;
    }
    TimerAff->stop();
    m_terzineAutomatiche = 0;
    if (m_model->StartNuovaSchedaSimCap())
        return true;
    WriteLog(QString(), 2,
             QStringLiteral("TFormSimCap.StartNuovaSchedaSimCap > Problema di avvio scheda CAP-B - ModalitàQuiz: ") +
                 enumName(studentSession().ModoQuiz) + QStringLiteral(" - Num. Quesiti: ") +
                 QString::number(m_model->NumQuesitiXSchedaCap) + QStringLiteral(" - Num. Terzine: ") +
                 QString::number(m_model->NumTerzineXSchedaCap) +
                 QStringLiteral(" - Eccezione: la scheda non è stata composta"));
    return false;
}

void TFormSimCap::startSheet() {
    SpRiepilogo_KB->hide();
    ScrollScheda_KB->vaiPagina(0);
    BtUp_KB->setEnabled(false);
    BtDown_KB->setEnabled(true);
    SpBtRiepilogo->hide();
    setFocus();
    NavigaDomSim(1);
    LbTimeCap->setText(m_model->scheda().testoCountdown());
    TimerCap->start();
}

void TFormSimCap::NavigaDomSim(int Index) {
    if (!m_model)
        return;
    const int q = m_model->NavigaDomSim(Index);
    mostraNumero(q, SchedaCapModel::NumTerzine);
    mostraScelte();
    SpNavigator->mostra(q, [this](int t) { return m_model->domandaCompleta(t); });

    const TDomandaCapMostrata shown = m_model->LetturaDomandaDaDb();
    // A statement the archive or the master lacks shows the number in red or purple.
    TDomandaMostrata trovata;
    trovata.inArchivio = shown.inArchivio;
    trovata.inMaster = shown.inMaster;
    coloraNumero(trovata);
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

bool TFormSimCap::riepilogoAperto() const {
    return SpRiepilogo_KB->isVisible();
}

// The summary shows and the window goes on: "CHIUDI ESAME", Enter or the time-out ends the sheet,
// "RITORNA alle DOMANDE", Esc or a question of the list lead back to the questions.
void TFormSimCap::Bt_FineSkClick() {
    if (!m_model || m_model->scheda().schedaTerminata())
        return;
    fermaAudio();
    CaricaRiepilogo_CAPB();
    m_pagina = 0;
    ScrollScheda_KB->vaiPagina(0);
    BtUp_KB->setEnabled(false);
    BtDown_KB->setEnabled(true);
    mostraRiepilogo(SpRiepilogo_KB, m_model->terminaAbilitato());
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
