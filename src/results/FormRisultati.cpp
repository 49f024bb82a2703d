#include "results/FormRisultati.h"

#include "core/Globals.h"
#include "dataset/ClientDataSet.h"
#include "results/RisultatiSintesi.h"
#include "widgets/ModalShow.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <memory>

TFormRisultati* FormRisultati = nullptr;

namespace {

QLabel* cella(QWidget* parent, const QString& text, Qt::Alignment alignment, bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(alignment | Qt::AlignVCenter);
    if (bold)
        label->setStyleSheet(QStringLiteral("font-weight:bold;"));
    return label;
}

} // namespace

TFormRisultati::TFormRisultati() : TGlobalForm(FormRisultati) {
    setObjectName(QStringLiteral("FormRisultati"));
    setWindowTitle(QStringLiteral("Risultati"));
    setStyleSheet(QStringLiteral("TFormRisultati{background:#eef3f8;border:1px solid #8a9bb0;}"
                                 "QLabel{font-size:16px;}"));
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    auto* title = new QLabel(QStringLiteral("Risultati"), this);
    title->setStyleSheet(QStringLiteral("font:bold 24px;color:#1d3f66;"));
    layout->addWidget(title);
    LbAllievo = new QLabel(this);
    LbListato = new QLabel(this);
    LbContesto = new QLabel(this);
    for (QLabel* label : {LbAllievo, LbListato, LbContesto})
        layout->addWidget(label);
    layout->addSpacing(12);
    GrConteggi = new QGridLayout;
    GrConteggi->setHorizontalSpacing(24);
    layout->addLayout(GrConteggi);
    LbSchede = new QLabel(this);
    layout->addSpacing(8);
    layout->addWidget(LbSchede);
    layout->addStretch(1);
    BtChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    BtChiudi->setObjectName(QStringLiteral("BtChiudi"));
    BtChiudi->setMinimumSize(160, 40);
    layout->addWidget(BtChiudi, 0, Qt::AlignRight);
    connect(BtChiudi, &QPushButton::clicked, this, &QWidget::close);
    publishGlobal();
}

void TFormRisultati::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    carica();
    if (QScreen* display = screen())
        move(display->geometry().center() - rect().center());
}

void TFormRisultati::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        BtChiudi->click();
    else
        QWidget::keyPressEvent(event);
}

void TFormRisultati::carica() {
    LbAllievo->setText(QStringLiteral("Allievo: ") + InfoCustomAllievo.Cogn_Allievo + QLatin1Char(' ') +
                       InfoCustomAllievo.Nome_Allievo);
    LbListato->setText(QStringLiteral("Listato: ") + DescrizioneModalita(ModoQuiz));
    LbContesto->setText(QStringLiteral("Aperta da: ") + DescrizioneEntryContext(EntryContext) +
                        QStringLiteral(" (contesto %1)").arg(EntryContext));

    while (QLayoutItem* item = GrConteggi->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const TSintesiRisultati sintesi = SintesiRisultati(DataSetRisultati);
    if (!sintesi.contato) {
        GrConteggi->addWidget(cella(this, QStringLiteral("Archivio dell'allievo non disponibile."), Qt::AlignLeft), 0,
                              0);
        LbSchede->clear();
        return;
    }
    const Qt::Alignment right = Qt::AlignRight;
    GrConteggi->addWidget(cella(this, QString(), Qt::AlignLeft), 0, 0);
    GrConteggi->addWidget(cella(this, QStringLiteral("Disponibili"), right, true), 0, 1);
    GrConteggi->addWidget(cella(this, QStringLiteral("Svolte"), right, true), 0, 2);
    GrConteggi->addWidget(cella(this, QStringLiteral("Errate"), right, true), 0, 3);
    int row = 1;
    for (const TRigaRisultati& riga : sintesi.righe) {
        GrConteggi->addWidget(cella(this, riga.tipo, Qt::AlignLeft, true), row, 0);
        GrConteggi->addWidget(cella(this, QString::number(riga.disponibili), right), row, 1);
        GrConteggi->addWidget(cella(this, QString::number(riga.svolte), right), row, 2);
        GrConteggi->addWidget(cella(this, QString::number(riga.errate), right), row, 3);
        ++row;
    }
    QString schede = QStringLiteral("Schede d'esame svolte: ") + sintesi.numSchede;
    if (StoricoRisultati && StoricoRisultati->Active())
        schede += QStringLiteral(" (nello storico: %1)").arg(StoricoRisultati->RecordCount());
    LbSchede->setText(schede);
}

void MostraRisultati(ClientDataSet* archivio, ClientDataSet* storico, int entryContext) {
    delete FormRisultati;
    const auto form = std::make_unique<TFormRisultati>();
    form->DataSetRisultati = archivio;
    form->StoricoRisultati = storico;
    form->EntryContext = entryContext;
    showModal(form.get());
}
