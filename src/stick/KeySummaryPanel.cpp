/*
 * Builds the student's heading, the summary text and the bars once, then only changes their
 * contents. setStudent() and showSummary() are independent of each other: the first writes the
 * name, the second the figures and the verdict. The red part for wrong answers is a plain widget
 * laid over the bar of questions done, sized by hand at each summary. The getters read back from
 * the labels, which hold the only copy of those texts.
 */
#include "stick/KeySummaryPanel.h"

#include "stick/model/KeySummary.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

KeySummaryPanel::KeySummaryPanel(QWidget* parent) : QWidget(parent) {
    // Makes a label owned by the panel; the object name is given only to those that must be found
    // by it.
    const auto etichetta = [this](const QString& testo, const char* nome = nullptr) {
        auto* l = new QLabel(testo, this);
        if (nome)
            l->setObjectName(QLatin1String(nome));
        return l;
    };
    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(0, 0, 0, 0);

    auto* intestazione = new QHBoxLayout;
    LbAllievo = etichetta(QString(), "LbAllievo");
    LbNomeAllievo = etichetta(QString(), "LbNomeAllievo");
    LbNomeAllievo->setStyleSheet(QStringLiteral("font: bold 12pt \"Arial\";"));
    SlGiudizio = etichetta(QString(), "SlGiudizio");
    SlGiudizio->setStyleSheet(QStringLiteral("font: bold 11pt \"Arial\"; color: #3A4D2B;"));
    intestazione->addWidget(LbAllievo);
    intestazione->addWidget(LbNomeAllievo, 1);
    intestazione->addWidget(etichetta(QStringLiteral("Giudizio:")));
    intestazione->addWidget(SlGiudizio);
    colonna->addLayout(intestazione);

    auto* risultati = new QHBoxLayout;
    auto* colonnaRiepilogo = new QVBoxLayout;
    colonnaRiepilogo->addWidget(etichetta(QStringLiteral("Domande svolte in autoscuola"), "Lbresult"));
    SpResult = etichetta(QString(), "SpResult");
    SpResult->setTextFormat(Qt::RichText);
    SpResult->setWordWrap(true);
    SpResult->setToolTip(QStringLiteral("Conteggi sul lavoro svolto"));
    colonnaRiepilogo->addWidget(SpResult, 1);
    risultati->addLayout(colonnaRiepilogo, 3);

    auto* barre = new QVBoxLayout;
    ProgressBarTotale = new QProgressBar(this);
    ProgressBarTotale->setToolTip(QStringLiteral("Numero di domande in totale"));
    ProgressBarSvolte = new QProgressBar(this);
    ProgressBarSvolte->setToolTip(QStringLiteral("Numero di domande svolte"));
    ProgressBarSvolte->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: #4C9A2A; }"));
    // A child of the green bar and in no layout, so it moves with the bar and is drawn over it,
    // starting from the bar's left edge.
    ProgressBarErrate = new QWidget(ProgressBarSvolte);
    ProgressBarErrate->setToolTip(QStringLiteral("Numero di risposte sbagliate rispetto alle domande svolte"));
    ProgressBarErrate->setStyleSheet(QStringLiteral("background: #C0392B;"));
    // Lets the style sheet's background be painted on a widget that draws nothing itself.
    ProgressBarErrate->setAttribute(Qt::WA_StyledBackground);
    for (QProgressBar* b : {ProgressBarTotale, ProgressBarSvolte})
        b->setTextVisible(false);
    LbInfoBars = etichetta(QString(), "LbInfoBars");
    // Writes the short caption to start with; LbInfoBars must exist by now.
    setWide(false);
    SlIdoneo = etichetta(QString(), "SlIdoneo");
    SlIdoneo->setToolTip(QStringLiteral("Valutazione complessiva"));
    SlIdoneo->setAlignment(Qt::AlignCenter);
    SlIdoneo->setStyleSheet(QStringLiteral("font: bold 16pt \"Arial\"; color: #3A4D2B;"));
    LbMedia = etichetta(QString(), "LbMedia");
    barre->addWidget(ProgressBarTotale);
    barre->addWidget(ProgressBarSvolte);
    barre->addWidget(LbInfoBars);
    barre->addWidget(SlIdoneo);
    barre->addWidget(LbMedia);
    barre->addStretch();
    risultati->addLayout(barre, 2);
    colonna->addLayout(risultati);
}

void KeySummaryPanel::setStudent(const QString& label, const QString& name) {
    LbAllievo->setText(label);
    LbNomeAllievo->setText(name);
}

void KeySummaryPanel::showSummary(const TRiepilogoKey& r) {
    if (!r.letto)
        return;
    SpResult->setText(r.html);
    const TBarreGiudizio& b = r.barre;
    // At least 1, because a QProgressBar with the range 0 to 0 shows a busy animation instead of
    // an empty bar.
    ProgressBarTotale->setRange(0, std::max(b.totaleMassimo, 1));
    ProgressBarTotale->setValue(b.totalePosizione);
    ProgressBarSvolte->setRange(0, std::max(b.svolteMassimo, 1));
    ProgressBarSvolte->setValue(b.svoltePosizione);
    // The two bars share the height given, in whole pixels: 41 makes 20 each. This comes before
    // the red part is sized, which takes its height from the green bar.
    for (QProgressBar* barra : {ProgressBarTotale, ProgressBarSvolte})
        barra->setFixedHeight(b.altezzaBarre / 2);
    // Wrong answers of the three counts are added up to make a single red part.
    const int errate = r.conteggio.ErrateNormali + r.conteggio.ErrateEsame + r.conteggio.ErrateDifficili;
    // The red part is on the scale of the green bar: 50 wrong out of a maximum of 400, on a bar
    // 200 pixels wide, take 25 pixels. A maximum of zero gives no red part and avoids the
    // division. The width is the one the bar has at this call.
    const int larghezza =
        b.svolteMassimo > 0 ? qRound(double(ProgressBarSvolte->width()) * errate / b.svolteMassimo) : 0;
    ProgressBarErrate->setGeometry(0, 0, larghezza, ProgressBarSvolte->height());
    SlIdoneo->setText(b.idoneo);
    SlGiudizio->setText(b.giudizio);
    LbMedia->setText(r.media);
}

// Only the caption changes; the bars keep their size and values.
void KeySummaryPanel::setWide(bool wide) {
    LbInfoBars->setText(wide ? QStringLiteral("Rapporto tra le domande svolte (in verde) e quelle errate (in rosso)")
                             : QStringLiteral("Domande svolte (in verde) ed errate (in rosso)"));
}

QString KeySummaryPanel::studentLabel() const {
    return LbAllievo->text();
}

QString KeySummaryPanel::studentName() const {
    return LbNomeAllievo->text();
}

// Gives back the HTML source as it was set, not the text as displayed.
QString KeySummaryPanel::summaryHtml() const {
    return SpResult->text();
}

QString KeySummaryPanel::verdict() const {
    return SlIdoneo->text();
}
