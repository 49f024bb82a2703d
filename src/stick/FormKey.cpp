#include "stick/FormKey.h"

#include "core/DisplayState.h"
#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "core/WaitCursor.h"
#include "dataset/ClientDataSet.h"
#include "engine/QuizSession.h"
#include "engine/RandomSource.h"
#include "platform/Clock.h"
#include "platform/DriveWatcher.h"
#include "platform/Input.h"
#include "platform/PathMap.h"
#include "quiz/FormArgomenti.h"
#include "quiz/FormSimVr.h"
#include "settings/Opzioni.h"
#include "shell/LoginShell.h"
#include "stick/KeyCapacityBar.h"
#include "stick/KeyMonitorMemo.h"
#include "stick/model/KeyCheck.h"
#include "stick/model/KeyGlobalsGuard.h"
#include "stick/model/StickArchive.h"
#include "stick/model/StickTopicChoice.h"
#include "stick/model/StickTransfer.h"
#include "toolbox/ToolsText.h"
#include "toolbox/TrkTools.h"
#include "widgets/BgrColor.h"
#include "widgets/ModalShow.h"
#include "widgets/ModeSlider.h"
#include "widgets/SmoothPanel.h"
#include "widgets/WindowFade.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

const QString kStileStatus = QStringLiteral("color: %1; font: bold 9pt \"Arial\";");
constexpr int kAltezzaVoce = 26;

// Row of each option of the drive options list.
enum RigaOpzione {
    ParamKeyRefresh,
    ParamKeyBrowse,
    ParamKeyEject,
    ParamKeyFormat,
    ParamKeyAutoplay,
    Separatore,
    ParamKeyClear
};

QLabel* etichetta(const QString& testo, QWidget* parent, const char* nome = nullptr) {
    auto* l = new QLabel(testo, parent);
    if (nome)
        l->setObjectName(QLatin1String(nome));
    return l;
}

} // namespace

TFormKey::TFormKey(TKeyAllievo& stato, StickWindowOwner owner)
    : QDialog(owner.window), Stato(stato), m_owner(std::move(owner)) {
    setObjectName(QStringLiteral("FormKey"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowOpacity(0.0);
    resize(986, 720);
    buildComponents();
    PreReadCustomKey = [this](const QString& unita, int modo) { return VerificaChiavetta(unita.left(2), modo).ok; };
    connect(IbLettura, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { IbLetturaClick(IbLettura->row(item)); });
    m_watcher = new platform::DriveWatcher(this);
    connect(m_watcher, &platform::DriveWatcher::volumesChanged, this, [this] {
        Drives.AggiornaLista();
        QStringList unita;
        for (const TVoceDrive& voce : Drives.voci)
            if (!voce.caption.isEmpty())
                unita << voce.caption;
        WriteLog({}, 5,
                 QString::fromUtf8("TFormKey.WMDeviceChange() > Unità removibili: ") +
                     (unita.isEmpty() ? QStringLiteral("nessuna") : unita.join(QLatin1Char(' '))));
        mostraListaDrives();
        VerificaDriveSelezionato();
    });
}

TFormKey::~TFormKey() {
    formsRegistry().withdraw(kForm, this);
}

void TFormKey::buildComponents() {
    auto* esterno = new QVBoxLayout(this);
    esterno->setContentsMargins(0, 0, 0, 0);
    SpKey = new SmoothPanel(this);
    SpKey->setCaption(QStringLiteral("Chiavette USB"));
    esterno->addWidget(SpKey);
    auto* corpo = new QVBoxLayout(SpKey);
    corpo->setContentsMargins(16, SmoothPanel::kCaptionHeight + 8, 16, 12);

    // The student's header and his work at school.
    auto* intestazione = new QHBoxLayout;
    LbAllievo = etichetta(QString(), SpKey, "LbAllievo");
    LbNomeAllievo = etichetta(QString(), SpKey, "LbNomeAllievo");
    LbNomeAllievo->setStyleSheet(QStringLiteral("font: bold 12pt \"Arial\";"));
    SlGiudizio = etichetta(QString(), SpKey, "SlGiudizio");
    SlGiudizio->setStyleSheet(QStringLiteral("font: bold 11pt \"Arial\"; color: #3A4D2B;"));
    intestazione->addWidget(LbAllievo);
    intestazione->addWidget(LbNomeAllievo, 1);
    intestazione->addWidget(etichetta(QStringLiteral("Giudizio:"), SpKey));
    intestazione->addWidget(SlGiudizio);
    corpo->addLayout(intestazione);

    auto* risultati = new QHBoxLayout;
    auto* colonnaRiepilogo = new QVBoxLayout;
    colonnaRiepilogo->addWidget(etichetta(QStringLiteral("Domande svolte in autoscuola"), SpKey, "Lbresult"));
    SpResult = etichetta(QString(), SpKey, "SpResult");
    SpResult->setTextFormat(Qt::RichText);
    SpResult->setWordWrap(true);
    SpResult->setToolTip(QStringLiteral("Conteggi sul lavoro svolto"));
    colonnaRiepilogo->addWidget(SpResult, 1);
    risultati->addLayout(colonnaRiepilogo, 3);

    auto* barre = new QVBoxLayout;
    ProgressBarTotale = new QProgressBar(SpKey);
    ProgressBarTotale->setToolTip(QStringLiteral("Numero di domande in totale"));
    ProgressBarSvolte = new QProgressBar(SpKey);
    ProgressBarSvolte->setToolTip(QStringLiteral("Numero di domande svolte"));
    ProgressBarSvolte->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: #4C9A2A; }"));
    ProgressBarErrate = new QWidget(ProgressBarSvolte);
    ProgressBarErrate->setToolTip(QStringLiteral("Numero di risposte sbagliate rispetto alle domande svolte"));
    ProgressBarErrate->setStyleSheet(QStringLiteral("background: #C0392B;"));
    ProgressBarErrate->setAttribute(Qt::WA_StyledBackground);
    for (QProgressBar* b : {ProgressBarTotale, ProgressBarSvolte})
        b->setTextVisible(false);
    LbInfoBars = etichetta(QStringLiteral("Domande svolte (in verde) ed errate (in rosso)"), SpKey, "LbInfoBars");
    SlIdoneo = etichetta(QString(), SpKey, "SlIdoneo");
    SlIdoneo->setToolTip(QStringLiteral("Valutazione complessiva"));
    SlIdoneo->setAlignment(Qt::AlignCenter);
    SlIdoneo->setStyleSheet(QStringLiteral("font: bold 16pt \"Arial\"; color: #3A4D2B;"));
    LbMedia = etichetta(QString(), SpKey, "LbMedia");
    barre->addWidget(ProgressBarTotale);
    barre->addWidget(ProgressBarSvolte);
    barre->addWidget(LbInfoBars);
    barre->addWidget(SlIdoneo);
    barre->addWidget(LbMedia);
    barre->addStretch();
    risultati->addLayout(barre, 2);
    corpo->addLayout(risultati);

    // Drives.
    auto* unita = new QHBoxLayout;
    unita->addWidget(etichetta(QString::fromUtf8("Unità removibile"), SpKey));
    ListDrivesUSB = new QComboBox(SpKey);
    ListDrivesUSB->setObjectName(QStringLiteral("ListDrivesUSB"));
    ListDrivesUSB->setToolTip(QStringLiteral("Seleziona la chiavetta su cui si intende operare"));
    ListDrivesUSB->setMinimumWidth(220);
    unita->addWidget(ListDrivesUSB);
    QLabel* funzionalita = etichetta(QString::fromUtf8("Funzionalità"), SpKey, "LabelFunzionalita");
    unita->addWidget(funzionalita);
    BtUsbKey = new QToolButton(SpKey);
    BtUsbKey->setText(QStringLiteral("Opzioni"));
    BtUsbKey->setToolTip(QString::fromUtf8("Opzioni unità removibili"));
    unita->addWidget(BtUsbKey);
    unita->addStretch();
    corpo->addLayout(unita);

    SpKeyDrives = new QWidget(SpKey);
    SpKeyDrives->setObjectName(QStringLiteral("SpKeyDrives"));
    auto* opzioni = new QVBoxLayout(SpKeyDrives);
    auto* titoloOpzioni = new QHBoxLayout;
    titoloOpzioni->addWidget(etichetta(QStringLiteral("Opzioni"), SpKeyDrives), 1);
    auto* chiudiOpzioni = new QToolButton(SpKeyDrives);
    chiudiOpzioni->setObjectName(QStringLiteral("BtSpKdClose"));
    chiudiOpzioni->setText(QStringLiteral("x"));
    titoloOpzioni->addWidget(chiudiOpzioni);
    opzioni->addLayout(titoloOpzioni);
    ParamListKey = new QListWidget(SpKeyDrives);
    ParamListKey->setObjectName(QStringLiteral("ParamListKey"));
    ParamListKey->addItems(
        {QString::fromUtf8("Aggiornamento delle unità removibili disponibili: Ricarica lista unità"),
         QString::fromUtf8("Esplora il contenuto della chiavetta: Apri unità corrente"),
         QString::fromUtf8("Disconnessione sicura della chiavetta: Eject unità corrente"),
         QString::fromUtf8("Formattazione completa della chiavetta: Formatta unità corrente"),
         QString::fromUtf8("Autoplay per le unità removibili: Disattivato [è richiesto il riavvio]"),
         QStringLiteral("------------------------------------------------------------"),
         QString::fromUtf8("Rimozione di files e cartelle dalla chiavetta: Pulisci unità corrente")});
    ParamListKey->item(Separatore)->setFlags(Qt::NoItemFlags);
    ParamListKey->setFixedHeight(7 * 20 + 6);
    opzioni->addWidget(ParamListKey);
    LbSpKeyDrv = etichetta(QString(), SpKeyDrives, "LbSpKeyDrv");
    opzioni->addWidget(LbSpKeyDrv);
    SpKeyDrives->hide();
    corpo->addWidget(SpKeyDrives);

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
    IbLettura = new QListWidget(SpKey);
    IbLettura->setObjectName(QStringLiteral("IbLettura"));
    IbLettura->addItems({QStringLiteral("Importazione risultati"), QStringLiteral("Verifica chiavetta"),
                         QStringLiteral("Riconoscimento allievo")});
    IbLettura->setFixedHeight(118);
    IbLettura->hide();
    menu->addWidget(IbLettura);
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

    connect(BtUsbKey, &QToolButton::clicked, this, [this] {
        SpKeyDrives->setVisible(!SpKeyDrives->isVisible());
        LbSpKeyDrv->clear();
        QCoreApplication::processEvents();
    });
    connect(chiudiOpzioni, &QToolButton::clicked, SpKeyDrives, &QWidget::hide);
    connect(ParamListKey, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ParamListKeyClick(ParamListKey->row(item)); });
    connect(ListDrivesUSB, qOverload<int>(&QComboBox::activated), this, [this](int indice) {
        Drives.selezionata = ListDrivesUSB->itemData(indice).toString();
        VerificaDriveSelezionato();
    });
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
    funzionalita->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(funzionalita, &QLabel::customContextMenuRequested, this, [this, funzionalita](const QPoint& punto) {
        if (StatoDebug == 0)
            return;
        QMenu menu(this);
        connect(menu.addAction(QStringLiteral("Monitor assegnazione domande")), &QAction::triggered, this,
                [this] { MonitorAssegnazione(QStringLiteral("AssegnaNumDomTotale")); });
        menu.addAction(QStringLiteral("Check importazione risposte"), this, &TFormKey::Importazionerisultati1Click);
        menu.exec(funzionalita->mapToGlobal(punto));
    });
    connect(BtKeyAnnulla, &QPushButton::clicked, this, &TFormKey::BtKeyAnnullaClick);
    connect(BtKeyWrite, &QPushButton::clicked, this, &TFormKey::BtKeyWriteClick);
    connect(BtRisultati, &QPushButton::clicked, this, &TFormKey::BtRisultatiClick);
}

void TFormKey::MostraStato(const QString& Testo, bool Errore) {
    Stato.MostraStato(Testo, Errore);
    LbStatus->setStyleSheet(kStileStatus.arg(colorFromBgr(Errore ? 170 : 5536356).name()));
    LbStatus->setText(Testo);
    LbStatus->repaint();
}

void TFormKey::AbilitaContatori(bool Abilita) {
    for (QWidget* w : std::initializer_list<QWidget*>{TbNumDom, BtNumGiu, BtnumSu, SsParziale})
        w->setEnabled(Abilita);
}

void TFormKey::mostraTesti() {
    LbAllievo->setText(Stato.LbAllievo());
    LbNomeAllievo->setText(Stato.NomeAllievo());
    LbTipoSel->setText(Stato.LbTipoSel);
    LbCntLibroFoto->setText(Stato.limiti.etichetta);
    MostraStato(Stato.LbStatus, Stato.LbStatusErrore);
}

void TFormKey::InitInterface(bool ResetLabel) {
    Stato.InitInterface(ResetLabel);
    mostraTesti();
    const int n = Stato.Assegnazione.N;
    TbNumDom->setRange(0, n);
    TbNumDom->setValue(0);
    TbNumDom->setSingleStep(n < Stato.NumDomXScheda ? 1 : Stato.NumDomXScheda);
    TbNumDom->setPageStep(TbNumDom->singleStep());
    for (QWidget* w :
         std::initializer_list<QWidget*>{IbTipoDomande, IbCustomKeys, IbLettura, ListDrivesUSB, BtUsbKey, SpCntKey})
        w->setEnabled(true);
    SpProgress->hide();
    SsParziale->setRange(0, n);
    SsParziale->setValue(0);
    LbSchede->setText(m_lbskStr + QLatin1Char('0'));
    SsTotale->setRange(0, n);
    SsTotale->setValue(0);
    CbarConteggioDom->setValues({}, n);
    BtKeyWrite->setEnabled(false);
    IbTipoDomande->clearSelection();
    IbCustomKeys->clearSelection();
    IbLettura->clearSelection();
    AggiornaSliderContenuti();
}

void TFormKey::AggiornaSliderContenuti() {
    SlModAudio->setOn(contenuti_key::audio(Stato.ContenutiKey));
    SlModLibroFoto->setOn(contenuti_key::libroFoto(Stato.ContenutiKey));
}

void TFormKey::ResizeInterfaccia(TvtScreenMode ScreenMode) {
    try {
        if (m_owner.window && m_owner.window->isVisible())
            setGeometry(m_owner.window->geometry());
        const bool largo = ScreenMode == smFilm || ScreenMode == smWide;
        if (ScreenMode == smCustom)
            return;
        m_lbskStr = largo ? QStringLiteral("Numero equivalente in schede: ") : QStringLiteral("Num. schede: ");
        LbTotale->setText(largo ? QStringLiteral("Totale domande") : QStringLiteral("Totale"));
        CbarConteggioDom->setDescriptions(
            largo ? QStringList{"dom. NORMALI", "dom. DIFFICILI", "dom. DUBBIE", "dom. per ERRORI", "dom. tipo ESAME"}
                  : QStringList{"NORMALI", "DIFFICILI", "DUBBIE", "ERRORI", "ESAME"});
        LbInfoBars->setText(largo ? QStringLiteral("Rapporto tra le domande svolte (in verde) e quelle errate (in "
                                                   "rosso)")
                                  : QStringLiteral("Domande svolte (in verde) ed errate (in rosso)"));
    } catch (const std::exception& e) {
        WriteLog({}, 2,
                 QStringLiteral("TFormKey.ResizeInterfaccia() > Errore set interfaccia. - Eccezione - ") +
                     QString::fromUtf8(e.what()));
    }
}

void TFormKey::SelezionaPannello(TKeySeq Tipo) {
    switch (Tipo) {
    case ksCustom:
        Preimpostata(-1);
        IbCustomKeys->show();
        TbNumDom->setValue(0);
        AbilitaContatori(false);
        SpCntKey->setEnabled(true);
        IbLettura->hide();
        break;
    case ksLettura:
        InitInterface(true);
        IbCustomKeys->hide();
        IbLettura->show();
        TbNumDom->setValue(0);
        AbilitaContatori(false);
        break;
    default:
        if (IbLettura->isVisible()) {
            IbLettura->hide();
            InitInterface(true);
            RilevaContenutiChiavetta(CartellaKey(Drives.selezionata), true);
        }
        IbCustomKeys->hide();
        AbilitaContatori(true);
        SpCntKey->setEnabled(true);
        break;
    }
}

void TFormKey::mostraListaDrives() {
    ListDrivesUSB->clear();
    for (const TVoceDrive& voce : Drives.voci) {
        const QString testo = voce.caption.isEmpty() ? voce.info : voce.caption + QStringLiteral("   ") + voce.info;
        ListDrivesUSB->addItem(testo, voce.caption);
    }
    ListDrivesUSB->setStyleSheet(
        QStringLiteral("QComboBox QAbstractItemView::item { min-height: %1px; }").arg(kAltezzaVoce));
    const int indice = ListDrivesUSB->findData(Drives.selezionata);
    ListDrivesUSB->setCurrentIndex(indice < 0 ? 0 : indice);
}

int TFormKey::CaricaListaDrives() {
    const int quante = Drives.CaricaListaDrives();
    mostraListaDrives();
    VerificaDriveSelezionato();
    return quante;
}

void TFormKey::SelezionaDrive(const QString& Unita) {
    Drives.selezionata = Unita;
    mostraListaDrives();
    VerificaDriveSelezionato();
}

bool TFormKey::VerificaDriveSelezionato() {
    const QString d = Drives.selezionata;
    const bool pronto = !d.isEmpty() && Drives.DrivePronto(d);
    bool risultato = false;
    if (pronto) {
        BtKeyWrite->setEnabled(Stato.Assegnazione.NumDomXkeyTot > 0 && Stato.Assegnazione.N > 0);
        SelezionaPannello(ksLettura);
        risultato = !isVisible() || !PreReadCustomKey || PreReadCustomKey(d + QLatin1Char('\\'), 1);
    } else {
        BtKeyWrite->setEnabled(false);
        SelezionaPannello(ksNormali);
        Stato.LbTipoSel = QString::fromUtf8("Unità removibile non rilevata, inserire una chiavetta USB...");
        LbTipoSel->setText(Stato.LbTipoSel);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{IbTipoDomande, IbCustomKeys, IbLettura, LbCustomKeys})
        w->setEnabled(pronto);
    return risultato && pronto;
}

void TFormKey::MostraRiepilogo() {
    const TRiepilogoKey& r = Stato.riepilogo;
    if (!r.letto)
        return;
    SpResult->setText(r.html);
    const TBarreGiudizio& b = r.barre;
    ProgressBarTotale->setRange(0, std::max(b.totaleMassimo, 1));
    ProgressBarTotale->setValue(b.totalePosizione);
    ProgressBarSvolte->setRange(0, std::max(b.svolteMassimo, 1));
    ProgressBarSvolte->setValue(b.svoltePosizione);
    for (QProgressBar* barra : {ProgressBarTotale, ProgressBarSvolte})
        barra->setFixedHeight(b.altezzaBarre / 2);
    const int errate = r.conteggio.ErrateNormali + r.conteggio.ErrateEsame + r.conteggio.ErrateDifficili;
    const int larghezza =
        b.svolteMassimo > 0 ? qRound(double(ProgressBarSvolte->width()) * errate / b.svolteMassimo) : 0;
    ProgressBarErrate->setGeometry(0, 0, larghezza, ProgressBarSvolte->height());
    SlIdoneo->setText(b.idoneo);
    SlGiudizio->setText(b.giudizio);
    LbMedia->setText(r.media);
}

void TFormKey::mostraContatori(const TCaricaParziale& p) {
    TbNumDom->setRange(0, p.massimo);
    TbNumDom->setSingleStep(static_cast<int>(p.passo));
    TbNumDom->setPageStep(static_cast<int>(p.passo));
    TbNumDom->setValue(p.posizione);
    if (!p.abilitato)
        AbilitaContatori(false);
}

void TFormKey::mostraAssegnazione() {
    const TStickAssignment& a = Stato.Assegnazione;
    std::array<int, kNumKeyKinds> valori{};
    for (int k = 0; k < kNumKeyKinds; ++k)
        valori[k] = a.ArrDomkeySeq[k].NumeroDomande;
    CbarConteggioDom->setValues(valori, a.N);
    SsTotale->setValue(std::min(a.NumDomXkeyTot, SsTotale->maximum()));
    BtKeyWrite->setEnabled(a.NumDomXkeyTot > 0 && a.N > 0 && Drives.DriveSelezionatoPronto());
    if (StatoDebug != 0 && Memo1->isVisible())
        MonitorAssegnazione(QStringLiteral("AssegnaNumDomTotale"));
    if (TStickAssignment::eTipo(a.ParzialeCorrente)) {
        const int numero = a.ArrDomkeySeq[a.ParzialeCorrente].NumeroDomande;
        const QSignalBlocker bloccoSpin(SsParziale);
        const QSignalBlocker bloccoBarra(TbNumDom);
        SsParziale->setValue(numero);
        TbNumDom->setValue(numero);
        LbSchede->setText(m_lbskStr + QString::number(numero / std::max(1, Stato.NumDomXScheda)));
    }
}

void TFormKey::MonitorAssegnazione(const QString& Titolo) {
    Memo1->setPlainText(Stato.Assegnazione.MonitorAssegnazione(Titolo, TbNumDom->value(), TbNumDom->maximum(),
                                                               int(studentSession().ArrArgomenti.size())));
    Memo1->show();
    Memo1->raise();
}

void TFormKey::mostraLogCopie(const QString& titolo, const QString& testo) {
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    const bool tasti = (platform::input().keyboardModifiers() & ctrlAlt) == ctrlAlt;
    if (!(StatoDebug != 0 && tasti) && !Memo1->isVisible())
        return;
    QString html = testo.toHtmlEscaped();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>")).replace(QLatin1Char('\r'), QStringLiteral("<br>"));
    messages().DialogScelta(titolo, html, {{QStringLiteral("OK"), MessageService::mrOk}});
}

void TFormKey::AssegnaNumDomParziale(int Numero, std::optional<uint32_t> Argomenti) {
    Stato.Assegnazione.AssegnaNumDomParziale(Numero, Argomenti);
    mostraAssegnazione();
    const TStickAssignment& a = Stato.Assegnazione;
    if (TStickAssignment::eTipo(a.ParzialeCorrente)) {
        // The label follows the topics the kind holds, also when a count alone changed.
        const TKeySeq k = a.ParzialeCorrente;
        Stato.LbTipoSel = a.MostraTipoSelezionato(k, (a.ArrDomkeySeq[k].SetArgomentiCk & ~1u) != 0);
        LbTipoSel->setText(Stato.LbTipoSel);
        mostraVoce(k);
    }
}

TCaricaParziale TFormKey::caricaContatori(TKeySeq k) {
    TStickAssignment& a = Stato.Assegnazione;
    const TCaricaParziale p = a.CaricaParziale(k);
    mostraContatori(p);
    MostraStato(testoTotaleConsentito(a.N, Stato.NumDomXScheda), false);
    return p;
}

void TFormKey::ApriPannello(TKeySeq k) {
    if (Stato.KeyOperation != koNone || !TStickAssignment::eTipo(k))
        return;
    caricaContatori(k);
    AssegnaNumDomParziale(Stato.Assegnazione.ArrDomkeySeq[k].NumeroDomande, std::nullopt);
}

void TFormKey::mostraVoce(TKeySeq k) {
    QTreeWidgetItem* pannello = IbTipoDomande->topLevelItem(k);
    if (!pannello || pannello->childCount() == 0)
        return;
    const bool perArgomento = (Stato.Assegnazione.ArrDomkeySeq[k].SetArgomentiCk & ~1u) != 0;
    IbTipoDomande->setCurrentItem(pannello->child(perArgomento && pannello->childCount() > 1 ? 1 : 0));
}

bool TFormKey::AssegnaTipoDomande(TKeySeq k, int Voce) {
    if (Stato.KeyOperation != koNone || !TStickAssignment::eTipo(k))
        return false;
    TStickAssignment& a = Stato.Assegnazione;
    const TCaricaParziale p = caricaContatori(k);
    if (Voce == 1 && k <= ksErrori) {
        const bool scelti = ScegliArgomenti(k, p.massimo);
        mostraContatori(a.CaricaParziale(k));
        AssegnaNumDomParziale(a.ArrDomkeySeq[k].NumeroDomande, std::nullopt);
        return scelti;
    }
    AssegnaNumDomParziale(Voce < 0 ? 0 : a.ArrDomkeySeq[k].NumeroDomande, 0u);
    return true;
}

bool TFormKey::ScegliArgomenti(TKeySeq k, int massimo) {
    TStickTopicChoice scelta;
    scelta.MostraStato = [this](const QString& t, bool e) { MostraStato(t, e); };
    scelta.MostraScelta = [this](TTipoSequenza tipo, TTopicSet iniziali, int limite) {
        if (!liveForm<TFormArgomenti>())
            throw std::runtime_error("finestra scelta argomenti non disponibile");
        // The topics window is shared: it is left empty whatever happens here.
        struct Svuota {
            TFormArgomenti& f;
            ~Svuota() {
                f.TempDataset = nullptr;
                f.TempTipoSeq = tsNulla;
                f.TempNumrDom = 0;
                f.TempDNflash = 0;
                f.TempStartSetArg.clear();
            }
        } finestra{*liveForm<TFormArgomenti>()};
        finestra.f.TempDataset = Stato.DataSetKey();
        finestra.f.TempTipoSeq = tipo;
        finestra.f.TempNumrDom = 0;
        finestra.f.TempDNflash = limite;
        finestra.f.TempStartSetArg = iniziali;
        TrkToolsText::Delay(500);
        IbTipoDomande->repaint();
        finestra.f.ShowModal();
        return TArgomentiScelti{finestra.f.ArgomentiScelti, finestra.f.TempNumrDom};
    };
    return scelta.Scegli(Stato.Assegnazione, k, massimo);
}

void TFormKey::Preimpostata(int indice) {
    InitInterface(true);
    for (int i = 0; i < IbCustomKeys->count(); ++i)
        IbCustomKeys->item(i)->setSelected(i == indice);
    if (indice < 0)
        return;
    Stato.Assegnazione.Preimpostata(indice);
    mostraAssegnazione();
    LbTipoSel->setText(IbCustomKeys->item(indice)->text());
}

bool TFormKey::AvanzaProgresso(int Posizione) {
    if (Stato.KeyOperation == koAbort) {
        MostraStato(QStringLiteral("Attenzione! Operazione interrotta dall'utente."), true);
        ProgressBar->setValue(0);
        QCoreApplication::processEvents();
        return true;
    }
    if (Posizione != ProgressBar->value()) {
        ProgressBar->setValue(Posizione);
        ProgressBar->repaint();
        LbTipoSel->setText(QStringLiteral("Attendere, caricamento chiavetta in corso... %1%").arg(Posizione / 10));
    }
    QCoreApplication::processEvents();
    return false;
}

bool TFormKey::Build_NewKey() {
    const WaitCursor attesa;
    const TStickAssignment& a = Stato.Assegnazione;
    ProgressBar->setValue(0);
    SpProgress->show();
    LbTipoSel->setText(QStringLiteral("Attendere, caricamento chiavetta in corso..."));
    LbSchede->setText(m_lbskStr + QString::number(a.NumDomXkeyTot / std::max(1, Stato.NumDomXScheda)));
    QCoreApplication::processEvents();
    const QString unita = Drives.selezionata;
    const QString cartellaKey = Drives.cartella(unita) + QStringLiteral("/Vantorigo");
    const QString immagine = platform::PathMap::folder(installPaths().PathMst) + QStringLiteral("CustomKey/");
    const QString contesto =
        QStringLiteral("Allievo: %1 %2, Cod. %3 - Cat. %4, Lng: %5, DomTot: %6 - CkArrDomSeq: Nrm. %7 / Dif. %8 / "
                       "Dub. %9 / Err. %10 / Esa. %11 - CkTmp (su disco): %12 - CkDir (su chiavetta): %13")
            .arg(Stato.AllievoCorrenteCog, Stato.AllievoCorrenteNom)
            .arg(Stato.AllievoCorrenteCod)
            .arg(Stato.AllievoCorrenteCat)
            .arg(int(Stato.AllievoCorrenteLng))
            .arg(a.NumDomXkeyTot)
            .arg(a.ArrDomkeySeq[ksNormali].NumeroDomande)
            .arg(a.ArrDomkeySeq[ksDifficili].NumeroDomande)
            .arg(a.ArrDomkeySeq[ksDubbie].NumeroDomande)
            .arg(a.ArrDomkeySeq[ksErrori].NumeroDomande)
            .arg(a.ArrDomkeySeq[ksEsame].NumeroDomande)
            .arg(immagine, cartellaKey);
    const auto fallita = [&](const QString& log) {
        WriteLog({}, 2, QStringLiteral("TFormKey.Build_NewKey() > ") + log);
        return false;
    };
    bool riuscita = false;
    [&] {
        if (!Drives.DrivePronto(unita) || !liveForm<TFormSimVr>() || !Stato.DataSetKey()) {
            fallita(QString::fromUtf8("Errore, l'unità ") + unita + QString::fromUtf8(" non è accessibile - "));
            return;
        }
        // The student's own answers on the stick would be lost unless imported first.
        if (TKeyDrives::risposteAllievoSu(Drives.cartella(unita), Stato.AllievoCorrenteCod) &&
            messages().DialogQuery(this, pmaCenter,
                                   {QStringLiteral("Scrittura chiavetta USB"),
                                    QStringLiteral("La chiavetta contiene le risposte dell'allievo ") +
                                        TrkToolsText::PadL0(Stato.AllievoCorrenteCod, 4) +
                                        QString::fromUtf8(".<br>Se non sono state importate andranno perse: "
                                                          "sovrascrivere la chiavetta?"),
                                    QStringLiteral("TFormKey.Build_NewKey()")}) != MessageService::mrOk) {
            Stato.KeyOperation = koAbort;
            AvanzaProgresso(0);
            return;
        }
        MostraStato(QStringLiteral("Fase 1 di 3 - preparazione dell'archivio custom per l'allievo ") +
                        TrkToolsText::PadL0(Stato.AllievoCorrenteCod, 4) + QStringLiteral(": ") +
                        TrkToolsText::WUcase(
                            (Stato.AllievoCorrenteCog + QLatin1Char(' ') + Stato.AllievoCorrenteNom).toLower()) +
                        QStringLiteral("..."),
                    false);
        TStickTransfer trasferimento;
        trasferimento.SetupContenuti = NomeSetupContenuti(Stato.ContenutiKey, Stato.AllievoCorrenteLng);
        // Asked only when the school has the setup: without it there is nothing to include.
        if (!trasferimento.FileSetup().isEmpty() &&
            messages().DialogQuery(this, pmaLeft,
                                   {QStringLiteral("Scrittura chiavetta USB"),
                                    QString::fromUtf8("È stato incluso il setup di installazione dei contenuti "
                                                      "multimediali,<br>la sua dimensione comporterà l'aumento del "
                                                      "tempo di copia."),
                                    QStringLiteral("Si desidera copiare il setup in questa fase?"),
                                    QStringLiteral("TFormOpzioni.TestAllignServer()")}) != MessageService::mrOk) {
            Stato.ContenutiKey = 0;
            trasferimento.SetupContenuti.clear();
        }
        const QDateTime inizio = platform::clock().now();
        SeededRandomSource caso(QRandomGenerator::global()->generate());
        TStickArchive archivio(liveForm<TFormSimVr>()->Session(), caso);
        archivio.NumDomXScheda = Stato.NumDomXScheda;
        archivio.AvanzaProgresso = [this](int p) { return AvanzaProgresso(p); };
        archivio.MostraStato = [this](const QString& t, bool e) { MostraStato(t, e); };
        QString nomeArchivio;
        const TStickArchive::Studente studente{Stato.AllievoCorrenteCod, Stato.AllievoCorrenteCog,
                                               Stato.AllievoCorrenteNom, Stato.AllievoCorrenteCat,
                                               int(Stato.AllievoCorrenteLng)};
        if (!archivio.MakeKeyArchive(immagine, *Stato.DataSetKey(), studente, a.ArrDomkeySeq, a.NumDomXkeyTot,
                                     nomeArchivio)) {
            fallita(QStringLiteral("Errore durante la creazione dell'archivio allievo - ") + contesto);
            return;
        }
        if (AvanzaProgresso(ProgressBar->value()))
            return;
        MostraStato(QStringLiteral("Fase 2 di 3 - costruzione dell'immagine della chiavetta su disco locale..."),
                    false);
        trasferimento.modo = studentSession().ModoQuiz;
        trasferimento.AvanzaProgresso = archivio.AvanzaProgresso;
        trasferimento.MostraStato = archivio.MostraStato;
        trasferimento.MostraLogCopie = [this](const QString& titolo, const QString& testo) {
            mostraLogCopie(titolo, testo);
        };
        trasferimento.AttesaSetup = [this](bool inizio) {
            if (inizio)
                LbTipoSel->setText(QStringLiteral("Attendere qualche minuto, caricamento in corso..."));
            // No range: the bar runs to and fro while the setup is copied.
            ProgressBar->setRange(0, inizio ? 0 : 1000);
            QCoreApplication::processEvents();
        };
        const QString nome = QFileInfo(nomeArchivio).fileName();
        qint64 dimensione = 0;
        if (!trasferimento.ExtractFileKey(immagine, nome, dimensione)) {
            fallita(QStringLiteral("Errore durante l'estrazione dei files dell'allievo - ") + contesto);
            return;
        }
        if (AvanzaProgresso(ProgressBar->value()))
            return;
        if (!trasferimento.WriteFileKey(immagine, cartellaKey, unita, nome)) {
            fallita(QStringLiteral("Errore durante la scrittura dei files sulla chiavetta - ") + contesto);
            return;
        }
        MostraStato(QStringLiteral("Copia dei files avvenuta con successo! Tempo impiegato: ") +
                        TempoImpiegato(inizio.secsTo(platform::clock().now())),
                    false);
        TrkToolsText::Delay(1500);
        LbTipoSel->setText(QStringLiteral("Caricamento chiavetta terminato con successo."));
        SpProgress->hide();
        riuscita = true;
    }();
    ProgressBar->setValue(0);
    QCoreApplication::processEvents();
    if (!riuscita && Stato.KeyOperation != koAbort) {
        SpProgress->hide();
        LbTipoSel->setText(QStringLiteral("Errore! Caricamento chiavetta non riuscito."));
        PlayBeep(1);
        TrkToolsText::Delay(3000);
    }
    return riuscita;
}

void TFormKey::BtKeyWriteClick() {
    if (Stato.KeyOperation == koWrite) {
        Stato.KeyOperation = koAbort;
        MostraStato(QStringLiteral("Attendere... richiesta di interruzione dall'utente..."), true);
        return;
    }
    if (Stato.KeyOperation != koNone)
        return;
    Stato.KeyOperation = koWrite;
    BtKeyWrite->setText(QStringLiteral("Annulla"));
    for (QWidget* w : std::initializer_list<QWidget*>{ListDrivesUSB, BtUsbKey, IbTipoDomande, IbCustomKeys, SpCntKey})
        w->setEnabled(false);
    AbilitaContatori(false);
    const bool scritta = Build_NewKey();
    if (!scritta && Stato.KeyOperation != koAbort) {
        PlayBeep(2);
        TrkToolsText::Delay(2000);
    }
    if (VerificaDriveSelezionato() || Drives.DriveSelezionatoPronto()) {
        if (scritta) {
            MostraStato(
                QString::fromUtf8("Copia dei files avvenuta con successo! Disconnessione dell'unità in corso..."),
                false);
            if (Drives.EspelliDrive(Drives.selezionata)) {
                MostraStato(QString::fromUtf8("Chiavetta scritta e verificata. È ora possibile disconnetterla in "
                                              "sicurezza."),
                            false);
                PlayBeep(5);
            } else {
                MostraStato(QString::fromUtf8("Chiavetta scritta e verificata ma l'unità non è stata disconnessa."),
                            false);
            }
            TrkToolsText::Delay(1200);
            if (CaricaListaDrives() == 0)
                TrkToolsText::Delay(1700);
        }
        InitInterface(true);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{ListDrivesUSB, BtUsbKey, IbTipoDomande, IbCustomKeys, SpCntKey})
        w->setEnabled(true);
    Stato.KeyOperation = koNone;
    BtKeyWrite->setText(QStringLiteral("SCRITTURA"));
}

void TFormKey::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    WriteLog({}, 5, QStringLiteral("TFormKey.FormShow() > Show form key"));
    ResizeInterfaccia(displayState().vtScreenMode);
    Stato.Assegnazione.N = NumeroMAXdomandeKey;
    QMetaObject::invokeMethod(this, &TFormKey::FormActivate, Qt::QueuedConnection);
}

void TFormKey::FormActivate() {
    if (m_attivata)
        return;
    m_attivata = true;
    const WaitCursor attesa;
    Stato.ContenutiKey = contenuti_key::Iniziali;
    InitInterface(true);
    MostraRiepilogo();
    CaricaListaDrives();
    AbilitaContatori(false);
    m_watcher->start();
    if (Opzioni.Param_EDisplay.GetParameter(QStringLiteral("PImgsFormsFade")) == QLatin1String("Abilitata")) {
        const bool minime =
            Opzioni.Param_EDisplay.GetParameter(QStringLiteral("PGraphPerform")) == QLatin1String("Minime");
        fadeWindow(this, 0, 255, minime ? 35 : 5, minime ? 0 : 2);
    }
    setWindowOpacity(1.0);
}

void TFormKey::closeEvent(QCloseEvent* event) {
    // A reading in progress is only asked to stop: it still works on this window.
    if (Stato.KeyOperation == koRead) {
        event->ignore();
        BtKeyAnnullaClick();
        return;
    }
    m_watcher->stop();
    setWindowOpacity(0.0);
    if (Drives.DriveSelezionatoPronto())
        Drives.EspelliDrive(Drives.selezionata);
    WriteLog({}, 5, QStringLiteral("TFormKey.FormClose() > Close form key"));
    QDialog::closeEvent(event);
}

void TFormKey::keyPressEvent(QKeyEvent* event) {
    // Esc is the exit button: while an operation runs it only asks to stop.
    if (event->key() == Qt::Key_Escape) {
        BtKeyAnnullaClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormKey::BtKeyAnnullaClick() {
    if (Stato.KeyOperation == koWrite || Stato.KeyOperation == koRead) {
        Stato.KeyOperation = koAbort;
        MostraStato(QStringLiteral("Attendere... richiesta di interruzione dall'utente..."), true);
        return;
    }
    close();
}

void TFormKey::BtRisultatiClick() {
    if (Stato.KeyOperation != koNone || !m_owner.mostraRisultati)
        return;
    m_owner.mostraRisultati(TrkToolsText::PadL0(Stato.AllievoCorrenteCod, 4), Stato.AllievoCorrenteCog,
                            Stato.AllievoCorrenteNom, Stato.AllievoCorrenteDfr, Stato.AllievoCorrenteCat);
}

void TFormKey::ParamListKeyClick(int riga) {
    const QString selezionata = Drives.selezionata;
    switch (riga) {
    case ParamKeyRefresh:
        CaricaListaDrives();
        LbSpKeyDrv->setText(ListDrivesUSB->count() < 2 ? QString::fromUtf8("Non ci sono unità removibili disponibili")
                                                       : QString::fromUtf8("Lista delle unità removibili aggiornata"));
        break;
    case ParamKeyBrowse:
        if (!Drives.DrivePronto(selezionata) || !platform::drives().openFolder(Drives.cartella(selezionata)))
            LbSpKeyDrv->setText(QString::fromUtf8("Unità removibile non disponibile"));
        break;
    case ParamKeyEject:
        if (!selezionata.isEmpty()) {
            Drives.EspelliDrive(selezionata);
            LbSpKeyDrv->setText(Drives.LbSpKeyDrv);
            CaricaListaDrives();
        }
        break;
    case ParamKeyFormat:
        if (!selezionata.isEmpty()) {
            Drives.FormattaDrive(selezionata, [&] {
                return messages().DialogQuery(this, pmaCenter,
                                              {QStringLiteral("Formattazione chiavetta"),
                                               QString::fromUtf8("Tutti i dati dell'unità ") + selezionata +
                                                   QString::fromUtf8(" saranno cancellati.<br>Formattare l'unità?"),
                                               QStringLiteral("TFormKey.FormattaDrive()")}) == MessageService::mrOk;
            });
            LbSpKeyDrv->setText(Drives.LbSpKeyDrv);
            CaricaListaDrives();
        }
        break;
    case ParamKeyAutoplay: {
        m_autoplay = !m_autoplay;
        rkTools.SetKeyDrivesAutoRun(m_autoplay);
        ParamListKey->item(riga)->setText(QString::fromUtf8("Autoplay per le unità removibili: ") +
                                          (m_autoplay ? QStringLiteral("Attivato") : QStringLiteral("Disattivato")) +
                                          QString::fromUtf8(" [è richiesto il riavvio]"));
        LbSpKeyDrv->setText(m_autoplay ? QString::fromUtf8("Autorun per le unità removibili attivato")
                                       : QString::fromUtf8("Autorun per le unità removibili disattivato"));
        break;
    }
    case ParamKeyClear: {
        SpKeyDrives->hide();
        const auto avviso = messages().MessaggioAvviso(
            pmaCenter,
            QStringLiteral("Eliminazione di tutti i file e cartelle di Vantorigo dalla chiavetta.<br>Non verranno "
                           "rimossi eventuali contenuti preesistenti. Attendere..."),
            1500, true);
        Stato.KeyOperation = koWrite;
        for (QWidget* w : std::initializer_list<QWidget*>{ListDrivesUSB, BtUsbKey, IbTipoDomande, SpCntKey})
            w->setEnabled(false);
        AbilitaContatori(false);
        if (!selezionata.isEmpty()) {
            Drives.PulisciChiavetta(selezionata, [this](const QString& codice) {
                return messages().DialogQuery(this, pmaCenter,
                                              {QStringLiteral("Pulizia chiavetta"),
                                               QString::fromUtf8("La chiavetta contiene l'archivio dell'allievo ") +
                                                   codice +
                                                   QString::fromUtf8(" con le risposte date.<br>Eliminare comunque "
                                                                     "Vantorigo dalla chiavetta?"),
                                               QStringLiteral("TFormKey.PulisciChiavetta()")}) == MessageService::mrOk;
            });
        }
        WriteLog({}, 4,
                 QStringLiteral("TFormKey.ParamListKeyParamClick() > Eliminazione di Vantorigo dalla chiavetta"));
        messages().ChiudiAvviso(avviso);
        InitInterface(true);
        VerificaDriveSelezionato();
        break;
    }
    default:
        break;
    }
}

bool MakeCustomKey(const QString& KAllievo, const QString& CAllievo, const QString& NAllievo, const QString& PAllievo,
                   TLinguaggioId LAllievo, const StickWindowOwner& owner) {
    const WaitCursor attesa;
    const TKeyGlobalsGuard ripristino(&initMasterFilesOfLogin);
    if (liveForm<TFormKey>())
        return liveForm<TFormKey>()->isVisible();
    TKeyAllievo stato;
    stato.hooks.initMasterFiles = &initMasterFilesOfLogin;
    stato.AllievoCorrenteCod = 0;
    if (!stato.LoadNewAllievoCorrente(KAllievo, CAllievo, NAllievo, PAllievo, LAllievo, true))
        return false;
    bool mostrata = false;
    try {
        TFormKey finestra(stato, owner);
        formsRegistry().publish(TFormKey::kForm, &finestra);
        stato.ImpostaModoKey(ModalitaDaCodice(PAllievo));
        showModal(&finestra);
        mostrata = true;
    } catch (const std::exception& e) {
        const QString causa = QString::fromUtf8(e.what());
        WriteLog(
            {}, 2,
            QStringLiteral("TFormKey/MakeCustomKey() > Errore di apertura della finestra chiavette USB - Allievo: ") +
                KAllievo + QStringLiteral(" Eccezione - ") + causa);
        messages().vTShowMessage(nullptr, {QString::fromUtf8("È avvenuto un errore durante l'apertura della finestra "
                                                             "chiavette USB."),
                                           QStringLiteral("TFormKey/MakeCustomKey() - Allievo: ") + KAllievo +
                                               QStringLiteral(" - ") + causa});
    }
    return mostrata;
}
