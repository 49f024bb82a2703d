/*
 * Holds the two content switches, the progress bar and the write button, and forwards their
 * changes and clicks as signals without acting on them. The window drives it: offriContenuti() or
 * mostraPresenti() sets the switches according to what the stick holds, and setContinuo() and
 * avanza() follow the work. Enabling works on two levels, the whole content panel and the single
 * switches. The write button is made here but stands outside the page.
 */
#include "stick/KeyWritingPage.h"

#include "widgets/ModeSlider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Label colours: kPresente picks out a content found on the stick, kNormale is for the rest.
const QString kNormale = QStringLiteral("color: #738C60;");
const QString kPresente = QStringLiteral("color: #FFFFFF;");

} // namespace

KeyWritingPage::KeyWritingPage(QWidget* corpo, QWidget* parent) : QWidget(parent) {
    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(0, 0, 0, 0);
    SpCntKey = new QWidget(this);
    SpCntKey->setToolTip(QStringLiteral("Se abilitati selezionano i relativi contenuti, altrimenti ne indicano la "
                                        "presenza"));
    auto* contenuti = new QHBoxLayout(SpCntKey);
    LbCntAudio = new QLabel(QStringLiteral("AUDIO italiano"), SpCntKey);
    LbCntAudio->setObjectName(QStringLiteral("LbCntAudio"));
    contenuti->addWidget(LbCntAudio);
    SlModAudio = new ModeSlider(QStringLiteral("si"), QStringLiteral("no"), SpCntKey);
    SlModAudio->setObjectName(QStringLiteral("SlModAudio"));
    contenuti->addWidget(SlModAudio);
    // Empty until setEtichettaLibroFoto() gives it a text.
    LbCntLibroFoto = new QLabel(SpCntKey);
    LbCntLibroFoto->setObjectName(QStringLiteral("LbCntLibroFoto"));
    contenuti->addWidget(LbCntLibroFoto);
    SlModLibroFoto = new ModeSlider(QStringLiteral("si"), QStringLiteral("no"), SpCntKey);
    contenuti->addWidget(SlModLibroFoto);
    contenuti->addStretch();
    colonna->addWidget(SpCntKey);

    SpProgress = new QWidget(this);
    auto* progresso = new QHBoxLayout(SpProgress);
    ProgressBar = new QProgressBar(SpProgress);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 1000);
    ProgressBar->setFixedHeight(28);
    progresso->addWidget(ProgressBar);
    SpProgress->hide();
    colonna->addWidget(SpProgress);

    // A child of corpo, so hiding or disabling this page does not touch it. It starts disabled and
    // waits for abilitaScrittura(true).
    BtKeyWrite = new QPushButton(QStringLiteral("SCRITTURA"), corpo);
    BtKeyWrite->setObjectName(QStringLiteral("BtKeyWrite"));
    BtKeyWrite->setEnabled(false);

    connect(SlModAudio, &ModeSlider::stateChanged, this, &KeyWritingPage::audioCambiato);
    connect(SlModLibroFoto, &ModeSlider::stateChanged, this, &KeyWritingPage::libroFotoCambiato);
    connect(BtKeyWrite, &QPushButton::clicked, this, &KeyWritingPage::scritturaChiesta);
}

void KeyWritingPage::mostraContenuti(bool audio, bool libroFoto) {
    SlModAudio->setOn(audio);
    SlModLibroFoto->setOn(libroFoto);
}

void KeyWritingPage::setEtichettaLibroFoto(const QString& testo) {
    LbCntLibroFoto->setText(testo);
}

// One label at a time is picked out: with audio both switches are on and the audio label is white;
// without it only the book switch is on and its label is white. Both switches are then locked, so
// they serve as indicators until offriContenuti() frees them.
void KeyWritingPage::mostraPresenti(bool audio) {
    LbCntAudio->setStyleSheet(audio ? kPresente : kNormale);
    LbCntLibroFoto->setStyleSheet(audio ? kNormale : kPresente);
    mostraContenuti(audio, true);
    SlModLibroFoto->setEnabled(false);
    SlModAudio->setEnabled(false);
}

void KeyWritingPage::offriContenuti() {
    LbCntAudio->setStyleSheet(kNormale);
    LbCntLibroFoto->setStyleSheet(kNormale);
    SlModLibroFoto->setEnabled(true);
    SlModAudio->setEnabled(true);
    mostraContenuti(false, false);
}

void KeyWritingPage::abilitaAudio(bool abilitato) {
    SlModAudio->setEnabled(abilitato);
}

// Acts on the panel around the switches. A switch disabled on its own stays so when the panel is
// enabled again.
void KeyWritingPage::abilitaContenuti(bool abilitati) {
    SpCntKey->setEnabled(abilitati);
}

void KeyWritingPage::mostraProgresso(bool visibile) {
    SpProgress->setVisible(visibile);
}

void KeyWritingPage::avanza(int posizione) {
    // Spares a repaint when the position has not moved, as when many small steps fall on the same
    // thousandth.
    if (posizione == ProgressBar->value())
        return;
    ProgressBar->setValue(posizione);
    // Painted at once, without waiting for the event loop, so the bar advances even while the
    // caller is busy.
    ProgressBar->repaint();
}

void KeyWritingPage::setContinuo(bool continuo) {
    // The range 0 to 0 is what makes a QProgressBar run without a position. A position above 0
    // does not fit that range and is reset, so posizione() no longer gives it afterwards.
    ProgressBar->setRange(0, continuo ? 1000 : 0);
}

int KeyWritingPage::posizione() const {
    return ProgressBar->value();
}

void KeyWritingPage::abilitaScrittura(bool abilitata) {
    BtKeyWrite->setEnabled(abilitata);
}

// Changes the text only: a click raises scritturaChiesta in both states, and the receiver must
// know whether it means start or stop.
void KeyWritingPage::setInCorso(bool inCorso) {
    BtKeyWrite->setText(inCorso ? QStringLiteral("Annulla") : QStringLiteral("SCRITTURA"));
}
