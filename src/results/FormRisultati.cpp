#include "results/FormRisultati.h"

#include "core/Globals.h"
#include "dataset/ClientDataSet.h"
#include "results/ResultSamples.h"
#include "results/ResultsRecount.h"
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

QString DescrizioneEntryContext(int entryContext) {
    switch (entryContext) {
    case 0:
        return QStringLiteral("esercitazione su domande dubbie o per errori");
    case 1:
        return QStringLiteral("esercitazione su domande normali");
    case 2:
        return QStringLiteral("esercitazione su domande difficili");
    default:
        return QStringLiteral("menu generale o scheda d'esame");
    }
}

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
    // Everything ever answered: an invalid threshold comes before every answer.
    const TRichiestaRicalcolo richiesta{rmStatistica, trSchedeEsame, QDateTime(), ModoQuiz, GetNumDomXScheda(ModoQuiz)};
    const TEsitoRicalcolo esito =
        RicalcolaRisultati(DataSetRisultati, StoricoRisultati, richiesta, CampioniRisultati());
    if (!esito.contato) {
        GrConteggi->addWidget(cella(this, QStringLiteral("Archivio dell'allievo non disponibile."), Qt::AlignLeft), 0,
                              0);
        LbSchede->clear();
        return;
    }
    const TConteggioDomande& c = esito.conteggi.c;
    struct Riga {
        QString tipo;
        int disponibili, svolte, errate; // for doubtful and error review: errate are those still open
    };
    const Riga righe[] = {
        {QStringLiteral("Domande normali"), c.TotNormali, c.SvolteNormali, c.ErrateNormali},
        {QStringLiteral("Domande d'esame"), c.TotEsame, c.SvolteEsame, c.ErrateEsame},
        {QStringLiteral("Domande difficili"), c.TotDifficili, c.SvolteDifficili, c.ErrateDifficili},
        {QStringLiteral("Domande dubbie"), c.TotDubbie, c.SvolteDubbie, c.ErrateDubbie},
        {QStringLiteral("Domande per errori"), c.TotErrori, c.SvolteErrori, c.ErrateErrori},
    };
    const Qt::Alignment right = Qt::AlignRight;
    GrConteggi->addWidget(cella(this, QString(), Qt::AlignLeft), 0, 0);
    GrConteggi->addWidget(cella(this, QStringLiteral("Disponibili"), right, true), 0, 1);
    GrConteggi->addWidget(cella(this, QStringLiteral("Svolte"), right, true), 0, 2);
    GrConteggi->addWidget(cella(this, QStringLiteral("Errate"), right, true), 0, 3);
    int row = 1;
    for (const Riga& riga : righe) {
        GrConteggi->addWidget(cella(this, riga.tipo, Qt::AlignLeft, true), row, 0);
        GrConteggi->addWidget(cella(this, QString::number(riga.disponibili), right), row, 1);
        GrConteggi->addWidget(cella(this, QString::number(riga.svolte), right), row, 2);
        GrConteggi->addWidget(cella(this, QString::number(riga.errate), right), row, 3);
        ++row;
    }
    QString schede = QStringLiteral("Schede d'esame svolte: ") + c.NumSchede;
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
