#include "stick/FormKey.h"

#include "core/Globals.h"
#include "settings/Opzioni.h"
#include "stick/KeyCapacityBar.h"
#include "stick/KeyDrivePage.h"
#include "stick/KeyMonitorMemo.h"
#include "stick/KeyReadingPage.h"
#include "stick/KeySummaryPanel.h"
#include "widgets/ModeSlider.h"
#include "widgets/SmoothPanel.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// The window's controls, laid out once at construction.

namespace {

QLabel* etichetta(const QString& testo, QWidget* parent, const char* nome = nullptr) {
    auto* l = new QLabel(testo, parent);
    if (nome)
        l->setObjectName(QLatin1String(nome));
    return l;
}

} // namespace

void TFormKey::buildComponents() {
    auto* esterno = new QVBoxLayout(this);
    esterno->setContentsMargins(0, 0, 0, 0);
    SpKey = new SmoothPanel(this);
    SpKey->setCaption(QStringLiteral("Chiavette USB"));
    esterno->addWidget(SpKey);
    auto* corpo = new QVBoxLayout(SpKey);
    corpo->setContentsMargins(16, SmoothPanel::kCaptionHeight + 8, 16, 12);

    // The student's header and his work at school.
    m_summary = new KeySummaryPanel(SpKey);
    corpo->addWidget(m_summary);

    // Drives.
    m_unita = new KeyDrivePage(SpKey, SpKey);
    corpo->addWidget(m_unita);

    // Kinds of questions, presets and reading.
    auto* selezione = new QHBoxLayout;
    auto* menu = new QVBoxLayout;
    IbTipoDomande = new QTreeWidget(SpKey);
    IbTipoDomande->setObjectName(QStringLiteral("IbTipoDomande"));
    IbTipoDomande->header()->hide();
    const QStringList pannelli = {QStringLiteral("Domande NORMALI"), QStringLiteral("Domande DIFFICILI"),
                                  QStringLiteral("Domande DUBBIE"), QStringLiteral("Domande per ERRORI")};
    for (int tag = 0; tag < pannelli.size(); ++tag) {
        auto* p = new QTreeWidgetItem(IbTipoDomande, {pannelli[tag]});
        p->setData(0, Qt::UserRole, tag);
        new QTreeWidgetItem(p, {QStringLiteral("   - Mischiate in ordine misto")});
        new QTreeWidgetItem(p, {QStringLiteral("   - Ordinate per argomenti")});
    }
    auto* esame = new QTreeWidgetItem(IbTipoDomande, {QStringLiteral("Domande tipo ESAME")});
    esame->setData(0, Qt::UserRole, int(ksEsame));
    new QTreeWidgetItem(esame, {QStringLiteral("   - Schede fac-simile esame")});
    menu->addWidget(IbTipoDomande);
    m_lettura = new KeyReadingPage(SpKey);
    m_lettura->hide();
    menu->addWidget(m_lettura);
    IbCustomKeys = new QListWidget(SpKey);
    IbCustomKeys->setObjectName(QStringLiteral("IbCustomKeys"));
    IbCustomKeys->addItems({QStringLiteral("100% tipo Esame"), QStringLiteral("100% per Errori"),
                            QStringLiteral("50% Errori e 50% Esame"), QStringLiteral("50% Dubbie e 50% Errori"),
                            QStringLiteral("50% Difficili e 50% Errori"), QStringLiteral("75% Normali 25% Errori"),
                            QStringLiteral("75% Difficili 25% Dubbie")});
    IbCustomKeys->hide();
    menu->addWidget(IbCustomKeys);
    LbCustomKeys = etichetta(QStringLiteral("<a href=\"#\" style=\"color:#2E4736;\">Chiavette preimpostate</a>"), SpKey,
                             "LbCustomKeys");
    menu->addWidget(LbCustomKeys);
    selezione->addLayout(menu, 2);

    auto* destra = new QVBoxLayout;
    SpParziale = new QWidget(SpKey);
    auto* parziale = new QGridLayout(SpParziale);
    LbSchede = etichetta(QString(), SpParziale, "LbSchede");
    LbTipoSel = etichetta(QString(), SpParziale, "LbTipoSel");
    LbTipoSel->setStyleSheet(QStringLiteral("font: bold 9pt \"Arial\";"));
    parziale->addWidget(LbTipoSel, 0, 0, 1, 3);
    parziale->addWidget(LbSchede, 0, 3);
    BtNumGiu = new QToolButton(SpParziale);
    BtNumGiu->setText(QStringLiteral("-"));
    BtNumGiu->setToolTip(QStringLiteral("Decrementa le domande di una scheda"));
    SsParziale = new QSpinBox(SpParziale);
    BtnumSu = new QToolButton(SpParziale);
    BtnumSu->setText(QStringLiteral("+"));
    BtnumSu->setToolTip(QStringLiteral("Incrementa le domande di una scheda"));
    TbNumDom = new QSlider(Qt::Horizontal, SpParziale);
    parziale->addWidget(BtNumGiu, 1, 0);
    parziale->addWidget(SsParziale, 1, 1);
    parziale->addWidget(BtnumSu, 1, 2);
    parziale->addWidget(TbNumDom, 1, 3);
    destra->addWidget(SpParziale);
    auto* totale = new QHBoxLayout;
    LbTotale = etichetta(QStringLiteral("Totale"), SpKey, "LbTotale");
    SsTotale = new QSpinBox(SpKey);
    SsTotale->setToolTip(QStringLiteral("Numero complessivo di domande da scrivere sulla chiavetta"));
    SsTotale->setEnabled(false);
    totale->addWidget(LbTotale);
    totale->addWidget(SsTotale);
    totale->addWidget(etichetta(QStringLiteral("Contenuti chiavetta"), SpKey));
    CbarConteggioDom = new KeyCapacityBar(SpKey);
    CbarConteggioDom->setObjectName(QStringLiteral("CbarConteggioDom"));
    totale->addWidget(CbarConteggioDom, 1);
    destra->addLayout(totale);
    LbStatus = etichetta(QString(), SpKey, "LbStatus");
    // A stick's verdict names the student: in the narrow layout it takes a second line.
    LbStatus->setWordWrap(true);
    destra->addWidget(LbStatus);

    SpCntKey = new QWidget(SpKey);
    SpCntKey->setToolTip(QStringLiteral("Se abilitati selezionano i relativi contenuti, altrimenti ne indicano la "
                                        "presenza"));
    auto* contenuti = new QHBoxLayout(SpCntKey);
    contenuti->addWidget(etichetta(QStringLiteral("AUDIO italiano"), SpCntKey, "LbCntAudio"));
    SlModAudio = new ModeSlider(QStringLiteral("si"), QStringLiteral("no"), SpCntKey);
    contenuti->addWidget(SlModAudio);
    LbCntLibroFoto = etichetta(QString(), SpCntKey, "LbCntLibroFoto");
    contenuti->addWidget(LbCntLibroFoto);
    SlModLibroFoto = new ModeSlider(QStringLiteral("si"), QStringLiteral("no"), SpCntKey);
    contenuti->addWidget(SlModLibroFoto);
    contenuti->addStretch();
    destra->addWidget(SpCntKey);

    SpProgress = new QWidget(SpKey);
    auto* progresso = new QHBoxLayout(SpProgress);
    ProgressBar = new QProgressBar(SpProgress);
    ProgressBar->setRange(0, 1000);
    ProgressBar->setFixedHeight(28);
    progresso->addWidget(ProgressBar);
    SpProgress->hide();
    destra->addWidget(SpProgress);
    destra->addStretch();
    selezione->addLayout(destra, 3);
    corpo->addLayout(selezione, 1);

    auto* pulsanti = new QHBoxLayout;
    BtRisultati = new QPushButton(QStringLiteral("Risultati"), SpKey);
    BtKeyWrite = new QPushButton(QStringLiteral("SCRITTURA"), SpKey);
    BtKeyWrite->setEnabled(false);
    BtKeyAnnulla = new QPushButton(QStringLiteral("Uscita"), SpKey);
    for (QPushButton* b : {BtRisultati, BtKeyWrite, BtKeyAnnulla}) {
        b->setMinimumSize(120, 34);
        b->setAutoDefault(false);
    }
    pulsanti->addWidget(BtRisultati);
    pulsanti->addStretch();
    pulsanti->addWidget(BtKeyWrite);
    pulsanti->addWidget(BtKeyAnnulla);
    corpo->addLayout(pulsanti);

    connect(m_unita, &KeyDrivePage::unitaScelta, this, [this](const QString& unita) {
        Drives.selezionata = unita;
        VerificaDriveSelezionato();
    });
    connect(&m_unita->opzioni(), &KeyDriveOptions::optionChosen, this, &TFormKey::ParamListKeyClick);
    connect(IbTipoDomande, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        QTreeWidgetItem* pannello = item->parent() ? item->parent() : item;
        const auto k = static_cast<TKeySeq>(pannello->data(0, Qt::UserRole).toInt());
        if (!item->parent()) {
            SelezionaPannello(k);
            pannello->setExpanded(true);
            ApriPannello(k);
            return;
        }
        AssegnaTipoDomande(k, pannello->indexOfChild(item));
    });
    connect(IbCustomKeys, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Preimpostata(IbCustomKeys->row(item)); });
    collegaImportazione();
    connect(TbNumDom, &QSlider::sliderMoved, this, [this](int p) {
        QString stato;
        bool errore = false;
        const int v = Stato.Assegnazione.ArrotondaSchedeEsame(p, Stato.Assegnazione.ParzialeCorrente, &stato, &errore);
        AssegnaNumDomParziale(v, std::nullopt);
        if (!stato.isEmpty())
            MostraStato(stato, errore);
    });
    connect(BtNumGiu, &QToolButton::clicked, this,
            [this] { AssegnaNumDomParziale(std::max(0, SsParziale->value() - Stato.StepDfNumDomKey), std::nullopt); });
    connect(BtnumSu, &QToolButton::clicked, this, [this] {
        TStickAssignment& a = Stato.Assegnazione;
        if (Stato.StepDfNumDomKey > a.N)
            return;
        const int passo = a.ArrotondaSchedeEsame(Stato.StepDfNumDomKey, a.ParzialeCorrente);
        AssegnaNumDomParziale(std::min(SsParziale->value() + passo, TbNumDom->maximum()), std::nullopt);
    });
    connect(SsParziale, &QSpinBox::editingFinished, this, [this] {
        QString stato;
        const int v = Stato.Assegnazione.NumeroDigitato(SsParziale->value(), TbNumDom->maximum(), &stato);
        AssegnaNumDomParziale(v, std::nullopt);
        if (!stato.isEmpty())
            MostraStato(stato, false);
    });
    connect(CbarConteggioDom, &KeyCapacityBar::doubleClicked, this, [this] {
        if (Stato.KeyOperation == koNone)
            InitInterface(true);
    });
    connect(LbCustomKeys, &QLabel::linkActivated, this, [this] {
        if (IbCustomKeys->isEnabled() && Stato.Assegnazione.N >= Stato.StepDfNumDomKey) {
            InitInterface(true);
            SelezionaPannello(ksCustom);
        }
    });
    connect(SlModAudio, &ModeSlider::stateChanged, this, [this](bool on) {
        Stato.ContenutiKey = contenuti_key::conAudio(Stato.ContenutiKey, on);
        AggiornaSliderContenuti();
    });
    connect(SlModLibroFoto, &ModeSlider::stateChanged, this, [this](bool on) {
        Stato.ContenutiKey = contenuti_key::conLibroFoto(Stato.ContenutiKey, on);
        AggiornaSliderContenuti();
    });
    Memo1 = new KeyMonitorMemo(SpKey);
    // The developers' pop-up exists only while debugging.
    connect(m_unita, &KeyDrivePage::menuSviluppatori, this, [this](const QPoint& globale) {
        if (StatoDebug == 0)
            return;
        QMenu menu(this);
        connect(menu.addAction(QStringLiteral("Monitor assegnazione domande")), &QAction::triggered, this,
                [this] { MonitorAssegnazione(QStringLiteral("AssegnaNumDomTotale")); });
        menu.addAction(QStringLiteral("Check importazione risposte"), this, &TFormKey::Importazionerisultati1Click);
        menu.exec(globale);
    });
    connect(BtKeyAnnulla, &QPushButton::clicked, this, &TFormKey::BtKeyAnnullaClick);
    connect(BtKeyWrite, &QPushButton::clicked, this, &TFormKey::BtKeyWriteClick);
    connect(BtRisultati, &QPushButton::clicked, this, &TFormKey::BtRisultatiClick);
}
