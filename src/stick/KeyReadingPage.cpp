/*
 * Shows a fixed list of three reading actions and reports a clicked row as a Voce, so the texts
 * must stay in the order of the enum.
 */
#include "stick/KeyReadingPage.h"

#include <QListWidget>
#include <QVBoxLayout>

KeyReadingPage::KeyReadingPage(QWidget* parent) : QWidget(parent) {
    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(0, 0, 0, 0);
    IbLettura = new QListWidget(this);
    IbLettura->setObjectName(QStringLiteral("IbLettura"));
    IbLettura->addItems({QStringLiteral("Importazione risultati"), QStringLiteral("Verifica chiavetta"),
                         QStringLiteral("Riconoscimento allievo")});
    IbLettura->setFixedHeight(118);
    colonna->addWidget(IbLettura);
    connect(IbLettura, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit voceScelta(static_cast<Voce>(IbLettura->row(item))); });
}

// Moving the current row from code does not raise itemClicked, so marking an item does not start
// it again.
void KeyReadingPage::segna(Voce voce) {
    IbLettura->setCurrentRow(voce);
}

void KeyReadingPage::azzera() {
    IbLettura->clearSelection();
}
