/*
 * Builds, places and fades in the parts that the older-layout exam windows share, and looks up
 * their road signs. The creating functions make children of the given parent, which owns them, and
 * hand back plain pointers; captions, most click handlers and many positions are left to the
 * caller. The two placing functions then work outwards from a few anchor widgets, so texts and
 * sizes must be final before they run. No state is kept here: a fade's progress is the window's
 * own opacity, and the caller carries the step from one call to the next.
 */
#include "simulators/SimulatorLook.h"

#include "packages/JfPkgImages.h"
#include "packages/JfPkgImagesImage.h"
#include "settings/Opzioni.h"
#include "shell/FormLogin.h"
#include "simulators/SimulatorArtwork.h"
#include "simulators/SkinColours.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace simlook {

QLabel* etichetta(QWidget* parent, const QString& name, const QString& style) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(style);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QPushButton* bottone(QWidget* parent, const QString& name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus); // the window's own keys drive the sheet
    return button;
}

QPushButton* bottoneFigura(QWidget* parent, const QString& name, const QString& picture, QSize size) {
    QPushButton* button = bottone(parent, name);
    button->setFixedSize(size);
    // The picture is drawn at exactly the icon size, three pixels in from each edge, so the button
    // never has to rescale it.
    button->setIcon(SimulatorPicture(picture, size - QSize(6, 6)));
    button->setIconSize(size - QSize(6, 6));
    button->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;}"
                                         "QPushButton:pressed{padding-top:2px;}"));
    return button;
}

// The two captions and the automatic count come back without text, and the countdown with its
// caption also without a place: the caller sets both. The name field is disabled because it only
// displays the candidate.
TIntestazione creaIntestazione(QWidget* parent, const QString& nomeTempo, const QString& testoTempo) {
    QLabel* didascaliaNome = etichetta(parent, QStringLiteral("Label_cn"), TestoVerde);
    didascaliaNome->move(20, 16);
    auto* nome = new QLineEdit(parent);
    nome->setObjectName(QStringLiteral("EdNomeAll"));
    nome->setEnabled(false);
    nome->setGeometry(20, 40, 380, 32);
    nome->setStyleSheet(QStringLiteral("QLineEdit{font:bold 13pt \"Arial\";color:#1f2a1a;background:white;"
                                       "border:1px solid #7d9470;}"));
    QLabel* automatiche = etichetta(parent, QStringLiteral("LbAutoReplyNum"), TestoVerde);
    automatiche->move(430, 48);
    automatiche->hide();
    QLabel* didascaliaTempo = etichetta(parent, QStringLiteral("LbTmpDisp"), TestoVerde);
    auto* tempo = new QLabel(testoTempo, parent);
    tempo->setObjectName(nomeTempo);
    tempo->setAlignment(Qt::AlignCenter);
    tempo->setStyleSheet(QStringLiteral("font:bold 26pt \"Arial\";color:#7a1010;background:white;"
                                        "border:1px solid #7d9470;"));
    return {didascaliaNome, nome, automatiche, didascaliaTempo, tempo};
}

TRisposte creaRisposte(QWidget* parent) {
    const QString answerStyle = QStringLiteral("QPushButton{font:bold 24pt \"Arial\";color:#2e4a26;background:white;"
                                               "border:2px solid #7d9470;border-radius:6px;}"
                                               "QPushButton:checked{background:%1;color:white;}")
                                    .arg(skin::colore(QStringLiteral("Blu")).name());
    QPushButton* vero = bottone(parent, QStringLiteral("BtVero"));
    QPushButton* falso = bottone(parent, QStringLiteral("BtFalso"));
    QLabel* etichettaVero = etichetta(parent, QStringLiteral("JfLabel_v"), TestoVerde);
    QLabel* etichettaFalso = etichetta(parent, QStringLiteral("JfLabel_f"), TestoVerde);
    for (QPushButton* button : {vero, falso}) {
        button->setCheckable(true);
        button->setFixedSize(80, 56);
        button->setText(button == vero ? QStringLiteral("V") : QStringLiteral("F"));
        button->setStyleSheet(answerStyle);
        QPushButton* altro = button == vero ? falso : vero;
        // Only a real click emits clicked, so setChecked on the other button cannot bounce back
        // here. For the same reason code that sets an answer with setChecked must release the
        // other button itself. Clicking a pressed button finds it unchecked and leaves both up.
        QObject::connect(button, &QPushButton::clicked, altro, [button, altro] {
            if (button->isChecked())
                altro->setChecked(false);
        });
    }
    return {vero, falso, etichettaVero, etichettaFalso};
}

QWidget* pannelloRiepilogo(QWidget* parent, const QString& name) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the border off the panel's children. The ground's text is pasted
    // directly before "border", so it has to end its own declaration with a semicolon.
    panel->setStyleSheet(
        QStringLiteral("#%1{%2border:1px solid #b9a7a4;}").arg(name, skin::sfondo(QStringLiteral("RosaCig"))));
    panel->hide();
    return panel;
}

// The opacity on entry picks the case: above 0 the window is already showing or fading and becomes
// opaque, at 0 it appears at once or starts to fade. A caller that wants the fade must therefore
// set the opacity to 0 first. The step passed in comes back unchanged unless a fade starts.
int avviaDissolvenza(QWidget* window, QTimer* timer, int passo) {
    const auto opzione = [](const char* name) { return Opzioni.Param_EDisplay.GetParameter(QLatin1String(name)); };
    if (window->windowOpacity() > 0) {
        window->setWindowOpacity(1);
        timer->stop();
    } else if (opzione("PImgsFormsFade") != QLatin1String("Abilitata")) {
        window->setWindowOpacity(1);
    } else {
        // From 0 to 255 a step of 15 takes about 17 ticks and a step of 8 about 32, so low
        // graphics performance gets fewer repaints.
        passo = opzione("PGraphPerform") == QLatin1String("Minime") ? 15 : 8;
        timer->start();
    }
    return passo;
}

void passoDissolvenza(QWidget* window, QTimer* timer, int passo) {
    // Opacity is kept as a fraction; rounding brings it back to a whole step of 255, where plain
    // truncation could lose one each tick. The cap makes the last step land on exactly 255.
    const int alpha = qMin(255, qRound(window->windowOpacity() * 255) + passo);
    window->setWindowOpacity(alpha / 255.0);
    if (alpha >= 255)
        timer->stop();
}

TLayoutSchermo layoutPer(TvtScreenMode mode) {
    switch (mode) {
    case smWide:
        return {QStringLiteral("Back_Simulazione_wd"), 184, {43, 267, 517, 355}, 602, 628, 837, 33, 78, 17};
    case smFilm:
        return {QStringLiteral("Back_Simulazione_sn"), 224, {43, 267, 550, 355}, 637, 679, 897, 33, 78, 17};
    // Custom mode also ends up here and gets the values of the standard screen.
    default:
        return {QStringLiteral("Back_Simulazione_qt"), 54, {39, 266, 302, 310}, 380, 598, 598, 34, 76, 16};
    }
}

// Everything hangs off the forward arrow, 104 pixels from the right edge: in a window 1024 wide it
// stands at 920, the back arrow at 834 and the summary button at 679. The summary caption must
// already have its final width, since the centring and the frame are worked out from it.
void disponiBarraInferiore(const TBarraInferiore& barra, int larghezzaFinestra) {
    const int barTop = 676;
    barra.avanti->move(larghezzaFinestra - 104, barTop);
    barra.indietro->move(barra.avanti->x() - 86, barTop);
    barra.fineScheda->move(barra.avanti->x() - 241, barTop);
    barra.successiva1->move(barra.avanti->x() + 2, barTop + 58);
    barra.successiva2->move(barra.avanti->x() + 2, barTop + 72);
    barra.precedente1->move(barra.indietro->x(), barTop + 58);
    barra.precedente2->move(barra.indietro->x(), barTop + 72);
    // The summary's caption is as wide as its language makes it: centred under its button, and the
    // frame drawn around both.
    const QRect bottone = barra.fineScheda->geometry();
    // QRect's centre rounds down, so the added 1 gives the true middle of a button of even width:
    // one 90 wide at 679 has its centre at 723 and its middle at 724.
    barra.riepilogo->move(bottone.center().x() + 1 - barra.riepilogo->width() / 2, barTop + 62);
    const QRect didascalia = barra.riepilogo->geometry();
    // The wider of button and caption decides each side. For that button, a 140-wide caption spans
    // 654 to 793, so the frame runs from 648 to 799 instead of 664 to 783.
    const int sinistra = std::min(bottone.left() - 15, didascalia.left() - 6);
    const int destra = std::max(bottone.right() + 15, didascalia.right() + 6);
    // QRect's right edge is the last pixel inside, hence the 1 added to the width.
    barra.cornice->setGeometry(sinistra, barTop - 6, destra - sinistra + 1, 90);
    // Lowered beneath its siblings, the frame cannot cover the button and caption it surrounds.
    barra.cornice->lower();
}

// The panel gets no geometry here: it must be at least 450 by 60 for both buttons to show whole.
TPulsantiRiepilogo creaPulsantiRiepilogo(QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("SpBtRiepilogo"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#SpBtRiepilogo{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,"
                                        "stop:0 #c9dcbb,stop:1 #9cbf88);}"));
    QPushButton* modifica = bottone(panel, QStringLiteral("BtModifica"));
    QPushButton* conferma = bottone(panel, QStringLiteral("BtConferma"));
    const QString style = QStringLiteral("QPushButton{font:bold 11pt \"Arial\";color:#1f2a1a;background:#ccddbf;"
                                         "border:1px solid #44573c;border-radius:4px;}"
                                         "QPushButton:hover{background:#e0f1cf;}"
                                         "QPushButton:disabled{background:#9ea7a3;color:#5a5a5a;}");
    modifica->setGeometry(0, 12, 220, 48);
    conferma->setGeometry(230, 12, 220, 48);
    for (QPushButton* button : {modifica, conferma})
        button->setStyleSheet(style);
    panel->hide();
    return {panel, modifica, conferma};
}

// Works in two passes: the anchors (navigator, figure, text, "Vero" and number) are set from the
// screen mode, then the rest is placed relative to them. Custom mode skips the first pass, so
// `testo` and the window width go unused there. The text's box comes from the argument, not from
// the layout's testoLeft and testoWidth.
void disponiPaginaDomanda(const TPaginaDomanda& pagina, TvtScreenMode mode, int larghezzaFinestra, QRect testo,
                          QMargins cornice) {
    if (mode != smCustom) {
        const TLayoutSchermo l = layoutPer(mode);
        pagina.navigatore->setGeometry(l.navigatore, 91, 916, 158);
        pagina.figura->setGeometry(l.figura);
        pagina.testo->setGeometry(testo);
        pagina.vero->move(l.vero, 580);
        pagina.numero->setGeometry(larghezzaFinestra - l.numeroDaDestra, 262, l.numeroWidth, 30);
    }
    // Read back from the widget, not from `testo`, so that a custom page's own box is followed.
    const QRect memo = pagina.testo->geometry();
    pagina.lingua->setGeometry(memo.x(), 465, memo.width(), 120);
    pagina.cornice->setGeometry(memo.marginsAdded(cornice));
    pagina.cornice->lower();
    // The answer buttons are 80 wide, which leaves a gap of 16. "Falso" has to move before its
    // caption, which is placed from it.
    pagina.falso->move(pagina.vero->x() + 96, pagina.vero->y());
    pagina.etichettaVero->move(pagina.vero->x() + 22, pagina.vero->y() - 22);
    pagina.etichettaFalso->move(pagina.falso->x() + 20, pagina.falso->y() - 22);
    pagina.audio->move(memo.x() - 8, 268);
    pagina.etichettaAudio->move(pagina.audio->x() + 34, 275);
    // Right-aligned to end 12 pixels before the number, so the caption's width must already fit
    // its text.
    pagina.etichettaNumero->move(pagina.numero->x() - 12 - pagina.etichettaNumero->width(), 268);
}

// Text that is empty, not a number or zero yields a null image, as does a login form or package
// that does not exist yet.
QImage figuraSegnale(const QString& figura) {
    bool numero = false;
    const int id = figura.trimmed().toInt(&numero);
    if (!numero || id == 0 || !liveForm<TFormLogin>() || !liveForm<TFormLogin>()->JfPkgSignal)
        return {};
    TJfPkgImagesImage* image = liveForm<TFormLogin>()->JfPkgSignal->Images()->FindId(id);
    return image ? image->Picture() : QImage();
}

} // namespace simlook
