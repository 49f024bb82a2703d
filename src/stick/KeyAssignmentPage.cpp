/*
 * Builds the controls for choosing question kinds, preset sticks and counts, turns the teacher's
 * gestures into signals and displays the numbers it is given back. Nothing is calculated here: a
 * gesture goes out as a signal, and the answer returns through the mostra and segna methods. Row
 * positions serve as identifiers, for the kinds as for the presets, so the order in which items
 * are added is part of the contract with the callers. Ranges come from azzera and mostraContatori
 * and bound every value shown afterwards, since Qt's sliders and spin boxes clamp to them.
 */
#include "stick/KeyAssignmentPage.h"

#include "stick/KeyCapacityBar.h"
#include "stick/KeyLabel.h"
#include "stick/model/StickAssignment.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

KeyAssignmentPage::KeyAssignmentPage(QWidget* corpo, QWidget* parent) : QWidget(parent) {
    auto* menu = new QVBoxLayout(this);
    menu->setContentsMargins(0, 0, 0, 0);
    IbTipoDomande = new QTreeWidget(this);
    IbTipoDomande->setObjectName(QStringLiteral("IbTipoDomande"));
    IbTipoDomande->header()->hide();
    // The position in this list becomes the tag below and is cast back to TKeySeq, so the captions
    // must follow the order of that enum.
    const QStringList pannelli = {QStringLiteral("Domande NORMALI"), QStringLiteral("Domande DIFFICILI"),
                                  QStringLiteral("Domande DUBBIE"), QStringLiteral("Domande per ERRORI")};
    for (int tag = 0; tag < pannelli.size(); ++tag) {
        auto* p = new QTreeWidgetItem(IbTipoDomande, {pannelli[tag]});
        p->setData(0, Qt::UserRole, tag);
        new QTreeWidgetItem(p, {QStringLiteral("   - Mischiate in ordine misto")});
        new QTreeWidgetItem(p, {QStringLiteral("   - Ordinate per argomenti")});
    }
    // This kind has a single way, so the index it sends with voceScelta is always 0.
    auto* esame = new QTreeWidgetItem(IbTipoDomande, {QStringLiteral("Domande tipo ESAME")});
    esame->setData(0, Qt::UserRole, int(ksEsame));
    new QTreeWidgetItem(esame, {QStringLiteral("   - Schede fac-simile esame")});
    menu->addWidget(IbTipoDomande);
    IbCustomKeys = new QListWidget(this);
    // The row number is what preimpostataScelta sends and segnaPreimpostata expects: reordering
    // these captions changes which preset a number means.
    IbCustomKeys->setObjectName(QStringLiteral("IbCustomKeys"));
    IbCustomKeys->addItems({QStringLiteral("100% tipo Esame"), QStringLiteral("100% per Errori"),
                            QStringLiteral("50% Errori e 50% Esame"), QStringLiteral("50% Dubbie e 50% Errori"),
                            QStringLiteral("50% Difficili e 50% Errori"), QStringLiteral("75% Normali 25% Errori"),
                            QStringLiteral("75% Difficili 25% Dubbie")});
    IbCustomKeys->hide();
    menu->addWidget(IbCustomKeys);
    LbCustomKeys = keyLabel(QStringLiteral("<a href=\"#\" style=\"color:#2E4736;\">Chiavette preimpostate</a>"), this,
                            "LbCustomKeys");
    menu->addWidget(LbCustomKeys);

    // Has to come before the connections, which use the slider, buttons, spin box and bar created
    // there.
    costruisciContatori(corpo);

    // A kind's panel opens however it is expanded (its arrow, the keyboard, a click on its row),
    // so its counters are loaded before one of its ways can be chosen. A click on an open row
    // opens it again; a double click must not fold the row its first click unfolded.
    IbTipoDomande->setExpandsOnDoubleClick(false);
    const auto tipo = [](QTreeWidgetItem* pannello) {
        return static_cast<TKeySeq>(pannello->data(0, Qt::UserRole).toInt());
    };
    connect(IbTipoDomande, &QTreeWidget::itemExpanded, this,
            [this, tipo](QTreeWidgetItem* pannello) { emit pannelloScelto(tipo(pannello)); });
    // Three cases. A way sends its kind and its index: "Ordinate per argomenti" under "Domande
    // DUBBIE" gives tag 2 and index 1. An open kind is announced again. A closed one is only
    // expanded, because itemExpanded then makes the announcement and sending it here too would
    // double it.
    connect(IbTipoDomande, &QTreeWidget::itemClicked, this, [this, tipo](QTreeWidgetItem* item) {
        if (QTreeWidgetItem* pannello = item->parent())
            emit voceScelta(tipo(pannello), pannello->indexOfChild(item));
        else if (item->isExpanded())
            emit pannelloScelto(tipo(item));
        else
            item->setExpanded(true);
    });
    connect(IbCustomKeys, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit preimpostataScelta(IbCustomKeys->row(item)); });
    // The link and the list are enabled separately, so the link may still be live while the
    // presets are locked; the click is then dropped.
    connect(LbCustomKeys, &QLabel::linkActivated, this, [this] {
        if (IbCustomKeys->isEnabled())
            emit preimpostateChieste();
    });
    // sliderMoved follows the handle being dragged. Connecting valueChanged instead would also
    // report the positions set by the program.
    connect(TbNumDom, &QSlider::sliderMoved, this, &KeyAssignmentPage::cursoreSpostato);
    connect(BtNumGiu, &QToolButton::clicked, this, &KeyAssignmentPage::menoChiesto);
    connect(BtnumSu, &QToolButton::clicked, this, &KeyAssignmentPage::piuChiesto);
    // Sent on Enter or when the box loses focus, not at each key: typing 120 does not first report
    // 1 and 12.
    connect(SsParziale, &QSpinBox::editingFinished, this, [this] { emit parzialeDigitato(SsParziale->value()); });
    connect(CbarConteggioDom, &KeyCapacityBar::doubleClicked, this, &KeyAssignmentPage::azzeramentoChiesto);
}

// The widgets belong to corpo, not to this page. The column layout has no parent yet and waits in
// m_contatori for the window to place it.
void KeyAssignmentPage::costruisciContatori(QWidget* corpo) {
    auto* colonna = new QVBoxLayout;
    m_contatori = colonna;
    auto* SpParziale = new QWidget(corpo);
    auto* parziale = new QGridLayout(SpParziale);
    LbSchede = keyLabel(QString(), SpParziale, "LbSchede");
    LbTipoSel = keyLabel(QString(), SpParziale, "LbTipoSel");
    LbTipoSel->setStyleSheet(QStringLiteral("font: bold 9pt \"Arial\";"));
    parziale->addWidget(LbTipoSel, 0, 0, 1, 3);
    parziale->addWidget(LbSchede, 0, 3);
    BtNumGiu = new QToolButton(SpParziale);
    BtNumGiu->setText(QStringLiteral("-"));
    BtNumGiu->setToolTip(QStringLiteral("Decrementa le domande di una scheda"));
    SsParziale = new QSpinBox(SpParziale);
    SsParziale->setObjectName(QStringLiteral("SsParziale"));
    BtnumSu = new QToolButton(SpParziale);
    BtnumSu->setText(QStringLiteral("+"));
    BtnumSu->setToolTip(QStringLiteral("Incrementa le domande di una scheda"));
    TbNumDom = new QSlider(Qt::Horizontal, SpParziale);
    TbNumDom->setObjectName(QStringLiteral("TbNumDom"));
    parziale->addWidget(BtNumGiu, 1, 0);
    parziale->addWidget(SsParziale, 1, 1);
    parziale->addWidget(BtnumSu, 1, 2);
    parziale->addWidget(TbNumDom, 1, 3);
    colonna->addWidget(SpParziale);
    auto* totale = new QHBoxLayout;
    LbTotale = keyLabel(QStringLiteral("Totale"), corpo, "LbTotale");
    SsTotale = new QSpinBox(corpo);
    SsTotale->setObjectName(QStringLiteral("SsTotale"));
    SsTotale->setToolTip(QStringLiteral("Numero complessivo di domande da scrivere sulla chiavetta"));
    // Display only: the total is set through mostraTotale, and abilitaContatori leaves this box
    // out.
    SsTotale->setEnabled(false);
    totale->addWidget(LbTotale);
    totale->addWidget(SsTotale);
    totale->addWidget(keyLabel(QStringLiteral("Contenuti chiavetta"), corpo));
    CbarConteggioDom = new KeyCapacityBar(corpo);
    CbarConteggioDom->setObjectName(QStringLiteral("CbarConteggioDom"));
    totale->addWidget(CbarConteggioDom, 1);
    colonna->addLayout(totale);
}

// Index 1 is just below the kinds tree, so the presets list and its link move down. The cast holds
// because the constructor installs a QVBoxLayout.
void KeyAssignmentPage::inserisci(QWidget* pagina) {
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, pagina);
}

// The maximum given to SsTotale here is the one mostraTotale later clamps to. The enabled state of
// the controls and the LbTipoSel caption are left as they are.
void KeyAssignmentPage::azzera(int capacita, int passo) {
    TbNumDom->setRange(0, capacita);
    TbNumDom->setValue(0);
    TbNumDom->setSingleStep(passo);
    TbNumDom->setPageStep(passo);
    SsParziale->setRange(0, capacita);
    SsParziale->setValue(0);
    LbSchede->setText(m_lbskStr + QLatin1Char('0'));
    SsTotale->setRange(0, capacita);
    SsTotale->setValue(0);
    CbarConteggioDom->setValues({}, capacita);
    IbTipoDomande->clearSelection();
    IbCustomKeys->clearSelection();
}

// The parts combine as bits: Tipi | Preimpostate is 3 and leaves the link alone. A part not named
// keeps its state.
void KeyAssignmentPage::abilita(int parti, bool abilitate) {
    if (parti & Tipi)
        IbTipoDomande->setEnabled(abilitate);
    if (parti & Preimpostate)
        IbCustomKeys->setEnabled(abilitate);
    if (parti & Collegamento)
        LbCustomKeys->setEnabled(abilitate);
}

void KeyAssignmentPage::abilitaContatori(bool abilitati) {
    for (QWidget* w : std::initializer_list<QWidget*>{TbNumDom, BtNumGiu, BtnumSu, SsParziale})
        w->setEnabled(abilitati);
}

// The new prefix reaches LbSchede only at the next mostraSchede or azzera. The bar's captions
// follow the order of the counts passed to mostraCapacita.
void KeyAssignmentPage::setLargo(bool largo) {
    m_lbskStr = largo ? QStringLiteral("Numero equivalente in schede: ") : QStringLiteral("Num. schede: ");
    LbTotale->setText(largo ? QStringLiteral("Totale domande") : QStringLiteral("Totale"));
    CbarConteggioDom->setDescriptions(
        largo ? QStringList{"dom. NORMALI", "dom. DIFFICILI", "dom. DUBBIE", "dom. per ERRORI", "dom. tipo ESAME"}
              : QStringList{"NORMALI", "DIFFICILI", "DUBBIE", "ERRORI", "ESAME"});
}

void KeyAssignmentPage::setTipoSel(const QString& testo) {
    LbTipoSel->setText(testo);
}

void KeyAssignmentPage::mostraSchede(int schede) {
    LbSchede->setText(m_lbskStr + QString::number(schede));
}

// The range is set before the position, which would otherwise be clamped to the previous kind's
// maximum: with an old maximum of 300, a position of 450 would end at 300. A false abilitato locks
// the counters, but true does not unlock them; that is left to the caller.
void KeyAssignmentPage::mostraContatori(const TCaricaParziale& p) {
    TbNumDom->setRange(0, p.massimo);
    TbNumDom->setSingleStep(static_cast<int>(p.passo));
    TbNumDom->setPageStep(static_cast<int>(p.passo));
    TbNumDom->setValue(p.posizione);
    if (!p.abilitato)
        abilitaContatori(false);
}

void KeyAssignmentPage::mostraCursore(int posizione) {
    TbNumDom->setValue(posizione);
}

void KeyAssignmentPage::mostraCapacita(const std::array<int, kNumKeyKinds>& valori, int capacita,
                                       const QString& libera) {
    CbarConteggioDom->setValues(valori, capacita, libera);
}

// A total over the capacity is shown as the capacity: 1250 on a stick of 1200 reads 1200.
void KeyAssignmentPage::mostraTotale(int totale) {
    SsTotale->setValue(std::min(totale, SsTotale->maximum()));
}

// While the handle is held, setting the slider would emit sliderMoved again and send the number
// back as if the teacher had moved it; the blockers prevent that echo.
void KeyAssignmentPage::mostraParziale(int numero, int schede) {
    const QSignalBlocker bloccoSpin(SsParziale);
    const QSignalBlocker bloccoBarra(TbNumDom);
    SsParziale->setValue(numero);
    TbNumDom->setValue(numero);
    mostraSchede(schede);
}

// Finds the kind by its row, so the tree's order must match the TKeySeq values. A kind without a
// row or without ways is ignored.
void KeyAssignmentPage::segnaVoce(TKeySeq k, bool perArgomento) {
    QTreeWidgetItem* pannello = IbTipoDomande->topLevelItem(k);
    if (!pannello || pannello->childCount() == 0)
        return;
    // Marking a way may unfold its kind to show it: the kind is already the chosen one.
    const QSignalBlocker senzaApertura(IbTipoDomande);
    // By topic is child 1 where there is one; the exam kind has only child 0 and gets that either
    // way.
    IbTipoDomande->setCurrentItem(pannello->child(perArgomento && pannello->childCount() > 1 ? 1 : 0));
}

void KeyAssignmentPage::mostraPreimpostate(bool visibili) {
    IbCustomKeys->setVisible(visibili);
}

// Every row is set, so -1 clears the whole selection. An index outside the list gives an empty
// caption. Selecting from code does not emit itemClicked, so preimpostataScelta is not sent.
QString KeyAssignmentPage::segnaPreimpostata(int indice) {
    for (int i = 0; i < IbCustomKeys->count(); ++i)
        IbCustomKeys->item(i)->setSelected(i == indice);
    return indice < 0 || indice >= IbCustomKeys->count() ? QString() : IbCustomKeys->item(indice)->text();
}

int KeyAssignmentPage::parziale() const {
    return SsParziale->value();
}

// mostraContatori and mostraCursore move the slider alone, so this can differ from parziale()
// until mostraParziale sets both.
int KeyAssignmentPage::posizione() const {
    return TbNumDom->value();
}

// The stick's capacity after azzera, the chosen kind's own limit after mostraContatori.
int KeyAssignmentPage::massimo() const {
    return TbNumDom->maximum();
}
