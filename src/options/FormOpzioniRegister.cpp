// The register of students (page 4) and the backup and update page (page 3) of the options window.

#include "core/DisplayState.h"
#include "options/FormOpzioni.h"

#include "core/Globals.h"
#include "core/MessageService.h"
#include "options/ParameterTree.h"
#include "platform/PrintBackend.h"
#include "platform/PrintModule.h"
#include "quiz/FormArgomenti.h"
#include "register/GrAllieviDelegate.h"
#include "register/StudentsListPrint.h"
#include "results/FormRisultati.h"
#include "settings/Opzioni.h"
#include "shell/FormLogin.h"
#include "shell/LoginShell.h"
#include "stick/FormKey.h"
#include "students/Allievi.h"
#include "widgets/SmoothPanel.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using G = AllieviGrid;

// Normal and wide width of each column shown; the average takes what is left.
struct Larghezza {
    int colonna;
    // A width of 0 hides the column in that layout, as ColLinguaAudio is hidden in the normal one.
    int normale;
    int larga;
};
// ColMedia is missing on purpose of the layout rule: impostaColonne sizes it apart, by stretching
// it or with kAverageWidthNormal.
constexpr Larghezza kLarghezze[] = {
    {G::ColCodice, 50, 53}, {G::ColCognomeNome, 220, 240}, {G::ColChiave, 75, 80},
    {G::ColSchede, 55, 55}, {G::ColGiudizio, 110, 115},    {G::ColCatPat, 55, 55},
    {G::ColScadFr, 70, 70}, {G::ColLinguaTesti, 49, 53},   {G::ColLinguaAudio, 0, 53},
};

constexpr int kAverageWidthNormal = 55; // "MEDIA" and "10,0" whole

// The button takes no focus, so a click leaves the keyboard where it was, in the list or in the
// search field.
QToolButton* pulsante(QWidget* parent, const char* nome, const QString& testo, const QString& suggerimento) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(nome));
    b->setText(testo);
    b->setToolTip(suggerimento);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(30);
    b->setStyleSheet(QStringLiteral("QToolButton { font: bold 8pt \"Arial\"; color: #3A4D2B; }"
                                    "QToolButton:disabled { color: #A8B0A4; }"));
    return b;
}

QProgressBar* barra(QWidget* parent) {
    auto* b = new QProgressBar(parent);
    b->setRange(0, 100);
    b->setValue(0);
    b->setTextVisible(false);
    b->setFixedHeight(14);
    return b;
}

} // namespace

// The options tree takes the width that is left, beside a column of two fixed-size panels. The
// progress bars and labels made here are the ones AggiornaInfoBakUpd writes to, so the page has to
// exist before that is called.
QWidget* TFormOpzioni::buildBackupPage() {
    auto* page = new QWidget(Pager_Impostazioni);
    auto* layout = new QHBoxLayout(page);
    Param_EBakUpd = new ParameterTree(Opzioni.Param_EBakUpd, page);
    Param_EBakUpd->addAllOptions();
    layout->addWidget(Param_EBakUpd, 1);

    auto* side = new QVBoxLayout;
    // Label and bar come in as references to pointers, because the lambda creates them and stores
    // them in the members it is given. It also adds the panel to the side column, so the order of
    // the calls is the order on screen.
    const auto pannello = [&](const QString& titolo, QLabel*& etichetta, QProgressBar*& progresso) {
        auto* p = new SmoothPanel(page);
        p->setCaption(titolo);
        p->setFixedSize(320, 120);
        auto* inside = new QVBoxLayout(p);
        // The shadow is drawn inside the panel's own area, so the right and bottom margins grow by
        // its size to keep the contents off it.
        inside->setContentsMargins(12, 8, 12 + SmoothPanel::kShadow, 12 + SmoothPanel::kShadow);
        etichetta = new QLabel(p);
        etichetta->setWordWrap(true);
        progresso = barra(p);
        inside->addWidget(etichetta);
        inside->addWidget(progresso);
        side->addWidget(p);
        return p;
    };
    PnBackup = pannello(QStringLiteral("Backup"), lbBackup, PBarBackup);
    // Replaces the height of 120 set by pannello(), to make room for the row of buttons under the
    // bar.
    PnBackup->setFixedSize(320, 160);
    auto* comandiBackup = new QHBoxLayout;
    BtMakeBackup = new QPushButton(QStringLiteral("Esegui backup"), PnBackup);
    BtMakeBackup->setObjectName(QStringLiteral("BtMakeBackup"));
    BtMakeBackup->setToolTip(QStringLiteral("Avvia il backup completo di tutti gli allievi"));
    BtRestoreBackup = new QPushButton(QStringLiteral("Ripristina backup"), PnBackup);
    BtRestoreBackup->setObjectName(QStringLiteral("BtRestoreBackup"));
    BtRestoreBackup->setToolTip(QStringLiteral("Ripristina il backup completo di tutti gli allievi"));
    comandiBackup->addWidget(BtMakeBackup);
    comandiBackup->addWidget(BtRestoreBackup);
    // The cast relies on the QVBoxLayout that pannello() installed in the panel.
    static_cast<QVBoxLayout*>(PnBackup->layout())->addLayout(comandiBackup);
    connect(BtMakeBackup, &QPushButton::clicked, this, &TFormOpzioni::BtMakeBackupClick);
    connect(BtRestoreBackup, &QPushButton::clicked, this, &TFormOpzioni::BtRestoreBackupClick);
    PnUpdate = pannello(QStringLiteral("Aggiornamenti"), LbInternet, PBarUpdate);
    lbBackup->setObjectName(QStringLiteral("lbBackup"));
    LbInternet->setObjectName(QStringLiteral("LbInternet"));
    side->addStretch();
    layout->addLayout(side);
    return page;
}

// Only builds the widgets, from top to bottom: commands, search bar, list, detail text, edit
// panel. bindRegister connects them afterwards, and impostaColonne sets the column widths, which
// depend on the screen mode.
QWidget* TFormOpzioni::buildRegisterPage() {
    auto* page = new QWidget(Pager_Impostazioni);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    EpSituazione = new SmoothPanel(page);
    EpSituazione->setObjectName(QStringLiteral("EpSituazione"));
    layout->addWidget(EpSituazione, 1);
    auto* inside = new QVBoxLayout(EpSituazione);
    inside->setContentsMargins(8, 4, 8 + SmoothPanel::kShadow, 8 + SmoothPanel::kShadow);

    auto* comandi = new QHBoxLayout;
    comandi->setSpacing(2);
    TbAdd =
        pulsante(EpSituazione, "TbAdd", QStringLiteral("Nuovo"), QStringLiteral("Creazione di un nuovo allievo [+]"));
    TbDel = pulsante(EpSituazione, "TbDel", QStringLiteral("Elimina"),
                     QStringLiteral("Eliminazione degli allievi selezionati [-]"));
    TbMod = pulsante(EpSituazione, "TbMod", QStringLiteral("Modifica"),
                     QStringLiteral("Modifica dati per l'allievo selezionato [Invio]"));
    TbGraph = pulsante(EpSituazione, "TbGraph", QStringLiteral("Risultati"),
                       QStringLiteral("Visualizza i risultati dell'allievo selezionato [Spazio]"));
    TbRefresh = pulsante(EpSituazione, "TbRefresh", QStringLiteral("Aggiorna"),
                         QStringLiteral("Aggiornamento dei dati relativi agli allievi in elenco [F5]"));
    TbReset = pulsante(EpSituazione, "TbReset", QStringLiteral("Azzera"),
                       QStringLiteral("Azzeramento totale degli archivi degli allievi selezionati [F12]"));
    TbPrint = pulsante(EpSituazione, "TbPrint", QStringLiteral("Stampa"),
                       QStringLiteral("Stampa della lista degli allievi in elenco [F11]"));
    TbSearch = pulsante(EpSituazione, "TbSearch", QStringLiteral("Ricerca"),
                        QStringLiteral("Ricerca del campo digitato in tutto l'elenco [F3]"));
    BtPower = pulsante(EpSituazione, "BtPower", QStringLiteral("Spegni"),
                       QStringLiteral("Spegnimento di tutti i computers con Vantorigo in rete locale [CTRL+ALT+ESC]"));
    BtKey = pulsante(EpSituazione, "BtKey", QStringLiteral("USB"),
                     QStringLiteral("Creazione e lettura chiavette USB [F4]"));
    for (QToolButton* b : {TbAdd, TbDel, TbMod, TbGraph, TbRefresh, TbReset, TbPrint, TbSearch})
        comandi->addWidget(b);
    // What is added after the stretch is pushed to the right edge, so the USB and power buttons
    // stand apart from the commands on the list.
    comandi->addStretch();
    comandi->addWidget(BtKey);
    comandi->addWidget(BtPower);
    inside->addLayout(comandi);

    PnRicerca = new QWidget(EpSituazione);
    auto* ricerca = new QHBoxLayout(PnRicerca);
    ricerca->setContentsMargins(0, 0, 0, 0);
    ricerca->addWidget(new QLabel(QStringLiteral("RICERCA: "), PnRicerca));
    Ed_Ricerca = new QLineEdit(PnRicerca);
    Ed_Ricerca->setObjectName(QStringLiteral("Ed_Ricerca"));
    Ed_Ricerca->setMaxLength(25);
    Ed_Ricerca->setFixedWidth(220);
    BtRicercaIndietro = pulsante(PnRicerca, "BtRicercaIndietro", QStringLiteral("<"), QStringLiteral("Indietro"));
    BtRicercaAvanti = pulsante(PnRicerca, "BtRicercaAvanti", QStringLiteral(">"), QStringLiteral("Avanti"));
    // Overrides the minimum height of 30 set by pulsante(), so that the search bar stays low.
    for (QToolButton* b : {BtRicercaIndietro, BtRicercaAvanti})
        b->setMinimumSize(30, 24);
    ricerca->addWidget(Ed_Ricerca);
    ricerca->addWidget(BtRicercaIndietro);
    ricerca->addWidget(BtRicercaAvanti);
    ricerca->addStretch();
    PnRicerca->hide();
    inside->addWidget(PnRicerca);

    GrAllievi = new QTableView(EpSituazione);
    GrAllievi->setObjectName(QStringLiteral("GrAllievi"));
    // The view does not own its model, so Situazione has to outlive it. Setting the model also
    // creates the selection model that bindRegister connects to; a later setModel would replace it
    // and lose those connections.
    GrAllievi->setModel(&Situazione.GrAllievi);
    GrAllievi->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrAllievi->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // No cell is edited in place: changes go through the detail panel, where they are checked.
    GrAllievi->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrAllievi->setAlternatingRowColors(true);
    GrAllievi->verticalHeader()->hide();
    GrAllievi->verticalHeader()->setDefaultSectionSize(24);
    GrAllievi->horizontalHeader()->setSectionsClickable(true);
    GrAllievi->horizontalHeader()->setHighlightSections(false);
    GrAllievi->setContextMenuPolicy(Qt::CustomContextMenu);
    // setItemDelegate does not take ownership; the parent given here is what deletes the delegate.
    // The pointer is kept because bindRegister and mostraSituazione pass state to it.
    GrAllieviCelle = new GrAllieviDelegate(GrAllievi);
    GrAllievi->setItemDelegate(GrAllieviCelle);
    inside->addWidget(GrAllievi, 1);

    EpDettaglio = new QLabel(EpSituazione);
    EpDettaglio->setObjectName(QStringLiteral("EpDettaglio"));
    EpDettaglio->setTextFormat(Qt::RichText);
    EpDettaglio->setMinimumHeight(48);
    EpDettaglio->setStyleSheet(QStringLiteral("background: #E7EFE0; border: 1px solid #B0CAA4; padding: 4px;"));
    inside->addWidget(EpDettaglio);
    inside->addWidget(buildDetailPanel(EpSituazione));

    PopupSitua = new QMenu(GrAllievi);
    PpModificaAllievo = PopupSitua->addAction(QStringLiteral("Modifica allievo"));
    PpCancellaSelezionati = PopupSitua->addAction(QStringLiteral("Cancella selezionati"));
    PpNuovoAllievo = PopupSitua->addAction(QStringLiteral("Nuovo allievo"));
    PopupSitua->addSeparator();
    PpUsbKey = PopupSitua->addAction(QStringLiteral("Chiavette USB"));
    PpVisualizzaRisultati = PopupSitua->addAction(QStringLiteral("Visualizza risultati"));
    // Left empty here; bindRegister adds its entries from a table.
    PpResetSelezionati = PopupSitua->addMenu(QStringLiteral("Reset selezionati..."));
    PopupSitua->addSeparator();
    PpAggiornaElenco = PopupSitua->addAction(QStringLiteral("Aggiorna elenco"));
    PpStampaElenco = PopupSitua->addAction(QStringLiteral("Stampa elenco"));
    PpRicercaInElenco = PopupSitua->addAction(QStringLiteral("Ricerca in elenco"));
    return page;
}

// Joins the finished page to the logic. The hooks let Situazione, EliminaAzzera and PowerOff reach
// the window without knowing its widgets, and the connections send buttons, menu and list to the
// same methods. Call it once, after buildRegisterPage: a second call would connect everything
// twice, and a toggle such as TbSearchClick would then undo itself. Many of the lambdas hold this,
// so the hooks must not be called after the window is gone.
void TFormOpzioni::bindRegister() {
    Situazione.hooks.showWarning = [this](const QString& text, const QString& hint) {
        LabelWarning->setText(text);
        LabelWarning->setToolTip(hint);
        LabelWarning->show();
    };
    Situazione.hooks.serverNonPreparato = [] {
        // The login form may not exist at this moment, so it is looked up on each call, and its
        // timer is stopped only while the form is visible.
        if (liveForm<TFormLogin>() && liveForm<TFormLogin>()->isVisible() && liveForm<TFormLogin>()->TimerActivate)
            liveForm<TFormLogin>()->TimerActivate->stop();
    };
    Situazione.hooks.mostraRisultati = [](ClientDataSet* archivio, ClientDataSet* storico) {
        MostraRisultati(archivio, storico, 3);
    };
    // The way back from the data to the screen: Situazione changes its own state and
    // mostraSituazione copies that state to the widgets.
    Situazione.hooks.changed = [this] { mostraSituazione(); };
    Situazione.hooks.initMasterFiles = &initMasterFilesOfLogin;
    Situazione.hooks.mostraChiavette = [this](const QString& K, const QString& C, const QString& N, const QString& P,
                                              TLinguaggioId L) {
        StickWindowOwner owner;
        owner.window = this;
        // Captures only the window and none of the outer parameters, whose names it reuses for its
        // own.
        owner.mostraRisultati = [this](const QString& K, const QString& C, const QString& N, const QString& D,
                                       const QString& P) { Situazione.VisualizzaRisultati(K, C, N, D, P); };
        return MakeCustomKey(K, C, N, P, L, owner);
    };
    connect(BtKey, &QToolButton::clicked, this, [this] { eseguiComando(TComandoSitua::Chiavette); });
    connect(PpUsbKey, &QAction::triggered, this, [this] { eseguiComando(TComandoSitua::Chiavette); });
    bindDetailPanel();
    powerOffOrder = [this] { BtPowerClick(); };
    PowerOff.closeWindow = [this] { close(); };
    // The delegate gets its answer from the current state at each call, so nothing has to be
    // updated when the mode changes. During an edit all rows but the selected one count as hidden,
    // during an insertion all of them, and in other modes none. The row passed in counts from 1,
    // like RigaSelezionata.
    GrAllieviCelle->rigaNascosta = [this](int riga) {
        const TDetailmode modo = Situazione.DetailStatus;
        return (modo == dtmEditing && riga != Situazione.RigaSelezionata) || modo == dtmInsert;
    };

    connect(TbGraph, &QToolButton::clicked, this, &TFormOpzioni::TbGraphClick);
    connect(TbRefresh, &QToolButton::clicked, this, &TFormOpzioni::TbRefreshClick);
    connect(TbPrint, &QToolButton::clicked, this, &TFormOpzioni::TbPrintClick);
    connect(TbSearch, &QToolButton::clicked, this, &TFormOpzioni::TbSearchClick);
    // The button runs whatever powerOffOrder holds at the moment of the click, so replacing it
    // needs no new connection; an empty one is skipped.
    connect(BtPower, &QToolButton::clicked, this, [this] {
        if (powerOffOrder)
            powerOffOrder();
    });
    // Without a live TFormArgomenti the answer is an empty set of topics.
    EliminaAzzera.hooks.sceltaArgomenti.sceltaArgomenti = [](ClientDataSet& archivio, TTipoSequenza tipo) {
        return liveForm<TFormArgomenti>() ? liveForm<TFormArgomenti>()->SceltaPerReset(archivio, tipo) : TTopicSet();
    };
    connect(TbDel, &QToolButton::clicked, this, &TFormOpzioni::TbDelClick);
    connect(PpCancellaSelezionati, &QAction::triggered, this, &TFormOpzioni::TbDelClick);
    connect(TbReset, &QToolButton::clicked, this, &TFormOpzioni::TbResetClick);
    struct VoceReset {
        const char* testo;
        TTipoSequenza tipo;
        bool perArgomento;
    };
    // One entry for each line of the reset submenu, in the order shown. The last value tells
    // whether the topics are to be chosen first or the whole type is reset.
    static constexpr VoceReset kVociReset[] = {
        {"Reset totale", tsAll, false},
        {"Tutte le domande normali", tsNormale, false},
        {"Domande normali per argomento", tsNormale, true},
        {"Tutte le domande difficili", tsDifficile, false},
        {"Domande difficili per argomento", tsDifficile, true},
        {"Tutte le domande dubbie", tsDubbia, false},
        {"Domande dubbie per argomento", tsDubbia, true},
        {"Tutte le schede esame", tsEsame, false},
    };
    for (const VoceReset& voce : kVociReset) {
        QAction* azione = PpResetSelezionati->addAction(QString::fromUtf8(voce.testo));
        // Each action keeps its own copy of the entry, since the loop variable is gone when the
        // user clicks.
        connect(azione, &QAction::triggered, this, [this, voce] { ResetArchivi(voce.tipo, voce.perArgomento); });
    }
    // Remembers the order in which rows were picked, which the selection model does not give. It
    // reports single cells, so a selected row turns up once for each column and contains() lets it
    // in only once. Clicking row 4 and then adding row 2 gives [4, 2], counted from 0.
    connect(GrAllievi->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& scelte, const QItemSelection& tolte) {
                for (const QModelIndex& i : tolte.indexes())
                    m_ordineSelezione.removeAll(i.row());
                for (const QModelIndex& i : scelte.indexes())
                    if (!m_ordineSelezione.contains(i.row()))
                        m_ordineSelezione.append(i.row());
            });
    connect(PpVisualizzaRisultati, &QAction::triggered, this, &TFormOpzioni::TbGraphClick);
    connect(PpAggiornaElenco, &QAction::triggered, this, &TFormOpzioni::TbRefreshClick);
    connect(PpStampaElenco, &QAction::triggered, this, &TFormOpzioni::TbPrintClick);
    connect(PpRicercaInElenco, &QAction::triggered, this, &TFormOpzioni::TbSearchClick);
    connect(GrAllievi, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupSitua->popup(GrAllievi->viewport()->mapToGlobal(at)); });
    // A double click stands for the results button, so it obeys the same enabled state.
    connect(GrAllievi, &QAbstractItemView::doubleClicked, this, [this] {
        if (TbGraph->isEnabled())
            TbGraphClick();
    });
    connect(GrAllievi->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFormOpzioni::GrAllieviFixedCellClick);
    connect(GrAllievi->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Also ends the loop with mostraSituazione, whose setCurrentIndex leads back here:
                // with RigaSelezionata at 5 the current row is 4, and 4 + 1 matches, so nothing
                // more is done.
                if (!current.isValid() || current.row() + 1 == Situazione.RigaSelezionata)
                    return;
                Situazione.SelezionaRiga(current.row() + 1);
                // Moving through the list refreshes the detail text directly, without depending on
                // the changed hook.
                EpDettaglio->setText(testoDettaglio());
            });
    // textEdited comes from typing only, so the clear() in TbSearchClick starts no search. One
    // character is not enough; the search begins with the second.
    connect(Ed_Ricerca, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (PnRicerca->isVisible() && text.size() > 1)
            Ed_RicercaSearch(false);
    });
    connect(BtRicercaIndietro, &QToolButton::clicked, this, [this] { Ed_RicercaSearch(true); });
    connect(BtRicercaAvanti, &QToolButton::clicked, this, [this] { Ed_RicercaSearch(false); });
}

bool TFormOpzioni::InitSituazioneAll() {
    return Situazione.InitSituazioneAll();
}

// Adapts the list, its delegate and the detail panel to the screen mode, with every mode but
// smNormal treated as wide. It can be repeated: each property it touches is set in both
// directions.
void TFormOpzioni::impostaColonne() {
    const bool larga = displayState().vtScreenMode != smNormal;
    QHeaderView* header = GrAllievi->horizontalHeader();
    // First a general rule by position, then the table corrects it. A new column placed after
    // ColLinguaAudio stays hidden unless the table lists it.
    for (int c = 0; c < G::NumColonne; ++c)
        GrAllievi->setColumnHidden(c, c == G::ColRecord || c > G::ColLinguaAudio);
    for (const Larghezza& l : kLarghezze) {
        const int w = larga ? l.larga : l.normale;
        // In the normal layout ColLinguaAudio has width 0 and is hidden, although the loop above
        // had just shown it; in the wide one it comes back at 53.
        GrAllievi->setColumnHidden(l.colonna, w == 0);
        if (w > 0)
            GrAllievi->setColumnWidth(l.colonna, w);
    }
    // The average takes the rest of the grid; in the 1024 x 768 layout the grid is too narrow for
    // that rest to hold even its header, so there the name gives up what the average needs.
    header->setSectionResizeMode(G::ColMedia, larga ? QHeaderView::Stretch : QHeaderView::Interactive);
    header->setSectionResizeMode(G::ColCognomeNome, larga ? QHeaderView::Interactive : QHeaderView::Stretch);
    // Needed only here, where the column is Interactive. When it stretches, the header works out
    // its width and would override this one.
    if (!larga)
        GrAllievi->setColumnWidth(G::ColMedia, kAverageWidthNormal);
    GrAllieviCelle->mediaComeBarra = larga;
    // The fields follow the same mode as the columns, because both share the width of the
    // register.
    layOutDetailFields(larga);
}

// The full load: columns first, so the rows appear at their final widths, then the students, then
// the dates on the backup page. ReloadSituazione repeats only the middle step.
void TFormOpzioni::LoadSituazione(int SortByCol) {
    impostaColonne();
    Situazione.LoadSituazione(SortByCol);
    AggiornaInfoBakUpd();
}

void TFormOpzioni::ReloadSituazione(int SortByCol) {
    Situazione.ReloadSituazione(SortByCol);
}

// Copies the whole state of Situazione to the widgets: caption, selected row, detail text and
// enabled commands. It decides nothing itself, so a change belongs in Situazione first and appears
// here afterwards.
void TFormOpzioni::mostraSituazione() {
    EpSituazione->setCaption(Situazione.Caption);
    GrAllieviCelle->coloriErrore = Situazione.ColoriErrore;
    const int riga = Situazione.RigaSelezionata - 1;
    // RigaSelezionata at 0 gives -1, which means no row: the view then keeps its selection. The
    // upper limit covers a list that has become shorter.
    if (riga >= 0 && riga < Situazione.GrAllievi.rowCount()) {
        const QModelIndex cella = Situazione.GrAllievi.index(riga, G::ColCognomeNome);
        // ClearAndSelect leaves this row alone selected, so a selection of several rows does not
        // survive a refresh.
        GrAllievi->selectionModel()->setCurrentIndex(cella,
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        GrAllievi->scrollTo(cella);
    }
    EpDettaglio->setText(testoDettaglio());
    const TComandiSitua& c = Situazione.Comandi;
    // BtPower is not in the table, so its state does not depend on Comandi.
    const std::pair<QToolButton*, bool> pulsanti[] = {
        {TbSearch, c.TbSearch}, {TbRefresh, c.TbRefresh}, {TbMod, c.TbMod},     {TbAdd, c.TbAdd}, {TbDel, c.TbDel},
        {TbGraph, c.TbGraph},   {TbReset, c.TbReset},     {TbPrint, c.TbPrint}, {BtKey, c.BtKey},
    };
    for (const auto& [b, attivo] : pulsanti)
        b->setEnabled(attivo);
    for (QPushButton* b : {BtOpzioniOk, BtOpzioniAnnulla, btUscitaApp}) {
        b->setEnabled(c.BottoniFinestra);
        // The colour is written by hand for both states, as a fixed colour in the style sheet
        // would otherwise hide that a button is disabled.
        b->setStyleSheet(QStringLiteral("color: %1;").arg(c.BottoniFinestra ? "#A34A10" : "#EAAE79"));
    }
    PpModificaAllievo->setEnabled(c.TbMod);
    PpCancellaSelezionati->setEnabled(c.TbDel);
    PpNuovoAllievo->setEnabled(c.TbAdd);
    PpUsbKey->setEnabled(c.BtKey);
    // The results and print entries have flags of their own, apart from those of TbGraph and
    // TbPrint; the other entries share the flag of their button.
    PpVisualizzaRisultati->setEnabled(c.PpVisualizzaRisultati);
    PpResetSelezionati->setEnabled(c.TbReset);
    PpAggiornaElenco->setEnabled(c.TbRefresh);
    PpStampaElenco->setEnabled(c.PpStampaElenco);
    PpRicercaInElenco->setEnabled(c.TbSearch);
    // The delegate reads the error colours and the hidden rows while it paints, and the model
    // sends no signal when these change, so the repaint has to be asked for.
    GrAllievi->viewport()->update();
}

void TFormOpzioni::GrAllieviFixedCellClick(int colonna) {
    // Cleared before the column is checked, so an invalid column also resets the flag, though the
    // list is not redrawn then.
    Situazione.ColoriErrore = false;
    if (colonna < 0 || colonna >= G::NumColonne)
        return;
    // The column is stored as well as sorted by, so that Situazione knows the order in use after
    // this call.
    Situazione.SortingByCol = colonna;
    Situazione.Ordina(colonna);
    mostraSituazione();
}

void TFormOpzioni::TbGraphClick() {
    Situazione.TbGraphClick();
}

void TFormOpzioni::TbRefreshClick() {
    ReloadSituazione(-1);
}

void TFormOpzioni::TbPrintClick() {
    platform::PrintBackend* printing = platform::printBackend();
    // A null backend means printing is not available; the message then carries the reason given by
    // printModuleError().
    if (!printing) {
        messages().vTShowMessage(
            this, {QStringLiteral("Errore durante la stampa dell'elenco allievi."), platform::printModuleError()});
        return;
    }
    // The backend is handed the drawing as a function and supplies the device, so PrintSituazione
    // does not depend on how that device was chosen.
    printing->print(this, QStringLiteral("Stampa elenco"),
                    [this](QPagedPaintDevice& printer) { PrintSituazione(Situazione.GrAllievi, printer); });
}

void TFormOpzioni::BtPowerClick() {
    PowerOff.BtPowerClick(this);
}

// Gives the selected rows in the order they were picked, counted from 1 as RigaSelezionata is:
// picks remembered as [4, 2] become 5, 3. With no selection the list is empty, and it is passed on
// like that.
QList<int> TFormOpzioni::RigheSelezionate() const {
    const QItemSelectionModel* selezione = GrAllievi->selectionModel();
    QList<int> righe;
    for (int r : m_ordineSelezione)
        if (selezione->isRowSelected(r))
            righe << r + 1;
    // Rows selected by the program (a reload) come after, top to bottom.
    for (const QModelIndex& i : selezione->selectedRows())
        if (!righe.contains(i.row() + 1))
            righe << i.row() + 1;
    return righe;
}

// The row numbers are collected before the call, so the deletion works on a fixed list even if the
// selection changes meanwhile.
void TFormOpzioni::TbDelClick() {
    EliminaAzzera.TbDelClick(RigheSelezionate());
    GrAllievi->setFocus();
}

// The same as the first entry of the reset submenu.
void TFormOpzioni::TbResetClick() {
    ResetArchivi(tsAll, false);
}

bool TFormOpzioni::ResetArchivi(TTipoSequenza TipoSequenza, bool PerArgomento) {
    const bool esito = EliminaAzzera.ResetArchivi(RigheSelezionate(), TipoSequenza, PerArgomento);
    GrAllievi->setFocus();
    return esito;
}

// Opens the search bar or closes it if open, with the old text cleared in both cases. The
// visibility is read again after the change, so the focus goes to the field when the bar has just
// opened and back to the list when it has closed.
void TFormOpzioni::TbSearchClick() {
    Ed_Ricerca->clear();
    PnRicerca->setVisible(!PnRicerca->isVisible());
    if (PnRicerca->isVisible())
        Ed_Ricerca->setFocus();
    else
        GrAllievi->setFocus();
}

// Without a match the selection stays where it was. Otherwise the row, counted from 1, is turned
// into a model index, while the column is used as it is; making the cell current also tells
// Situazione of the new row through currentRowChanged.
void TFormOpzioni::Ed_RicercaSearch(bool indietro) {
    const auto cella = Situazione.Search(Ed_Ricerca->text(), indietro);
    if (!cella)
        return;
    const QModelIndex indice = Situazione.GrAllievi.index(cella->riga - 1, cella->colonna);
    GrAllievi->selectionModel()->setCurrentIndex(indice,
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    GrAllievi->scrollTo(indice);
}

// The one place where a command becomes a call, used for the keys and for the USB button and its
// menu entry. Keyboard and buttons thus end in the same methods. Whether a command is allowed at
// this moment is not tested here.
void TFormOpzioni::eseguiComando(TComandoSitua comando) {
    switch (comando) {
    case TComandoSitua::Annulla:
        BtOpzioniAnnullaClick();
        break;
    case TComandoSitua::Risultati:
        TbGraphClick();
        break;
    case TComandoSitua::Stampa:
        TbPrintClick();
        break;
    case TComandoSitua::Ricerca:
        TbSearchClick();
        break;
    case TComandoSitua::Aggiorna:
        TbRefreshClick();
        break;
    case TComandoSitua::Modifica:
        SwithDettaglio(dtmEditing);
        break;
    case TComandoSitua::Nuovo:
        SwithDettaglio(dtmInsert);
        break;
    case TComandoSitua::ConfermaModifica:
        TbOKOClick(TbOk);
        break;
    case TComandoSitua::AnnullaModifica:
        TbOKOClick(TbKo);
        break;
    case TComandoSitua::Elimina:
        TbDelClick();
        break;
    case TComandoSitua::Reset:
        TbResetClick();
        break;
    case TComandoSitua::Chiavette:
        // What the stick window imported shows in the list at once.
        if (Situazione.BtKeyClick())
            ReloadSituazione(-1);
        break;
    default:
        break;
    }
}

// Returns true when the key is used up and must not reach the focused control. It works only in
// omVtScServer mode with the register page in front. The order of the tests matters: the edit
// panel comes first, then the search field, and only then the commands of the list.
bool TFormOpzioni::registerKey(QKeyEvent* event) {
    if (OperateMode != omVtScServer || Pager_Impostazioni->currentIndex() != kRegisterPage)
        return false;
    if (detailKey(event))
        return true;
    // What is typed into the search field is its text.
    if (QApplication::focusWidget() == Ed_Ricerca && event->type() == QEvent::KeyPress)
        return false;
    if (event->type() == QEvent::KeyRelease) {
        // Commands given on release ignore the releases made by auto-repeat, so holding a key down
        // runs the command once, when it is really let go.
        if (event->isAutoRepeat())
            return false;
        const TComandoSitua comando = Situazione.KeyUpSitua(event->key());
        if (comando == TComandoSitua::Nessuno)
            return false;
        eseguiComando(comando);
        return true;
    }
    // The answer has two parts: a key may start no command and still be consumed, in which case
    // the controls do not see it either.
    const TTastoSitua tasto = Situazione.KeyPressSitua(event->key());
    if (tasto.comando == TComandoSitua::Nessuno)
        return tasto.consumato;
    // The window sees the key before its controls: the command runs once and the key stops here.
    eseguiComando(tasto.comando);
    return true;
}
