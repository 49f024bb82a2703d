/*
 * Lays out the drive list and the button that opens the options panel, and turns what is done on
 * them into signals. mostra() refills the list from the model's entries and keeps each caption as
 * the item's data, which is the value that unitaScelta and unitaMostrata() give back. The visible
 * text can thus carry extra information without touching the drive's identity.
 */
#include "stick/KeyDrivePage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

constexpr int kAltezzaVoce = 26;

} // namespace

KeyDrivePage::KeyDrivePage(QWidget* overlay, QWidget* parent) : QWidget(parent) {
    auto* riga = new QHBoxLayout(this);
    riga->setContentsMargins(0, 0, 0, 0);
    riga->addWidget(new QLabel(QString::fromUtf8("Unità removibile"), this));
    ListDrivesUSB = new QComboBox(this);
    ListDrivesUSB->setObjectName(QStringLiteral("ListDrivesUSB"));
    ListDrivesUSB->setToolTip(QStringLiteral("Seleziona la chiavetta su cui si intende operare"));
    ListDrivesUSB->setMinimumWidth(220);
    ListDrivesUSB->setStyleSheet(
        QStringLiteral("QComboBox QAbstractItemView::item { min-height: %1px; }").arg(kAltezzaVoce));
    riga->addWidget(ListDrivesUSB);
    auto* funzionalita = new QLabel(QString::fromUtf8("Funzionalità"), this);
    funzionalita->setObjectName(QStringLiteral("LabelFunzionalita"));
    riga->addWidget(funzionalita);
    BtUsbKey = new QToolButton(this);
    BtUsbKey->setObjectName(QStringLiteral("BtUsbKey"));
    BtUsbKey->setText(QStringLiteral("Opzioni"));
    BtUsbKey->setToolTip(QString::fromUtf8("Opzioni unità removibili"));
    riga->addWidget(BtUsbKey);
    riga->addStretch();
    // The panel is a child of the overlay, not of this row: it can cover the controls below, and
    // the overlay owns it.
    m_opzioni = new KeyDriveOptions(ListDrivesUSB, overlay);

    connect(BtUsbKey, &QToolButton::clicked, m_opzioni, &KeyDriveOptions::toggle);
    // activated comes from the user's choice alone, so refilling the list in mostra() does not
    // report a drive as chosen.
    connect(ListDrivesUSB, qOverload<int>(&QComboBox::activated), this,
            [this](int indice) { emit unitaScelta(ListDrivesUSB->itemData(indice).toString()); });
    funzionalita->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(funzionalita, &QLabel::customContextMenuRequested, this,
            [this, funzionalita](const QPoint& punto) { emit menuSviluppatori(funzionalita->mapToGlobal(punto)); });
}

void KeyDrivePage::mostra(const QList<TVoceDrive>& voci, const QString& selezionata) {
    ListDrivesUSB->clear();
    for (const TVoceDrive& voce : voci)
        ListDrivesUSB->addItem(voce.caption.isEmpty() ? voce.info : voce.caption + QStringLiteral("   ") + voce.info,
                               voce.caption);
    // findData gives -1 for a drive that is no longer listed, and the first item is then shown.
    const int indice = ListDrivesUSB->findData(selezionata);
    ListDrivesUSB->setCurrentIndex(indice < 0 ? 0 : indice);
}

QString KeyDrivePage::unitaMostrata() const {
    return ListDrivesUSB->currentData().toString();
}

int KeyDrivePage::numeroUnita() const {
    // The first item stands for no drive and is left out: four items give 3, and an empty list
    // gives 0 rather than -1.
    return std::max(0, ListDrivesUSB->count() - 1);
}
