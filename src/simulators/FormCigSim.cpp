#include "simulators/FormCigSim.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/StudentSession.h"
#include "engine/CigSheet.h"
#include "simulators/CigSummary.h"
#include "simulators/FNewSim.h"
#include "simulators/NavigatorWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

namespace {

// The runs of a text in their colours, as the rich edit shows them.
QString html(const QList<TTextRun>& runs) {
    QString text;
    for (const TTextRun& run : runs)
        text += QStringLiteral("<span style=\"color:%1;white-space:pre-wrap\">%2</span>")
                    .arg(run.color.name(), run.text.toHtmlEscaped());
    return text;
}

} // namespace

TFormCigSim::TFormCigSim() : RegisteredForm() {
    setObjectName(QStringLiteral("FormCigSim"));
    m_classeLog = QStringLiteral("TFormCigSim");
    m_parolaLog = QStringLiteral("CIG");
    m_classeFigura = QStringLiteral("TFNewSim");
    creaComponenti();
    creaTimer([this](const QString& testo) {
        LbAutoReplyNum->setText(testo);
        LbAutoReplyNum->adjustSize();
        LbAutoReplyNum->setVisible(!testo.isEmpty());
    });
    publishForm();
}

TFormCigSim::~TFormCigSim() = default;

void TFormCigSim::collega(const TServiziEsame& servizi, THooksSchedaEsame hooks) {
    m_servizi = std::make_unique<TServiziEsame>(servizi);
    m_model.reset();
    m_hooks = std::move(hooks);
}

bool TFormCigSim::inCorso() const {
    // A sheet refused is ended before it starts.
    return m_model && !m_model->schedaTerminata() && !m_model->TempoScaduto;
}

bool TFormCigSim::drawSheet() {
    if (!m_servizi) {
        WriteLog(QString(), 2, m_classeLog + QStringLiteral(".StartNuovaSchedaSim() > Servizi d'esame non collegati"));
        return false;
    }
    // The kind's settings: a new student may take the other kind in the next showing.
    const TConfigScheda config = cig::ConfigScheda(studentSession().ModoQuiz);
    if (!m_model || m_model->config().schema != config.schema) {
        const int sheets = m_model ? m_model->SkdfFromShowAut : 0;
        m_model = std::make_unique<SchedaEsameModel>(*m_servizi, config);
        m_model->SkdfFromShowAut = sheets;
    }
    return m_model->AvviaSchedaEsame();
}

void TFormCigSim::startSheet() {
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
    setFocus();
    // The three tabs of the A/B window over the thirty positions.
    SpNavigator->impostaSchede(TFNewSim::Variante().schede(cig::NumAffermazioni), cig::NumAffermazioni);
    NavigaDomSim(1);
    LbTimeCig->setText(m_model->testoCountdown());
    TimerCig->start();
}

// A moped statement's audio is the whole question's: moving between its statements goes on.
bool TFormCigSim::audioSuPiuPosizioni() const {
    return studentSession().ModoQuiz == mqCig;
}

// The text as stored, its figure reference included; the translation goes without it.
void TFormCigSim::mostraTesto(const TDomandaMostrata& shown) {
    MemoDom->setHtml(html(cig::TestoDomanda(shown.testoMaster, studentSession().ModoQuiz)));
    MemoLingua->setText(shown.traduzione);
    DisplayFigSim(shown.figura);
}

// The auto-fill hands the sheet in from the page.
void TFormCigSim::consegnaAutomatica() {
    if (riepilogoAperto())
        BtModificaClick();
    FineSchedaSim(false);
}
