/*
 * Builds and drives the panel that lists the archived exam sheets of a period and shows one of
 * them, four questions at a time. The chosen period fills the list, a list row leads to its sheet
 * through the index stored in its item, and the sheet's answers are decoded into ArrDomandeScheda,
 * from which the rows are redrawn starting at ScrollTop. Buttons, keys and wheel all end in the
 * same few methods. The texts have to be set before the panel is opened, because opening reads the
 * period combo; without `storico` the list stays empty.
 */
#include "results/PanelStorico.h"

#include "core/Globals.h"
#include "core/TextTable.h"
#include "packages/JfPkgImages.h"
#include "results/model/ResultsLayout.h"
#include "shell/FormLogin.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// " schede" → "Schede": trimmed, each word with a capital.
QString maiuscole(const QString& testo) {
    // Skipping empty parts drops double spaces too, so each word has a first letter to capitalise
    // below; an empty text gives an empty result.
    QStringList parole = testo.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& parola : parole)
        parola[0] = parola[0].toUpper();
    return parole.join(QLatin1Char(' '));
}

constexpr int AltezzaFigura = 64;

// A text's position here becomes its index in the combo, and that index is what
// ImpostaTimeRangeStorico receives, so the order must agree with that function.
const Txt PeriodiStorico[] = {Txt::Ultime30Schede,   Txt::SoloOggi,   Txt::IeriEOggi,   Txt::UltimaSettimana,
                              Txt::Ultime2Settimane, Txt::UltimoMese, Txt::Ultimi2Mesi, Txt::DallInizioAOggi};

// Builds the widget drawn in one list row: caption and info side by side, with the progress bar
// beneath spanning both columns. The bar expects `progresso` as a percentage.
QWidget* vocePer(const TVoceStorico& voce, QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* l = new QGridLayout(w);
    l->setContentsMargins(6, 2, 6, 2);
    auto* id = new QLabel(QStringLiteral("<b>%1</b>").arg(voce.caption), w);
    auto* quando = new QLabel(voce.info, w);
    auto* barra = new QProgressBar(w);
    barra->setRange(0, 100);
    barra->setValue(voce.progresso);
    barra->setTextVisible(false);
    barra->setFixedHeight(8);
    barra->setStyleSheet(QStringLiteral("QProgressBar{background:#d9e8d0;border:none;}"
                                        "QProgressBar::chunk{background:#c0392b;}"));
    l->addWidget(id, 0, 0);
    l->addWidget(quando, 0, 1, Qt::AlignRight);
    l->addWidget(barra, 1, 0, 1, 2);
    return w;
}

} // namespace

// Creates the whole widget tree once, with every widget owned through its Qt parent, and connects
// the controls. The panel starts hidden and without language texts; ImpostaTesti and Apri supply
// the rest.
TPanelStorico::TPanelStorico(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PanelStorico"));
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#PanelStorico{background:#eef3f8;}"
                                 "#SpScheda,#SpStorico{font:bold 15px;color:#1d3f66;}"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 10, 14, 10);
    SpStorico = new QLabel(this);
    SpStorico->setObjectName(QStringLiteral("SpStorico"));
    outer->addWidget(SpStorico);
    auto* corpo = new QHBoxLayout;
    outer->addLayout(corpo, 1);

    auto* lista = new QVBoxLayout;
    LbSchede = new QLabel(this);
    SCmbRangeTime = new QComboBox(this);
    SlbStorico = new QListWidget(this);
    SlbStorico->setFixedWidth(230);
    BtStoricoOk = new QPushButton(QStringLiteral("OK"), this);
    BtStoricoOk->setMinimumHeight(36);
    lista->addWidget(SCmbRangeTime);
    lista->addWidget(SlbStorico, 1);
    lista->addWidget(LbSchede);
    lista->addWidget(BtStoricoOk);
    corpo->addLayout(lista);

    auto* scheda = new QVBoxLayout;
    corpo->addLayout(scheda, 1);
    SpScheda = new QLabel(this);
    SpScheda->setObjectName(QStringLiteral("SpScheda"));
    SpScheda->setWordWrap(true);
    scheda->addWidget(SpScheda);
    auto* comandi = new QHBoxLayout;
    SSpinnerSk = new QSpinBox(this);
    // The spinner only displays the sheet's number; choosing a sheet goes through the list and the
    // buttons.
    SSpinnerSk->setEnabled(false);
    SSpinnerSk->setMinimumWidth(70);
    BtPrevSk = new QPushButton(this);
    BtNextSk = new QPushButton(this);
    BtScrollUp = new QPushButton(QStringLiteral("▲"), this);
    BtScrollDw = new QPushButton(QStringLiteral("▼"), this);
    BtFindErr = new QPushButton(this);
    for (QPushButton* b : {BtPrevSk, BtNextSk, BtScrollUp, BtScrollDw, BtFindErr})
        b->setMinimumSize(44, 32);
    comandi->addWidget(SSpinnerSk);
    comandi->addWidget(BtPrevSk);
    comandi->addWidget(BtNextSk);
    comandi->addStretch(1);
    comandi->addWidget(BtScrollUp);
    comandi->addWidget(BtScrollDw);
    comandi->addWidget(BtFindErr);
    scheda->addLayout(comandi);

    ScrollBoxScheda = new QWidget(this);
    // Lets the plain widget take the keyboard focus, which moves here from the list when a sheet
    // is shown.
    ScrollBoxScheda->setFocusPolicy(Qt::StrongFocus);
    auto* griglia = new QGridLayout(ScrollBoxScheda);
    griglia->setColumnStretch(1, 1);
    // The row count matches the size of `righe` and the 4 in BtScrollDwClick; change them
    // together.
    for (int r = 0; r < 4; ++r) {
        TRigaScheda& riga = righe[std::size_t(r)];
        riga.numero = new QLabel(ScrollBoxScheda);
        riga.numero->setStyleSheet(QStringLiteral("font:bold 16px;"));
        riga.testo = new QLabel(ScrollBoxScheda);
        riga.testo->setWordWrap(true);
        riga.testo->setMinimumHeight(AltezzaFigura);
        riga.figura = new QLabel(ScrollBoxScheda);
        riga.figura->setFixedSize(AltezzaFigura, AltezzaFigura);
        riga.figura->setAlignment(Qt::AlignCenter);
        riga.casellaV = new QLabel(QStringLiteral("V"), ScrollBoxScheda);
        riga.casellaF = new QLabel(QStringLiteral("F"), ScrollBoxScheda);
        for (QLabel* casella : {riga.casellaV, riga.casellaF}) {
            casella->setFixedSize(30, 30);
            casella->setAlignment(Qt::AlignCenter);
        }
        riga.errore = new QLabel(QStringLiteral(" !"), ScrollBoxScheda);
        riga.errore->setStyleSheet(QStringLiteral("font:bold 22px;color:#c0392b;"));
        griglia->addWidget(riga.numero, r, 0);
        griglia->addWidget(riga.testo, r, 1);
        griglia->addWidget(riga.figura, r, 2);
        griglia->addWidget(riga.casellaV, r, 3);
        griglia->addWidget(riga.casellaF, r, 4);
        griglia->addWidget(riga.errore, r, 5);
    }
    // The empty fifth row takes the spare height and keeps the four question rows together at the
    // top.
    griglia->setRowStretch(4, 1);
    scheda->addWidget(ScrollBoxScheda, 1);

    connect(BtStoricoOk, &QPushButton::clicked, this, &QWidget::hide);
    // `activated` comes only from a choice by the user, so refilling the combo in ImpostaTesti
    // does not reload the list.
    connect(SCmbRangeTime, &QComboBox::activated, this, [this](int index) {
        TimeRange = ImpostaTimeRangeStorico(index);
        // Set after the assignment above, which replaces the whole TimeRange including its text.
        TimeRange.str = SCmbRangeTime->itemText(index);
        CaricaSchedeStorico(TimeRange);
    });
    // A click is the only list signal handled. Code that calls setCurrentRow must therefore call
    // VisualizzaSchedaStorico itself.
    connect(SlbStorico, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { VisualizzaSchedaStorico(SlbStorico->row(item)); });
    // The list runs from newer to older, so the previous sheet is one row further down.
    connect(BtPrevSk, &QPushButton::clicked, this, [this] { selezionaVicina(+1); });
    connect(BtNextSk, &QPushButton::clicked, this, [this] { selezionaVicina(-1); });
    connect(BtScrollUp, &QPushButton::clicked, this, &TPanelStorico::BtScrollUpClick);
    connect(BtScrollDw, &QPushButton::clicked, this, &TPanelStorico::BtScrollDwClick);
    connect(BtFindErr, &QPushButton::clicked, this, &TPanelStorico::BtFindErrClick);
    hide();
}

void TPanelStorico::ImpostaTesti() {
    SpStorico->setText(sessionText(Txt::StoricoSchedeTipoEsameBis) + QStringLiteral(" - ") +
                       sessionText(Txt::SchedeNellArchivioStorico));
    BtPrevSk->setText(QStringLiteral("◀ ") + maiuscole(sessionText(Txt::Schede)));
    BtNextSk->setText(maiuscole(sessionText(Txt::Schede)) + QStringLiteral(" ▶"));
    BtFindErr->setText(maiuscole(sessionText(Txt::Errori)));
    // Clearing the combo loses its current index, so it is kept and put back after the refill. On
    // the first call there is none: -1 becomes 0, the first period.
    const int scelta = qMax(0, SCmbRangeTime->currentIndex());
    SCmbRangeTime->clear();
    for (Txt periodo : PeriodiStorico)
        SCmbRangeTime->addItem(sessionText(periodo));
    SCmbRangeTime->setCurrentIndex(scelta);
}

// Reloads on each opening, so the list follows the sheets `storico` holds now and not those of the
// last time.
void TPanelStorico::Apri() {
    show();
    raise();
    const int indice = qMax(0, SCmbRangeTime->currentIndex());
    TimeRange = ImpostaTimeRangeStorico(indice);
    TimeRange.str = SCmbRangeTime->itemText(indice);
    CaricaSchedeStorico(TimeRange);
}

// Fills the list for a period and shows its first sheet. The list is emptied before `storico` is
// tested, so a missing archive leaves no old entries behind.
void TPanelStorico::CaricaSchedeStorico(const TTimeRange& Range) {
    SlbStorico->clear();
    SlbStorico->setFocus();
    if (!storico)
        return;
    // The `::` is needed: inside the class the plain name means this method, not the free function
    // that selects the sheets.
    const TListaStorico lista = ::CaricaSchedeStorico(*storico, Range);
    // Holds back repainting while the rows are added; it must be switched on again below.
    SlbStorico->setUpdatesEnabled(false);
    for (const TVoceStorico& voce : lista.voci) {
        auto* item = new QListWidgetItem(SlbStorico);
        // The tag is the sheet's index in `storico`. VisualizzaSchedaStorico reads it back, so a
        // row number never has to match an archive position.
        item->setData(Qt::UserRole, voce.tag);
        item->setSizeHint(QSize(200, 42));
        SlbStorico->setItemWidget(item, vocePer(voce, SlbStorico));
    }
    SlbStorico->setUpdatesEnabled(true);
    // Must precede showing a sheet, because the spinner clamps its value to this range.
    SSpinnerSk->setRange(0, lista.totale);
    LbSchede->setText(lista.LbSchede);
    if (!lista.voci.isEmpty()) {
        SlbStorico->setCurrentRow(0);
        VisualizzaSchedaStorico(0);
    }
}

// Shows the sheet of list row `Indice`: takes its archive index from the item, decodes its answers
// and draws it from the first question.
void TPanelStorico::VisualizzaSchedaStorico(int Indice) {
    ScrollBoxScheda->setFocus();
    // Row 0 is the newest and the last row the oldest. With three rows, row 0 enables only
    // BtPrevSk, row 1 both and row 2 only BtNextSk.
    BtNextSk->setEnabled(Indice > 0);
    BtPrevSk->setEnabled(Indice < SlbStorico->count() - 1);
    // A row outside the list gives a null item, hence k = 0, which the test below rejects because
    // sheets are indexed from 1 to MaxCampioni.
    const QListWidgetItem* item = SlbStorico->item(Indice);
    const int k = item ? item->data(Qt::UserRole).toInt() : 0;
    bool mostrata = false;
    if (storico && k >= 1 && k <= MaxCampioni) {
        const TStoricoEsame& scheda = (*storico)[k];
        // Only entries whose id starts with 'E' and that have questions are shown as sheets.
        if (scheda.sIdsch.startsWith(QLatin1Char('E')) && scheda.TotDomande != 0) {
            SpScheda->setText(DidascaliaScheda(scheda));
            SSpinnerSk->setValue(NumeroScheda(scheda));
            ArrDomandeScheda = LeggiListaRisposte(scheda.List_IdMaster_Risp_Ok, scheda.TotDomande);
            mostrata = true;
            BtFindErr->setEnabled(scheda.Errate > 0);
        }
    }
    if (!mostrata)
        BtFindErr->setEnabled(false);
    // A new sheet starts at its top; the scroll position of the previous one does not carry over.
    ScrollTop = 0;
    BtScrollUp->setEnabled(false);
    BtScrollDw->setEnabled(true);
    // This redraw has the last word on the error and scroll buttons, as it sets all three from the
    // view it computes.
    VisualizzaDomandeScheda(0);
}

void TPanelStorico::VisualizzaDomandeScheda(int Top) {
    // The rows show the questions of the sheet on show, whatever the quiz mode's sheet size.
    const TVistaDomande vista = ::VisualizzaDomandeScheda(ArrDomandeScheda, Top, capB, cerca);
    for (std::size_t r = 0; r < righe.size(); ++r) {
        const TRigaDomanda& dati = vista.righe[r];
        TRigaScheda& riga = righe[r];
        // A number of 0 marks a row without a question, whose number is left blank.
        const bool usata = dati.numero > 0;
        riga.numero->setText(usata ? QString::number(dati.numero) : QString());
        riga.testo->setText(dati.testo);
        QPixmap figura;
        // The sign comes from the login form's image package. If the form, the package or the
        // image is absent, the pixmap stays null and the label is hidden.
        if (dati.conFigura && liveForm<TFormLogin>() && liveForm<TFormLogin>()->JfPkgSignal) {
            // Scaled to fit a 64-pixel square with its proportions kept: a 128x64 picture becomes
            // 64x32.
            if (TJfPkgImagesImage* image = liveForm<TFormLogin>()->JfPkgSignal->Images()->FindId(dati.figura))
                figura = QPixmap::fromImage(image->Picture().scaled(AltezzaFigura, AltezzaFigura, Qt::KeepAspectRatio,
                                                                    Qt::SmoothTransformation));
        }
        // Set even when null, so that a sign from the previously drawn question is removed.
        riga.figura->setPixmap(figura);
        riga.figura->setVisible(!figura.isNull());
        riga.casellaV->setVisible(dati.casellaV);
        riga.casellaF->setVisible(dati.casellaF);
        riga.casellaV->setStyleSheet(
            QStringLiteral("background:%1;color:white;font:bold 16px;").arg(ColoreDaTColor(dati.coloreV).name()));
        riga.casellaF->setStyleSheet(
            QStringLiteral("background:%1;color:white;font:bold 16px;").arg(ColoreDaTColor(dati.coloreF).name()));
        riga.errore->setVisible(dati.segnoErrore);
    }
    BtFindErr->setEnabled(vista.BtFindErr);
    BtScrollUp->setEnabled(vista.BtScrollUp);
    BtScrollDw->setEnabled(vista.BtScrollDw);
}

// Searches from the current top and stores the result in ScrollTop, so later scrolling or another
// search goes on from there.
void TPanelStorico::BtFindErrClick() {
    ScrollTop = ProssimoErrore(ArrDomandeScheda, ScrollTop);
    VisualizzaDomandeScheda(ScrollTop);
}

void TPanelStorico::BtScrollUpClick() {
    // Tested here as well as through the button's state, since keys and wheel call this method
    // directly.
    if (ScrollTop > 0) {
        --ScrollTop;
        VisualizzaDomandeScheda(ScrollTop);
    }
}

void TPanelStorico::BtScrollDwClick() {
    // The last top leaves four questions in view: with 30 questions ScrollTop stops at 26. A sheet
    // of four or fewer does not scroll.
    if (ScrollTop < ArrDomandeScheda.numero - 4) {
        ++ScrollTop;
        VisualizzaDomandeScheda(ScrollTop);
    }
}

// Moves the selection by `passo` rows and shows that sheet; the buttons and the Left and Right
// keys share it.
void TPanelStorico::selezionaVicina(int passo) {
    SlbStorico->setFocus();
    const int attuale = SlbStorico->currentRow();
    const int nuova = attuale + passo;
    // `attuale` is -1 when no row is selected, and then a step of +1 must not pick row 0.
    if (attuale < 0 || nuova < 0 || nuova >= SlbStorico->count())
        return; // at the list's end nothing moves
    SlbStorico->setCurrentRow(nuova);
    VisualizzaSchedaStorico(nuova);
}

void TPanelStorico::StoricoFormKeyUp(int key) {
    switch (key) {
    case Qt::Key_Left:
        selezionaVicina(-1);
        break;
    case Qt::Key_Right:
        selezionaVicina(+1);
        break;
    case Qt::Key_Up:
        ScrollBoxScheda->setFocus();
        BtScrollUpClick();
        break;
    case Qt::Key_Down:
        BtScrollDwClick();
        break;
    case Qt::Key_E:
        BtFindErrClick();
        break;
    default:
        break;
    }
}

bool TPanelStorico::StoricoFormMouseWheel(int delta, const QPoint& globalPos) {
    // The position arrives in screen coordinates and is mapped into the rows' area. Outside it the
    // wheel is left to the caller.
    if (!ScrollBoxScheda->rect().contains(ScrollBoxScheda->mapFromGlobal(globalPos)))
        return false;
    // One call moves by one question, however large the delta; a negative delta moves down.
    if (delta < 0)
        BtScrollDwClick();
    else
        BtScrollUpClick();
    return true;
}
