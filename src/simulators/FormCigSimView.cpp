/*
 * Creates the widgets of the exam window once and lays them out again for each screen mode. Both
 * summaries, moped and AM, are always built, each with its own panel and arrows; the student's
 * quiz kind decides later which one is used. ImpostaLayout() sets the window's size first, since
 * the positions that follow are reckoned from the width it returns, and it also renews the texts
 * and the audio state for the current student.
 */
#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "simulators/FormCigSim.h"

#include "core/Globals.h"
#include "core/TextTable.h"
#include "simulators/CigSummary.h"
#include "simulators/FourRowSummary.h"
#include "simulators/NavigatorWidget.h"
#include "simulators/SimulatorArtwork.h"
#include "simulators/SimulatorLook.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

// The building and laying out of the AM and moped exam window.

using simlook::bottoneFigura;

namespace {

// The height of one moped page: five rows of 109 pixels.
constexpr int AltezzaRiepilogo = 545;

} // namespace

void TFormCigSim::creaComponenti() {
    // Stem and statement in their colours; read only, and a click plays the question (mqAm).
    creaPagina(QStringLiteral("LbTimeCig"), QStringLiteral("00:00"), [this] {
        MemoDom = new QTextEdit(this);
        MemoDom->setObjectName(QStringLiteral("MemoDom"));
        MemoDom->setReadOnly(true);
        // Without focus the text box takes no keys, so they stay with the window.
        MemoDom->setFocusPolicy(Qt::NoFocus);
        MemoDom->setFrameShape(QFrame::NoFrame);
        MemoDom->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        MemoDom->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // No selecting and no links: the text is only shown.
        MemoDom->setTextInteractionFlags(Qt::NoTextInteraction);
        return MemoDom;
    });
    creaRiepiloghi();
}

void TFormCigSim::creaRiepiloghi() {
    SpRiepilogo_CG = simlook::pannelloRiepilogo(this, QStringLiteral("SpRiepilogo_CG"));
    ScrollScheda_CG = new CigSummary(SpRiepilogo_CG);
    // The moped summary names a position of the whole sheet, so it needs no offset.
    connect(ScrollScheda_CG, &CigSummary::posizioneScelta, this, [this](int q) { vaiAPosizione(q); });
    BtUp_CG = bottoneFigura(SpRiepilogo_CG, QStringLiteral("BtUp_CG"), QStringLiteral("Su"), {56, 56});
    BtDown_CG = bottoneFigura(SpRiepilogo_CG, QStringLiteral("BtDown_CG"), QStringLiteral("Giu"), {56, 56});

    SpRiepilogo_AM = simlook::pannelloRiepilogo(this, QStringLiteral("SpRiepilogo_AM"));
    ScrollScheda_AM = new FourRowSummary(SpRiepilogo_AM, TNomiRighe::cinque());
    // The AM summary names only the row on screen, so the scroll offset is added, read at the
    // moment of the click: row 3 with ScrollTop at 10 leads to position 13.
    connect(ScrollScheda_AM, &FourRowSummary::rigaScelta, this, [this](int r) { vaiAPosizione(r + ScrollTop); });
    BtUp_AM = bottoneFigura(SpRiepilogo_AM, QStringLiteral("BtUp_AM"), QStringLiteral("Su"), {56, 56});
    BtDown_AM = bottoneFigura(SpRiepilogo_AM, QStringLiteral("BtDown_AM"), QStringLiteral("Giu"), {56, 56});
    // Both pairs of arrows share the same two handlers, which pick the summary by the quiz kind.
    for (QPushButton* up : {BtUp_CG, BtUp_AM})
        connect(up, &QPushButton::clicked, this, [this] { BtUpClick(); });
    for (QPushButton* down : {BtDown_CG, BtDown_AM})
        connect(down, &QPushButton::clicked, this, [this] { BtDownClick(); });
    creaPulsantiRiepilogo();
}

void TFormCigSim::ImpostaLayout(TvtScreenMode mode) {
    // Everything below depends on this width, and the background picture on the size set here.
    const int W = dimensiona(mode);
    MemoLingua->clear();
    ImpostaTesti();

    disponiBordi(W, Shape1);
    // Both summaries over the page, each with its arrows on the right.
    for (QWidget* panel : {SpRiepilogo_CG, SpRiepilogo_AM})
        panel->setGeometry(2, 98, W - 4, AltezzaRiepilogo);
    // The 90 pixels kept free hold the arrows. With W = 1024 the list spans 10 to 940 inside the
    // panel, the 56-pixel arrows 950 to 1006, and the panel ends at 1020.
    ScrollScheda_CG->setGeometry(10, 0, W - 4 - 90, AltezzaRiepilogo);
    // Inset by 10 pixels above and below, while the moped list takes the full height its pages
    // need.
    ScrollScheda_AM->setGeometry(10, 10, W - 4 - 90, AltezzaRiepilogo - 20);
    for (QPushButton* up : {BtUp_CG, BtUp_AM})
        up->move(W - 4 - 70, 150);
    for (QPushButton* down : {BtDown_CG, BtDown_AM})
        down->move(W - 4 - 70, 340);

    const simlook::TLayoutSchermo l = simlook::layoutPer(mode);
    m_sfondo = SimulatorPicture(l.sfondo, size());
    // The text's left edge, width and font size follow the screen mode; its top and height are the
    // same in all modes.
    disponiPagina(mode, W, MemoDom, QRect(l.testoLeft, 322, l.testoWidth, 130), QMargins(10, 10, 10, 10));
    MemoDom->setStyleSheet(
        QStringLiteral("QTextEdit{background:white;padding:4px;font:%1pt \"Arial\";}").arg(l.fontSize));

    // The moped statements have no audio of their own.
    azzeraPagina(QDir(installPaths().PathAud).exists() && studentSession().ModoQuiz != mqCig &&
                 studentSession().InfoCustomAllievo.LinguaCommnt != LiNoAudio);
}

// Runs at each layout, so a change of the student's language shows the next time the window is
// laid out.
void TFormCigSim::ImpostaTesti() {
    // One label for each group of ten, with a gap that widens by a space each time: 3, 4 and 5
    // spaces between the two words.
    QStringList daA;
    for (int g = 0; g < 3; ++g)
        daA << tableText(Txt::Da, studentSession().IdLingua) + QString(3 + g, QLatin1Char(' ')) +
                   tableText(Txt::A, studentSession().IdLingua);
    impostaTestiPagina(daA);
}
