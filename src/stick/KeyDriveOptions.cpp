#include "stick/KeyDriveOptions.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

KeyDriveOptions::KeyDriveOptions(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SpKeyDrives"));
    auto* opzioni = new QVBoxLayout(this);
    auto* titoloOpzioni = new QHBoxLayout;
    titoloOpzioni->addWidget(new QLabel(QStringLiteral("Opzioni"), this), 1);
    auto* chiudiOpzioni = new QToolButton(this);
    chiudiOpzioni->setObjectName(QStringLiteral("BtSpKdClose"));
    chiudiOpzioni->setText(QStringLiteral("x"));
    titoloOpzioni->addWidget(chiudiOpzioni);
    opzioni->addLayout(titoloOpzioni);
    ParamListKey = new QListWidget(this);
    ParamListKey->setObjectName(QStringLiteral("ParamListKey"));
    ParamListKey->addItems(
        {QString::fromUtf8("Aggiornamento delle unità removibili disponibili: Ricarica lista unità"),
         QString::fromUtf8("Esplora il contenuto della chiavetta: Apri unità corrente"),
         QString::fromUtf8("Disconnessione sicura della chiavetta: Eject unità corrente"),
         QString::fromUtf8("Formattazione completa della chiavetta: Formatta unità corrente"),
         QString::fromUtf8("Autoplay per le unità removibili: Disattivato [è richiesto il riavvio]"),
         QStringLiteral("------------------------------------------------------------"),
         QString::fromUtf8("Rimozione di files e cartelle dalla chiavetta: Pulisci unità corrente")});
    ParamListKey->item(Separator)->setFlags(Qt::NoItemFlags);
    ParamListKey->setFixedHeight(7 * 20 + 6);
    opzioni->addWidget(ParamListKey);
    LbSpKeyDrv = new QLabel(this);
    LbSpKeyDrv->setObjectName(QStringLiteral("LbSpKeyDrv"));
    opzioni->addWidget(LbSpKeyDrv);
    hide();

    connect(chiudiOpzioni, &QToolButton::clicked, this, &QWidget::hide);
    connect(ParamListKey, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit optionChosen(static_cast<Option>(ParamListKey->row(item))); });
}

void KeyDriveOptions::toggle() {
    setVisible(!isVisible());
    LbSpKeyDrv->clear();
    QCoreApplication::processEvents();
}

void KeyDriveOptions::setMessage(const QString& text) {
    LbSpKeyDrv->setText(text);
}

void KeyDriveOptions::setAutoplay(bool on) {
    ParamListKey->item(Autoplay)->setText(QString::fromUtf8("Autoplay per le unità removibili: ") +
                                          (on ? QStringLiteral("Attivato") : QStringLiteral("Disattivato")) +
                                          QString::fromUtf8(" [è richiesto il riavvio]"));
}
