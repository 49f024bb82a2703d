/*
 * Builds the window's pages into nested layouts and connects their signals to the methods that
 * change the state. The pages only report what the teacher did: each handler passes the request to
 * Stato, Drives or a method of the window, which then redraws the pages. It must run once, from
 * the constructor and before other methods use the page pointers, which are null until then.
 */
#include "stick/FormKey.h"

#include "core/Globals.h"
#include "settings/Opzioni.h"
#include "stick/KeyAssignmentPage.h"
#include "stick/KeyDrivePage.h"
#include "stick/KeyLabel.h"
#include "stick/KeyMonitorMemo.h"
#include "stick/KeyReadingPage.h"
#include "stick/KeySummaryPanel.h"
#include "stick/KeyWritingPage.h"
#include "widgets/SmoothPanel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// The window's controls, laid out once at construction.

void TFormKey::buildComponents() {
    auto* esterno = new QVBoxLayout(this);
    esterno->setContentsMargins(0, 0, 0, 0);
    SpKey = new SmoothPanel(this);
    SpKey->setCaption(QStringLiteral("Chiavette USB"));
    esterno->addWidget(SpKey);
    auto* corpo = new QVBoxLayout(SpKey);
    // The top margin includes the caption's height, so the first page starts 8 pixels below the
    // caption instead of under it.
    corpo->setContentsMargins(16, SmoothPanel::kCaptionHeight + 8, 16, 12);

    // The student's header and his work at school.
    m_summary = new KeySummaryPanel(SpKey);
    corpo->addWidget(m_summary);

    // Drives.
    m_unita = new KeyDrivePage(SpKey, SpKey);
    corpo->addWidget(m_unita);

    // Kinds of questions, presets and reading; the counters of the assignment.
    auto* selezione = new QHBoxLayout;
    auto* destra = new QVBoxLayout;
    m_assegnazione = new KeyAssignmentPage(SpKey, SpKey);
    // The reading page sits inside the assignment page and starts hidden; SelezionaPannello shows
    // it for ksLettura and hides it for the presets and the kinds.
    m_lettura = new KeyReadingPage(m_assegnazione);
    m_lettura->hide();
    m_assegnazione->inserisci(m_lettura);
    // Stretch 2 here against 3 for the right column: of 1000 pixels to share, about 400 go to the
    // kinds and 600 to counters, status and writing, as far as their minimum sizes allow.
    selezione->addWidget(m_assegnazione, 2);
    destra->addLayout(m_assegnazione->contatori());
    LbStatus = keyLabel(QString(), SpKey, "LbStatus");
    // A stick's verdict names the student: in the narrow layout it takes a second line.
    LbStatus->setWordWrap(true);
    destra->addWidget(LbStatus);

    m_scrittura = new KeyWritingPage(SpKey, SpKey);
    destra->addWidget(m_scrittura);
    destra->addStretch();
    selezione->addLayout(destra, 3);
    corpo->addLayout(selezione, 1);

    auto* pulsanti = new QHBoxLayout;
    BtRisultati = new QPushButton(QStringLiteral("Risultati"), SpKey);
    BtKeyAnnulla = new QPushButton(QStringLiteral("Uscita"), SpKey);
    // The write button belongs to the writing page, which enables it and reports its click, but it
    // is placed in the bottom row with the other two.
    QPushButton* BtKeyWrite = m_scrittura->pulsante();
    for (QPushButton* b : {BtRisultati, BtKeyWrite, BtKeyAnnulla}) {
        b->setMinimumSize(120, 34);
        // Buttons in a QDialog are auto-default unless told otherwise, and Return could then press
        // one, for example while a number is being typed.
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
    // The panel is selected before its counters are loaded, because leaving the reading panel
    // resets the window and would wipe counters loaded earlier.
    connect(m_assegnazione, &KeyAssignmentPage::pannelloScelto, this, [this](TKeySeq k) {
        SelezionaPannello(k);
        ApriPannello(k);
    });
    // A way is chosen in its kind's panel: one unfolded earlier, with the reading or the presets
    // shown since, becomes the open panel first.
    connect(m_assegnazione, &KeyAssignmentPage::voceScelta, this, [this](TKeySeq k, int voce) {
        SelezionaPannello(k);
        AssegnaTipoDomande(k, voce);
    });
    connect(m_assegnazione, &KeyAssignmentPage::preimpostataScelta, this, &TFormKey::Preimpostata);
    collegaImportazione();
    // The count assigned is the rounded one, not the raw slider position. A message from the
    // rounding is shown last and only if there is one.
    connect(m_assegnazione, &KeyAssignmentPage::cursoreSpostato, this, [this](int p) {
        QString stato;
        bool errore = false;
        const int v = Stato.Assegnazione.ArrotondaSchedeEsame(p, Stato.Assegnazione.ParzialeCorrente, &stato, &errore);
        AssegnaNumDomParziale(v, std::nullopt);
        if (!stato.isEmpty())
            MostraStato(stato, errore);
    });
    connect(m_assegnazione, &KeyAssignmentPage::menoChiesto, this, [this] {
        // Stops at zero: with a step of 10, a count of 4 goes to 0 and not to -6.
        AssegnaNumDomParziale(std::max(0, m_assegnazione->parziale() - Stato.StepDfNumDomKey), std::nullopt);
    });
    connect(m_assegnazione, &KeyAssignmentPage::piuChiesto, this, [this] {
        TStickAssignment& a = Stato.Assegnazione;
        // A step larger than the whole capacity is refused. Otherwise the step is rounded for the
        // current kind and the sum is held at the counter's maximum: 95 plus 10 with a maximum of
        // 100 gives 100.
        if (Stato.StepDfNumDomKey > a.N)
            return;
        const int passo = a.ArrotondaSchedeEsame(Stato.StepDfNumDomKey, a.ParzialeCorrente);
        AssegnaNumDomParziale(std::min(m_assegnazione->parziale() + passo, m_assegnazione->massimo()), std::nullopt);
    });
    connect(m_assegnazione, &KeyAssignmentPage::parzialeDigitato, this, [this](int numero) {
        QString stato;
        const int v = Stato.Assegnazione.NumeroDigitato(numero, m_assegnazione->massimo(), &stato);
        AssegnaNumDomParziale(v, std::nullopt);
        if (!stato.isEmpty())
            MostraStato(stato, false);
    });
    connect(m_assegnazione, &KeyAssignmentPage::azzeramentoChiesto, this, [this] {
        // A reset would enable pages that a running operation keeps disabled, so it is ignored
        // until the window is idle.
        if (Stato.KeyOperation == koNone)
            InitInterface(true);
    });
    connect(m_assegnazione, &KeyAssignmentPage::preimpostateChieste, this, [this] {
        // Presets open only if the capacity is at least one step of the counters; below that the
        // request does nothing.
        if (Stato.Assegnazione.N >= Stato.StepDfNumDomKey) {
            InitInterface(true);
            SelezionaPannello(ksCustom);
        }
    });
    // Both content sliders are redrawn from Stato.ContenutiKey after either one changes, so they
    // show the stored combination and not just the last click.
    connect(m_scrittura, &KeyWritingPage::audioCambiato, this, [this](bool on) {
        Stato.ContenutiKey = contenuti_key::conAudio(Stato.ContenutiKey, on);
        AggiornaSliderContenuti();
    });
    connect(m_scrittura, &KeyWritingPage::libroFotoCambiato, this, [this](bool on) {
        Stato.ContenutiKey = contenuti_key::conLibroFoto(Stato.ContenutiKey, on);
        AggiornaSliderContenuti();
    });
    // The memo is in no layout: it lies over the other controls, and MonitorAssegnazione raises it
    // when it has something to show.
    Memo1 = new KeyMonitorMemo(SpKey);
    // The developers' pop-up exists only while debugging.
    connect(m_unita, &KeyDrivePage::menuSviluppatori, this, [this](const QPoint& globale) {
        if (StatoDebug == 0)
            return;
        // exec() returns only when the menu is closed, so the menu can live on the stack and its
        // actions go with it.
        QMenu menu(this);
        connect(menu.addAction(QStringLiteral("Monitor assegnazione domande")), &QAction::triggered, this,
                [this] { MonitorAssegnazione(QStringLiteral("AssegnaNumDomTotale")); });
        menu.addAction(QStringLiteral("Check importazione risposte"), this, &TFormKey::Importazionerisultati1Click);
        menu.exec(globale);
    });
    connect(BtKeyAnnulla, &QPushButton::clicked, this, &TFormKey::BtKeyAnnullaClick);
    connect(m_scrittura, &KeyWritingPage::scritturaChiesta, this, &TFormKey::BtKeyWriteClick);
    connect(BtRisultati, &QPushButton::clicked, this, &TFormKey::BtRisultatiClick);
}
