#include "simulators/FormCigSim.h"

#include "core/Globals.h"
#include "core/TextTable.h"
#include "shell/FormLogin.h"
#include "simulators/CigSummary.h"
#include "simulators/FourRowSummary.h"
#include "simulators/NavigatorWidget.h"
#include "simulators/SimulatorArtwork.h"
#include "simulators/SimulatorLook.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

// The building and laying out of the AM and moped exam window.

using simlook::bottoneFigura;
using simlook::etichetta;
using simlook::TestoVerde;

namespace {

constexpr int AltezzaFinestra = 768;
constexpr int AltezzaRiepilogo = 545;

} // namespace

void TFormCigSim::creaComponenti() {
    const simlook::TIntestazione intestazione =
        simlook::creaIntestazione(this, QStringLiteral("LbTimeCig"), QStringLiteral("00:00"));
    Label_cn = intestazione.didascaliaNome;
    EdNomeAll = intestazione.nome;
    LbAutoReplyNum = intestazione.risposteAutomatiche;
    LbTmpDisp = intestazione.didascaliaTempo;
    LbTimeCig = intestazione.tempo;
    LbTimeCig->installEventFilter(this);

    SpNavigator = new NavigatorWidget(this);
    connect(SpNavigator, &NavigatorWidget::gruppoScelto, this, [this](int first) { NavigaDomSim(first); });
    connect(SpNavigator, &NavigatorWidget::posizioneScelta, this, [this](int q) { NavigaDomSim(q); });

    JPGfigura = new QLabel(this);
    JPGfigura->setObjectName(QStringLiteral("JPGfigura"));
    JPGfigura->setAlignment(Qt::AlignCenter);
    JfLabel_nd = etichetta(this, QStringLiteral("JfLabel_nd"), TestoVerde);
    Lb_NumDomSim = etichetta(this, QStringLiteral("Lb_NumDomSim"), QString());
    Lb_NumDomSim->setAlignment(Qt::AlignCenter);
    ShaDomanda = new QFrame(this);
    ShaDomanda->setObjectName(QStringLiteral("ShaDomanda"));
    ShaDomanda->setStyleSheet(QStringLiteral("#ShaDomanda{border:2px solid #7d9470;background:white;}"));
    // Stem and statement in their colours; read only, and a click plays the question (mqAm).
    MemoDom = new QTextEdit(this);
    MemoDom->setObjectName(QStringLiteral("MemoDom"));
    MemoDom->setReadOnly(true);
    MemoDom->setFocusPolicy(Qt::NoFocus);
    MemoDom->setFrameShape(QFrame::NoFrame);
    MemoDom->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoDom->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoDom->setTextInteractionFlags(Qt::NoTextInteraction);
    MemoDom->viewport()->installEventFilter(this);
    MemoLingua = new QLabel(this);
    MemoLingua->setObjectName(QStringLiteral("MemoLingua"));
    MemoLingua->setWordWrap(true);
    MemoLingua->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MemoLingua->setStyleSheet(QStringLiteral("color:#4f5f48;background:transparent;font:italic 12pt \"Arial\";"));
    MemoLingua->installEventFilter(this);
    BtAudio = bottoneFigura(this, QStringLiteral("BtAudio"), QStringLiteral("Audio"), {32, 32});
    JfLabel_Au = etichetta(this, QStringLiteral("JfLabel_Au"), TestoVerde);
    connect(BtAudio, &QPushButton::clicked, this, [this] { BtAudioClick(); });

    const simlook::TRisposte risposte = simlook::creaRisposte(this);
    BtVero = risposte.vero;
    BtFalso = risposte.falso;
    JfLabel_v = risposte.etichettaVero;
    JfLabel_f = risposte.etichettaFalso;
    for (QPushButton* button : {BtVero, BtFalso})
        connect(button, &QPushButton::clicked, this, [this] { BtVeroFalsoClick(); });

    BtIndietro = bottoneFigura(this, QStringLiteral("BtIndietro"), QStringLiteral("Indietro"), {56, 56});
    BtAvanti = bottoneFigura(this, QStringLiteral("BtAvanti"), QStringLiteral("Avanti"), {56, 56});
    connect(BtIndietro, &QPushButton::clicked, this, [this] { NavigaDomSim(m_model->IndiceDomSim - 1); });
    connect(BtAvanti, &QPushButton::clicked, this, [this] { NavigaDomSim(m_model->IndiceDomSim + 1); });
    Label_dp1 = etichetta(this, QStringLiteral("Label_dp1"), TestoVerde);
    Label_dp2 = etichetta(this, QStringLiteral("Label_dp2"), TestoVerde);
    Label_ds1 = etichetta(this, QStringLiteral("Label_ds1"), TestoVerde);
    Label_ds2 = etichetta(this, QStringLiteral("Label_ds2"), TestoVerde);
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral("#Shape1{border:2px solid #7d9470;border-radius:6px;}"));
    Bt_FineSk = bottoneFigura(this, QStringLiteral("Bt_FineSk"), QStringLiteral("Riepilogo"), {56, 56});
    Label_rp = etichetta(this, QStringLiteral("Label_rp"), TestoVerde);
    connect(Bt_FineSk, &QPushButton::clicked, this, [this] { Bt_FineSkClick(); });
    creaRiepiloghi();
}

void TFormCigSim::creaRiepiloghi() {
    SpRiepilogo_CG = simlook::pannelloRiepilogo(this, QStringLiteral("SpRiepilogo_CG"));
    ScrollScheda_CG = new CigSummary(SpRiepilogo_CG);
    connect(ScrollScheda_CG, &CigSummary::posizioneScelta, this, [this](int q) { vaiAPosizione(q); });
    BtUp_CG = bottoneFigura(SpRiepilogo_CG, QStringLiteral("BtUp_CG"), QStringLiteral("Su"), {56, 56});
    BtDown_CG = bottoneFigura(SpRiepilogo_CG, QStringLiteral("BtDown_CG"), QStringLiteral("Giu"), {56, 56});

    SpRiepilogo_AM = simlook::pannelloRiepilogo(this, QStringLiteral("SpRiepilogo_AM"));
    ScrollScheda_AM = new FourRowSummary(SpRiepilogo_AM, TNomiRighe::cinque());
    connect(ScrollScheda_AM, &FourRowSummary::rigaScelta, this, [this](int r) { vaiAPosizione(r + ScrollTop); });
    BtUp_AM = bottoneFigura(SpRiepilogo_AM, QStringLiteral("BtUp_AM"), QStringLiteral("Su"), {56, 56});
    BtDown_AM = bottoneFigura(SpRiepilogo_AM, QStringLiteral("BtDown_AM"), QStringLiteral("Giu"), {56, 56});
    for (QPushButton* up : {BtUp_CG, BtUp_AM})
        connect(up, &QPushButton::clicked, this, [this] { BtUpClick(); });
    for (QPushButton* down : {BtDown_CG, BtDown_AM})
        connect(down, &QPushButton::clicked, this, [this] { BtDownClick(); });

    const simlook::TPulsantiRiepilogo pulsanti = simlook::creaPulsantiRiepilogo(this);
    SpBtRiepilogo = pulsanti.pannello;
    BtModifica = pulsanti.modifica;
    BtConferma = pulsanti.conferma;
    connect(BtModifica, &QPushButton::clicked, this, [this] { BtModificaClick(); });
    connect(BtConferma, &QPushButton::clicked, this, [this] { BtConfermaClick(); });
}

void TFormCigSim::ImpostaLayout(TvtScreenMode mode) {
    if (FormLogin)
        setGeometry(FormLogin->geometry());
    else
        resize(mode == smFilm ? 1366 : mode == smWide ? 1280 : 1024, AltezzaFinestra);
    const int W = width();
    MemoLingua->clear();
    ImpostaTesti();

    simlook::disponiBarraInferiore(
        {BtAvanti, BtIndietro, Bt_FineSk, Label_ds1, Label_ds2, Label_dp1, Label_dp2, Label_rp, Shape1}, W);
    LbTmpDisp->move(W - 290, 16);
    LbTimeCig->setGeometry(W - 250, 36, 150, 44);
    // Both summaries over the page, each with its arrows on the right.
    for (QWidget* panel : {SpRiepilogo_CG, SpRiepilogo_AM})
        panel->setGeometry(2, 98, W - 4, AltezzaRiepilogo);
    ScrollScheda_CG->setGeometry(10, 0, W - 4 - 90, AltezzaRiepilogo);
    ScrollScheda_AM->setGeometry(10, 10, W - 4 - 90, AltezzaRiepilogo - 20);
    for (QPushButton* up : {BtUp_CG, BtUp_AM})
        up->move(W - 4 - 70, 150);
    for (QPushButton* down : {BtDown_CG, BtDown_AM})
        down->move(W - 4 - 70, 340);
    // Down to the bottom edge: the buttons it covers do nothing while the summary shows.
    SpBtRiepilogo->setGeometry(W - 455, 648, 455, AltezzaFinestra - 648);

    const simlook::TLayoutSchermo l = simlook::layoutPer(mode);
    m_sfondo = SimulatorPicture(l.sfondo, size());
    simlook::disponiPaginaDomanda({SpNavigator, JPGfigura, MemoDom, MemoLingua, ShaDomanda, BtVero, BtFalso, JfLabel_v,
                                   JfLabel_f, BtAudio, JfLabel_Au, Lb_NumDomSim, JfLabel_nd},
                                  mode, W, QRect(l.testoLeft, 322, l.testoWidth, 130), QMargins(10, 10, 10, 10));
    MemoDom->setStyleSheet(
        QStringLiteral("QTextEdit{background:white;padding:4px;font:%1pt \"Arial\";}").arg(l.fontSize));

    // The moped statements have no audio of their own.
    const bool audio = QDir(PathAud).exists() && ModoQuiz != mqCig && InfoCustomAllievo.LinguaCommnt != LiNoAudio;
    BtAudio->setVisible(audio);
    JfLabel_Au->setVisible(audio);
    JPGfigura->clear();
}

void TFormCigSim::ImpostaTesti() {
    auto testo = [](Txt row) { return tableText(row, IdLingua); };
    JfLabel_Au->setText(testo(Txt::Audio));
    JfLabel_nd->setText(testo(Txt::DomandaNumero));
    JfLabel_v->setText(testo(Txt::Vero));
    JfLabel_f->setText(testo(Txt::Falso));
    LbTmpDisp->setText(QLatin1Char(' ') + testo(Txt::TempoADisposizione).toUpper() + QLatin1Char(' '));
    Label_cn->setText(testo(Txt::CognomeNomeCandidato));
    Label_rp->setText(testo(Txt::RiepilogoScheda));
    Label_dp1->setText(testo(Txt::Domanda));
    Label_dp2->setText(testo(Txt::Precedente));
    Label_ds1->setText(testo(Txt::Domanda));
    Label_ds2->setText(testo(Txt::Successiva));
    BtModifica->setText(testo(Txt::RitornaAlleDomande));
    BtConferma->setText(testo(Txt::ChiudiEsame));
    QStringList daA;
    for (int g = 0; g < 3; ++g)
        daA << testo(Txt::Da) + QString(3 + g, QLatin1Char(' ')) + testo(Txt::A);
    SpNavigator->impostaTesti(testo(Txt::Domanda), daA);
    for (QLabel* label : {JfLabel_Au, JfLabel_nd, JfLabel_v, JfLabel_f, LbTmpDisp, Label_cn, Label_rp, Label_dp1,
                          Label_dp2, Label_ds1, Label_ds2})
        label->adjustSize();
}
