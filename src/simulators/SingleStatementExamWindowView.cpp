/*
 * Builds the child widgets of a single-statement window once and places them again for each screen
 * mode. The shared page comes from the base class, which calls back for the question label, and
 * the summary panel with its list and scroll buttons is added after it. Layout takes the variant's
 * text geometry when there is one, otherwise values from the common screen layout, and rewrites
 * the captions in the student's language.
 */
#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "simulators/SingleStatementExamWindow.h"

#include "core/Globals.h"
#include "core/TextTable.h"
#include "platform/PathMap.h"
#include "simulators/FourRowSummary.h"
#include "simulators/SimulatorArtwork.h"
#include "simulators/SimulatorLook.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

// The building and laying out of the single-statement exam windows.

using simlook::bottoneFigura;

namespace {

const QString TestoDomanda = QStringLiteral("color:#1f2a1a;background:white;padding:4px;font:%1pt \"Arial\";");

} // namespace

void SingleStatementExamWindow::creaComponenti() {
    creaPagina(QStringLiteral("LbTimeSim"), m_variante.didascaliaTempo, [this] {
        MemoDom = new QLabel(this);
        MemoDom->setObjectName(QStringLiteral("MemoDom"));
        MemoDom->setWordWrap(true);
        MemoDom->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        MemoDom->setStyleSheet(TestoDomanda.arg(16));
        return MemoDom;
    });
    BtIndietro->setProperty("tag", 0);
    BtAvanti->setProperty("tag", 1);
    if (m_variante.controlloDoppie) {
        // A label transparent to the mouse never receives the click, so the filter alone would not
        // be enough to reach Label_rpClick.
        Label_rp->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        Label_rp->installEventFilter(this);
    }
    creaRiepilogo();
}

void SingleStatementExamWindow::creaRiepilogo() {
    SpRiepilogo = simlook::pannelloRiepilogo(this, QStringLiteral("SpRiepilogo"));
    ScrollScheda_4 = new FourRowSummary(SpRiepilogo);
    connect(ScrollScheda_4, &FourRowSummary::rigaScelta, this, [this](int r) { HotSpotFigClick(r); });
    BtUp = bottoneFigura(SpRiepilogo, QStringLiteral("BtUp"), QStringLiteral("Su"), {56, 56});
    BtDown = bottoneFigura(SpRiepilogo, QStringLiteral("BtDown"), QStringLiteral("Giu"), {56, 56});
    connect(BtUp, &QPushButton::clicked, this, [this] { BtUpClick(); });
    connect(BtDown, &QPushButton::clicked, this, [this] { BtDownClick(); });
    creaPulsantiRiepilogo();
}

void SingleStatementExamWindow::ImpostaLayout(TvtScreenMode mode) {
    const int W = dimensiona(mode);
    MemoLingua->clear();
    ImpostaTesti();

    disponiBordi(W, Shape1);
    SpRiepilogo->setGeometry(2, 98, W - 4, 545);
    // The list stops 10 pixels short of the buttons: with W = 1024 it is 930 wide from x = 10,
    // ending at 940, and the buttons start at 950.
    ScrollScheda_4->setGeometry(10, 10, W - 4 - 90, 525);
    BtUp->move(W - 4 - 70, 150);
    BtDown->move(W - 4 - 70, 340);

    const simlook::TLayoutSchermo l = simlook::layoutPer(mode);
    m_sfondo = SimulatorPicture(l.sfondo, size());
    const TTestoDomanda testo = m_variante.testoDomanda
                                    ? m_variante.testoDomanda(mode)
                                    : TTestoDomanda{l.testoLeft, 322, l.testoWidth, l.fontSize, 10, 10};
    // In smCustom the label keeps the font size set last: 16 pt from creaComponenti, or that of an
    // earlier mode.
    if (mode != smCustom)
        MemoDom->setStyleSheet(TestoDomanda.arg(testo.fontSize));
    disponiPagina(mode, W, MemoDom, QRect(testo.left, testo.top, testo.width, 130),
                  QMargins(testo.corniceLato, testo.corniceSopra, testo.corniceLato, testo.corniceSopra));
    azzeraPagina(QDir(installPaths().PathAud).exists() && studentSession().InfoCustomAllievo.LinguaCommnt != LiNoAudio);
    ScrollTipo4 = true; // the options store offers only the four-row style
}

void SingleStatementExamWindow::ImpostaTesti() {
    QStringList daA;
    // Captions are made for all MaxGruppi tabs, whatever the length of the sheet; tab 1 without a
    // variant function gets four blanks between the two words.
    for (int g = 0; g < NavigatorWidget::MaxGruppi; ++g) {
        const int spazi = m_variante.spaziDaA ? m_variante.spaziDaA(g) : g == 0 ? 3 : g == 1 ? 4 : 5;
        daA << tableText(Txt::Da, studentSession().IdLingua) + QString(spazi, QLatin1Char(' ')) +
                   tableText(Txt::A, studentSession().IdLingua);
    }
    impostaTestiPagina(daA);
}
