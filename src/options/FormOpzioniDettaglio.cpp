// The detail panel of the register (page 4): the student's fields while he is edited or inserted.

#include "core/Globals.h"
#include "core/Log.h"
#include "options/FormOpzioni.h"
#include "platform/Clock.h"
#include "register/model/DettaglioControlli.h"
#include "students/CategoriePatente.h"
#include "toolbox/TrkTools.h"
#include "widgets/SmoothPanel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QToolButton>
#include <QValidator>

#include <utility>

namespace {

const QString kColoreNormale = QStringLiteral("#3A4D2B"); // "labSitua"
const QString kColoreErrore = QStringLiteral("#C8102E");  // "sc19"

// What may be typed into a text field: characters the students list can store (Windows-1252) and,
// in names and towns, none of the symbols the register refuses.
class ValidatoreCampo final : public QValidator {
public:
    ValidatoreCampo(bool soloNomi, QObject* parent) : QValidator(parent), m_soloNomi(soloNomi) {}
    // QLineEdit refuses an edit for which this returns Invalid, so one forbidden character rejects
    // a whole paste. An empty text passes: whether a field may stay empty is decided by the checks
    // behind OK. Text put in by setText() does not go through here.
    State validate(QString& input, int&) const override {
        for (QChar c : input) {
            if (!dettaglio::CarattereMemorizzabile(c) || (m_soloNomi && TrkToolsText::CkeckNoAlphanum(c)))
                return Invalid;
        }
        return Acceptable;
    }

private:
    bool m_soloNomi;
};

// A masked date field's text: empty when nothing was typed, else with "_" for the blanks.
QString testoData(const QLineEdit* campo) {
    // With nothing typed the mask leaves only its separators, hence the comparison with "//". With
    // only the day typed, text() would give "05//" and hide the gaps, while displayText() gives
    // "05/__/__", so the date checks see that it is unfinished.
    return campo->text() == QStringLiteral("//") ? QString() : campo->displayText();
}

// Where a label stands in the panel's grid (its field in the next column, over `span` columns): four
// fields a row where the window is wide; in the 1024 x 768 layout the register is narrower, so three
// a row there, and the captions keep their room.
struct GridSpot {
    int row;
    int column;
    // Counts the columns of the field alone, not of its label: Note in the wide layout has its
    // label in column 0 and its field in columns 1 to 3, which leaves column 4 free for the next
    // label.
    int span = 1;
};
struct DetailSpot {
    GridSpot wide;
    GridSpot normal;
};
// Read by position together with m_detailFields, so an entry added, removed or moved in one must
// change in the other too. For example Chiave, the fourth entry, has its label at row 0, column 6
// when wide (field in column 7) and at row 3, column 2 otherwise (field in column 3).
constexpr DetailSpot kFieldSpots[] = {
    // In the order of m_detailFields.
    {{0, 0}, {0, 0}},       // Cognome
    {{0, 2}, {0, 2}},       // Nome
    {{0, 4}, {0, 4}},       // Codice
    {{0, 6}, {3, 2}},       // Chiave
    {{1, 0}, {1, 0}},       // Data di nascita
    {{1, 2}, {1, 2}},       // Categoria patente
    {{1, 4}, {1, 4}},       // Scad. F.R.
    {{1, 6}, {3, 4}},       // Telefono
    {{2, 0}, {2, 0}},       // Indirizzo
    {{2, 2}, {2, 2}},       // the house number
    {{2, 4}, {2, 4}},       // Località
    {{2, 6}, {3, 0}},       // CAP and Prov.
    {{3, 0, 3}, {5, 0, 5}}, // Note
    {{3, 4}, {4, 0}},       // Lingue: quiz
    {{3, 6}, {4, 2}},       // audio
};
// The buttons have no label, so OK takes a label column and Annulla the field column beside it: 6
// and 7 when wide, 4 and 5 otherwise.
constexpr DetailSpot kOkSpot = {{4, 6}, {4, 4}};
constexpr DetailSpot kCancelSpot = {{4, 7}, {4, 5}};

} // namespace

// Can be called again at any time to switch layout: buildDetailPanel calls it once with the wide
// form and impostaColonne again for the screen mode in use. It needs m_detailFields and both
// buttons to be filled in, and PnCampi to own a QGridLayout, because the cast is not checked.
void TFormOpzioni::layOutDetailFields(bool wide) {
    auto* grid = static_cast<QGridLayout*>(PnCampi->layout());
    const auto spotOf = [wide](const DetailSpot& spot) { return wide ? spot.wide : spot.normal; };
    for (qsizetype i = 0; i < m_detailFields.size(); ++i) {
        const auto& [label, field] = m_detailFields[i];
        const GridSpot spot = spotOf(kFieldSpots[i]);
        // Each widget leaves its old cell before it gets the new one, so that it never stands in
        // the grid twice. On the first call there is nothing to remove and removeWidget does
        // nothing.
        grid->removeWidget(label);
        grid->removeWidget(field);
        grid->addWidget(label, spot.row, spot.column, Qt::AlignRight);
        grid->addWidget(field, spot.row, spot.column + 1, 1, spot.span);
    }
    for (const auto& [button, spot] : {std::pair{TbOk, spotOf(kOkSpot)}, std::pair{TbKo, spotOf(kCancelSpot)}}) {
        grid->removeWidget(button);
        grid->addWidget(button, spot.row, spot.column);
    }
}

// Creates the fields, then their labels, then the buttons, and only then lays them out, since
// layOutDetailFields goes through all of them. The widgets belong to PnCampi or to a child of it
// and are deleted with it. Nothing is connected here; bindDetailPanel does that later.
QWidget* TFormOpzioni::buildDetailPanel(QWidget* parent) {
    PnCampi = new QWidget(parent);
    PnCampi->setObjectName(QStringLiteral("PnCampi"));
    auto* griglia = new QGridLayout(PnCampi);
    griglia->setContentsMargins(4, 2, 4, 2);
    griglia->setHorizontalSpacing(6);
    griglia->setVerticalSpacing(3);
    const auto testo = [&](const char* nome, int lunghezza, bool soloNomi = false) {
        auto* e = new QLineEdit(PnCampi);
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(lunghezza);
        // The validator is a child of its field and goes away with it.
        e->setValidator(new ValidatoreCampo(soloNomi, e));
        return e;
    };
    const auto data = [&](const char* nome) {
        auto* e = new QLineEdit(PnCampi);
        e->setObjectName(QLatin1String(nome));
        // Three pairs of digits with fixed slashes, "_" marking a blank. A "9" demands a digit, so
        // QLineEdit does not count the input as acceptable until all six are typed, and until then
        // it does not emit editingFinished.
        e->setInputMask(QStringLiteral("99/99/99;_"));
        e->setFixedWidth(80);
        return e;
    };
    const auto lista = [&](const char* nome, const QStringList& voci) {
        auto* c = new QComboBox(PnCampi);
        c->setObjectName(QLatin1String(nome));
        c->addItems(voci);
        return c;
    };
    Ed_Cognome = testo("Ed_Cognome", 20, true);
    Ed_Nome = testo("Ed_Nome", 15, true);
    Ed_DataN = data("Ed_DataN");
    Ed_CatPat = new QComboBox(PnCampi);
    Ed_CatPat->setObjectName(QStringLiteral("Ed_CatPat"));
    // The item shows code and description, but its data is the code alone; that is what
    // currentData() returns and what campiDaModifica looks for with findData().
    for (const CategoriaPatente& c : CategoriePatente())
        Ed_CatPat->addItem(c.codice + QStringLiteral(" - ") + c.descrizione, c.codice);
    // The longest category would widen the grid past the window, which then grows to hold it: the
    // field keeps a width of its own and only its open list shows the whole words.
    Ed_CatPat->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Ed_CatPat->setMinimumContentsLength(16);
    Ed_CatPat->view()->setMinimumWidth(Ed_CatPat->view()->sizeHintForColumn(0) + 24);
    Ed_ScadFr = data("Ed_ScadFr");
    // Shown only: it takes no focus, is absent from campiInOrdine, and modificaDaCampi does not
    // read it back.
    Ed_Codice = new QLineEdit(PnCampi);
    Ed_Codice->setObjectName(QStringLiteral("Ed_Codice"));
    Ed_Codice->setReadOnly(true);
    Ed_Codice->setFocusPolicy(Qt::NoFocus);
    Ed_Codice->setFixedWidth(50);
    Ed_Chiave = testo("Ed_Chiave", 15);
    Ed_Telefono = testo("Ed_Telefono", 20);
    Ed_Indirizzo = testo("Ed_Indirizzo", 25);
    Ed_NumCiv = testo("Ed_NumCiv", 5);
    Ed_NumCiv->setFixedWidth(50);
    Ed_Localita = testo("Ed_Localita", 25, true);
    Ed_Cap = testo("Ed_Cap", 5);
    // Replaces the validator set by testo(). The pattern also accepts an empty or half-typed
    // number so that typing can go on; CapValido judges the result when the field is left.
    Ed_Cap->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), Ed_Cap));
    Ed_Cap->setFixedWidth(60);
    Ed_Prov = testo("Ed_Prov", 2);
    Ed_Prov->setFixedWidth(36);
    Ed_Note = testo("Ed_Note", 120);
    // The position in the list is itself the value kept in Modifica.Campi.LinguaQuiz (0 Italiano,
    // 1 Francese, 2 Tedesco), so reordering the items would change the meaning of stored data. The
    // audio list works the same way, with "NO Audio" as 3.
    Cb_LinguaQuiz =
        lista("Cb_LinguaQuiz", {QStringLiteral("Italiano"), QStringLiteral("Francese"), QStringLiteral("Tedesco")});
    Cb_LinguaAudio = lista("Cb_LinguaAudio", {QStringLiteral("Italiano"), QStringLiteral("Francese"),
                                              QStringLiteral("Tedesco"), QStringLiteral("NO Audio")});

    // Besides making the label, it files it in m_etichette under its input field, which is how
    // segnaCampo finds the label to colour. A field without this entry could not be marked as
    // wrong.
    const auto etichetta = [&](const QString& t, QWidget* campo, QWidget* parent) {
        auto* l = new QLabel(t, parent);
        l->setStyleSheet(QStringLiteral("color: %1;").arg(kColoreNormale));
        m_etichette.insert(campo, l);
        return l;
    };
    // CAP and Prov. share one grid cell. The grid therefore holds this container, while the labels
    // are filed under Ed_Cap and Ed_Prov themselves, so each of the two can turn red on its own.
    auto* capProv = new QWidget(PnCampi);
    auto* capProvRiga = new QHBoxLayout(capProv);
    capProvRiga->setContentsMargins(0, 0, 0, 0);
    capProvRiga->addWidget(Ed_Cap);
    capProvRiga->addWidget(etichetta(QStringLiteral("Prov."), Ed_Prov, capProv));
    capProvRiga->addWidget(Ed_Prov);
    capProvRiga->addStretch();
    // In the order of kDetailLayout.
    m_detailFields = {
        {etichetta(QStringLiteral("Cognome"), Ed_Cognome, PnCampi), Ed_Cognome},
        {etichetta(QStringLiteral("Nome"), Ed_Nome, PnCampi), Ed_Nome},
        {etichetta(QStringLiteral("Codice"), Ed_Codice, PnCampi), Ed_Codice},
        {etichetta(QStringLiteral("Chiave"), Ed_Chiave, PnCampi), Ed_Chiave},
        {etichetta(QStringLiteral("Data di nascita"), Ed_DataN, PnCampi), Ed_DataN},
        {etichetta(QStringLiteral("Categoria patente"), Ed_CatPat, PnCampi), Ed_CatPat},
        {etichetta(QStringLiteral("Scad. F.R."), Ed_ScadFr, PnCampi), Ed_ScadFr},
        {etichetta(QStringLiteral("Telefono"), Ed_Telefono, PnCampi), Ed_Telefono},
        {etichetta(QStringLiteral("Indirizzo"), Ed_Indirizzo, PnCampi), Ed_Indirizzo},
        {etichetta(QStringLiteral(","), Ed_NumCiv, PnCampi), Ed_NumCiv},
        {etichetta(QStringLiteral("Località"), Ed_Localita, PnCampi), Ed_Localita},
        {etichetta(QStringLiteral("CAP"), Ed_Cap, PnCampi), capProv},
        {etichetta(QStringLiteral("Note"), Ed_Note, PnCampi), Ed_Note},
        {etichetta(QStringLiteral("Lingue: quiz"), Cb_LinguaQuiz, PnCampi), Cb_LinguaQuiz},
        {etichetta(QStringLiteral("audio"), Cb_LinguaAudio, PnCampi), Cb_LinguaAudio},
    };

    TbOk = new QToolButton(PnCampi);
    TbOk->setObjectName(QStringLiteral("TbOk"));
    TbOk->setText(QStringLiteral("OK"));
    TbOk->setToolTip(QStringLiteral("Conferma l'operazione in corso salvando i dati [Invio]"));
    TbKo = new QToolButton(PnCampi);
    TbKo->setObjectName(QStringLiteral("TbKo"));
    TbKo->setText(QStringLiteral("Annulla"));
    TbKo->setToolTip(QStringLiteral("Annulla l'operazione in corso senza salvare [Esc]"));
    for (QToolButton* b : {TbOk, TbKo}) {
        // Without focus of their own, the buttons leave it in the field being edited, so a click
        // does not trigger that field's editingFinished. TbOKOClick therefore reads and checks the
        // fields itself.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(70, 26);
    }
    layOutDetailFields(true);
    const QList<QWidget*> campi = campiInOrdine();
    // Chains each field to the one before it, so Tab follows the same order that Enter follows in
    // detailKey.
    for (qsizetype i = 1; i < campi.size(); ++i)
        QWidget::setTabOrder(campi[i - 1], campi[i]);
    PnCampi->hide();
    return PnCampi;
}

// Needs the finished register page: besides the panel's own widgets it connects TbMod, TbAdd and
// two entries of the context menu, which buildRegisterPage creates.
void TFormOpzioni::bindDetailPanel() {
    connect(TbOk, &QToolButton::clicked, this, [this] { TbOKOClick(TbOk); });
    connect(TbKo, &QToolButton::clicked, this, [this] { TbOKOClick(TbKo); });
    connect(TbMod, &QToolButton::clicked, this, [this] { SwithDettaglio(dtmEditing); });
    connect(TbAdd, &QToolButton::clicked, this, [this] { SwithDettaglio(dtmInsert); });
    connect(PpModificaAllievo, &QAction::triggered, this, [this] { SwithDettaglio(dtmEditing); });
    connect(PpNuovoAllievo, &QAction::triggered, this, [this] { SwithDettaglio(dtmInsert); });
    connect(Ed_Cognome, &QLineEdit::editingFinished, this, [this] {
        Ed_Cognome->setText(TrkToolsText::UpAposToAccent(Ed_Cognome->text()));
        // Runs on the converted text and before the test for an empty surname: it sets all the
        // labels back to normal and may enable OK, so the red mark and the disabled button must
        // come after it.
        Ed_CampiObbligatoriValidate();
        if (Ed_Cognome->text().isEmpty()) {
            segnaCampo(Ed_Cognome, false);
            TbOk->setEnabled(false);
        }
    });
    for (QLineEdit* campo : {Ed_Nome, Ed_Localita})
        connect(campo, &QLineEdit::editingFinished, this,
                [campo] { campo->setText(TrkToolsText::UpAposToAccent(campo->text())); });
    // Runs only for a completely typed date, because of the mask; an empty or half-typed one is
    // caught in TbOKOClick.
    connect(Ed_DataN, &QLineEdit::editingFinished, this, [this] {
        const bool valida = dettaglio::DataNascitaValida(testoData(Ed_DataN), platform::clock().now().date());
        segnaCampo(Ed_DataN, valida);
        // Follows the date alone, without looking at the other fields; TbOKOClick tests those
        // again before it saves.
        TbOk->setEnabled(valida);
    });
    connect(Ed_Cap, &QLineEdit::editingFinished, this, [this] {
        const bool valido = dettaglio::CapValido(Ed_Cap->text());
        segnaCampo(Ed_Cap, valido);
        // A wrong CAP disables OK, but a right one does not enable it, since another field may be
        // the reason it is off. The province below follows the same rule.
        if (!valido)
            TbOk->setEnabled(false);
    });
    connect(Ed_Prov, &QLineEdit::editingFinished, this, [this] {
        const bool valida = dettaglio::ProvinciaValida(Ed_Prov->text());
        segnaCampo(Ed_Prov, valida);
        if (!valida)
            TbOk->setEnabled(false);
    });
    // activated comes only from a choice made by the user, so filling the combo in campiDaModifica
    // does not start this. Ed_CategoriaExit goes last because its verdict on OK and on the
    // category's colour has to stand after the general reset.
    connect(Ed_CatPat, &QComboBox::activated, this, [this] {
        Ed_CampiObbligatoriValidate();
        Ed_CategoriaExit();
    });
}

// The order of Tab and Enter, not that of the grid: the birth date follows the name, Codice is
// left out, and CAP and Prov. count as two stops although they share a cell.
QList<QWidget*> TFormOpzioni::campiInOrdine() const {
    return {Ed_Cognome, Ed_Nome,     Ed_DataN, Ed_CatPat, Ed_ScadFr, Ed_Chiave,     Ed_Telefono,   Ed_Indirizzo,
            Ed_NumCiv,  Ed_Localita, Ed_Cap,   Ed_Prov,   Ed_Note,   Cb_LinguaQuiz, Cb_LinguaAudio};
}

// A field with no label in m_etichette gives a null pointer and is skipped.
void TFormOpzioni::segnaCampo(QWidget* campo, bool valido) {
    if (QLabel* l = m_etichette.value(campo))
        l->setStyleSheet(QStringLiteral("color: %1;").arg(valido ? kColoreNormale : kColoreErrore));
}

// The casts give the list one element type, since it mixes line edits with a combo box.
void TFormOpzioni::ResetColoriEtichette() {
    for (QWidget* campo :
         {static_cast<QWidget*>(Ed_Cognome), static_cast<QWidget*>(Ed_DataN), static_cast<QWidget*>(Ed_CatPat),
          static_cast<QWidget*>(Ed_ScadFr), static_cast<QWidget*>(Ed_Cap), static_cast<QWidget*>(Ed_Prov)})
        segnaCampo(campo, true);
}

// Can only enable OK. When the required fields are not valid it leaves the button as it was, and
// the handlers that find an error disable it themselves.
void TFormOpzioni::Ed_CampiObbligatoriValidate() {
    ResetColoriEtichette();
    if (dettaglio::CampiObbligatoriValidi(Ed_Cognome->text(), testoData(Ed_DataN), Ed_CatPat->currentData().toString(),
                                          Ed_Cap->text(), Ed_Prov->text()))
        TbOk->setEnabled(true);
}

void TFormOpzioni::Ed_CategoriaExit() {
    // The fields go into Modifica first, so that CategoriaCambiata works on the category just
    // picked and on the languages now shown. What it leaves in the language values and in the two
    // flags is then copied back to the combos.
    modificaDaCampi();
    Modifica.CategoriaCambiata();
    Cb_LinguaQuiz->setCurrentIndex(Modifica.Campi.LinguaQuiz);
    Cb_LinguaAudio->setCurrentIndex(Modifica.Campi.LinguaAudio);
    Cb_LinguaQuiz->setEnabled(Modifica.LinguaQuizAttiva);
    Cb_LinguaAudio->setEnabled(Modifica.LinguaAudioAttiva);
    const bool scelta = !Ed_CatPat->currentData().toString().isEmpty();
    segnaCampo(Ed_CatPat, scelta);
    TbOk->setEnabled(scelta);
}

// The reverse of modificaDaCampi, used when the panel opens. It only sets values: setText and
// setCurrentIndex do not trigger the handlers bound to editingFinished and activated, so no field
// is judged while it is being filled.
void TFormOpzioni::campiDaModifica() {
    const DettaglioAllievo& d = Modifica.Campi;
    const std::pair<QLineEdit*, QString> testi[] = {
        {Ed_Cognome, d.Cognome}, {Ed_Nome, d.Nome},         {Ed_DataN, d.DataN},       {Ed_ScadFr, d.ScadFr},
        {Ed_Codice, d.Codice},   {Ed_Chiave, d.Chiave},     {Ed_Telefono, d.Telefono}, {Ed_Indirizzo, d.Indirizzo},
        {Ed_NumCiv, d.NumCiv},   {Ed_Localita, d.Localita}, {Ed_Cap, d.Cap},           {Ed_Prov, d.Prov},
        {Ed_Note, d.Note},
    };
    for (const auto& [campo, valore] : testi)
        campo->setText(valore);
    // A category the list no longer offers (the moped CIG) is shown and kept as stored.
    int categoria = Ed_CatPat->findData(d.CatPat);
    // The added item stays in the combo, so findData finds it the next time and it is not added
    // twice. An empty category without an item keeps -1, which leaves the combo with no choice and
    // currentData() empty.
    if (categoria < 0 && !d.CatPat.isEmpty()) {
        Ed_CatPat->addItem(d.CatPat, d.CatPat);
        categoria = Ed_CatPat->count() - 1;
    }
    Ed_CatPat->setCurrentIndex(categoria);
    // A stored text language the list has no item for is shown as none and kept on saving.
    Cb_LinguaQuiz->setCurrentIndex(d.LinguaQuiz >= 0 && d.LinguaQuiz < Cb_LinguaQuiz->count() ? d.LinguaQuiz : -1);
    Cb_LinguaAudio->setCurrentIndex(d.LinguaAudio);
    Cb_LinguaQuiz->setEnabled(Modifica.LinguaQuizAttiva);
    Cb_LinguaAudio->setEnabled(Modifica.LinguaAudioAttiva);
}

// Copies the panel into Modifica.Campi without checking anything. Ed_CategoriaExit calls it in the
// middle of an edit and TbOKOClick before saving, so the values may be incomplete.
void TFormOpzioni::modificaDaCampi() {
    DettaglioAllievo& d = Modifica.Campi;
    d.Cognome = Ed_Cognome->text();
    d.Nome = Ed_Nome->text();
    d.DataN = testoData(Ed_DataN);
    d.CatPat = Ed_CatPat->currentData().toString();
    d.ScadFr = testoData(Ed_ScadFr);
    d.Chiave = Ed_Chiave->text();
    d.Telefono = Ed_Telefono->text();
    d.Indirizzo = Ed_Indirizzo->text();
    d.NumCiv = Ed_NumCiv->text();
    d.Localita = Ed_Localita->text();
    d.Cap = Ed_Cap->text();
    d.Prov = Ed_Prov->text();
    d.Note = Ed_Note->text();
    // With three items, a stored 5 stands at index -1 here, and skipping the assignment lets
    // LinguaQuiz keep its 5.
    if (Cb_LinguaQuiz->currentIndex() >= 0)
        d.LinguaQuiz = Cb_LinguaQuiz->currentIndex();
    d.LinguaAudio = Cb_LinguaAudio->currentIndex();
}

// Opens the panel for an edit or an insertion, or closes it for dtmDetail. Modifica.Inizia comes
// first and may refuse, in which case the panel is not touched; afterwards Modifica.Campi is what
// the fields are filled from.
void TFormOpzioni::SwithDettaglio(TDetailmode DetailMode) {
    if (DetailMode == dtmDetail) {
        PnCampi->hide();
        Situazione.SwithDettaglio(dtmDetail);
        return;
    }
    if (!Modifica.Inizia(DetailMode))
        return;
    ResetColoriEtichette();
    campiDaModifica();
    // Undoes what an earlier session may have left disabled. No field has been judged yet; the
    // real test comes with the click.
    TbOk->setEnabled(true);
    PnCampi->show();
    Ed_Cognome->setFocus();
    // RigaSelezionata counts from 1 and the model from 0, so row 3 is index 2. An insertion has no
    // row in the list to scroll to.
    if (DetailMode == dtmEditing)
        GrAllievi->scrollTo(Situazione.GrAllievi.index(Situazione.RigaSelezionata - 1, 0),
                            QAbstractItemView::PositionAtTop);
}

// Shared by the two buttons, by Enter and Esc in detailKey, and by eseguiComando. Only an enabled
// TbOk leads to saving; any other case goes to Annulla and drops the changes, so callers that mean
// to confirm have to look at isEnabled() first, as detailKey does.
void TFormOpzioni::TbOKOClick(QObject* Sender) {
    if (Sender == TbOk && TbOk->isEnabled()) {
        modificaDaCampi();
        // What the list needs is there before anything is written: otherwise the panel stays open.
        const DettaglioAllievo& d = Modifica.Campi;
        // The birth date again: a category picked after a wrong date enables "OK" without it.
        const bool dataValida = dettaglio::DataNascitaValida(d.DataN, platform::clock().now().date());
        if (!dettaglio::CampiObbligatoriValidi(d.Cognome, d.DataN, d.CatPat, d.Cap, d.Prov) || !dataValida) {
            // Each label is judged separately, so several errors show at once. The panel stays
            // open with the typed values, and OK stays off until one of the field handlers enables
            // it again.
            segnaCampo(Ed_Cognome, !d.Cognome.isEmpty());
            segnaCampo(Ed_DataN, dataValida);
            segnaCampo(Ed_CatPat, !d.CatPat.isEmpty());
            segnaCampo(Ed_Cap, dettaglio::CapValido(d.Cap));
            segnaCampo(Ed_Prov, dettaglio::ProvinciaValida(d.Prov));
            TbOk->setEnabled(false);
            PlayBeep(1);
            return;
        }
        Modifica.Conferma();
    } else {
        Modifica.Annulla();
    }
    PnCampi->hide();
    GrAllievi->setFocus();
    // The Enter or Esc that closed the panel may still be held down. Its repeats would reach the
    // register, where the same key can start a new command, so detailKey swallows them until a key
    // is released.
    m_ingoiaRipetizioni = true;
}

QString TFormOpzioni::testoDettaglio() const {
    QString html = Situazione.DetailHtml;
    // The last occurrence is taken because the notes close the detail text. Without one, the
    // result is -1 and the text is left whole.
    const qsizetype note = html.lastIndexOf(QStringLiteral("Note: "));
    if (Situazione.DetailStatus == dtmDetail && note >= 0) {
        // The width is measured with the label's own font and present size, so the result holds
        // only for the moment of the call; a wider panel needs the text built again.
        const QFontMetrics metrica(EpDettaglio->font());
        html = dettaglio::TestoTagliato(html, int(note) - 3, EpDettaglio->contentsRect().width(),
                                        [&](const QString& t) { return metrica.horizontalAdvance(t); });
    }
    return QStringLiteral("<b>") + Situazione.DetailCaption.toHtmlEscaped() + QStringLiteral("</b><br>") + html;
}

// Gets each key before the rest of the register does, both presses and releases. True means the
// key is used up; false lets registerKey or the focused field have it.
bool TFormOpzioni::detailKey(QKeyEvent* event) {
    const bool invio = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool esc = event->key() == Qt::Key_Escape;
    if (m_ingoiaRipetizioni) {
        // Any real release ends the swallowing; until then only repeated Enter and Esc are dropped
        // and other keys go on as usual.
        if (event->type() == QEvent::KeyRelease && !event->isAutoRepeat())
            m_ingoiaRipetizioni = false;
        else if (event->isAutoRepeat() && (invio || esc))
            return true;
    }
    // Outside an edit or an insertion the keys belong to the list. Releases go on as well, since
    // the panel acts on presses only.
    if (Situazione.DetailStatus == dtmDetail || Situazione.DetailStatus == dtmNone || event->type() != QEvent::KeyPress)
        return false;
    if (esc) {
        TbOKOClick(TbKo);
        return true;
    }
    if (!invio)
        return false; // typed into the fields
    // Enter goes to the next field (Shift: the previous one); on the last one it confirms.
    const QList<QWidget*> campi = campiInOrdine();
    const bool indietro = event->modifiers() & Qt::ShiftModifier;
    // A focus outside the list gives -1, so Enter starts from the surname and Shift+Enter does
    // nothing.
    qsizetype i = campi.indexOf(QApplication::focusWidget());
    // Skips disabled fields. From Cb_LinguaQuiz at 13, with the audio combo at 14 disabled, i
    // passes 14 and stops at 15, the size of the list, which counts as having passed the last
    // field and so confirms.
    do {
        i += indietro ? -1 : 1;
    } while (i >= 0 && i < campi.size() && !campi[i]->isEnabled());
    // Moving the focus is also what checks the field being left: Enter is taken before the line
    // edit sees it, so its editingFinished comes from losing the focus.
    if (i >= 0 && i < campi.size())
        campi[i]->setFocus(indietro ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    else if (!indietro && TbOk->isEnabled())
        TbOKOClick(TbOk);
    // Enter is used up even when it moved nothing and OK is disabled, so it cannot fall through to
    // the register's own command for that key.
    return true;
}
