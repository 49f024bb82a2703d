/*
 * Builds the widgets of the exam window, places them for a screen mode and fills its summary.
 * creaComponenti makes the question page and then has creaRiepilogo build the summary rows;
 * ImpostaLayout and CaricaRiepilogo_CAPB later find the labels of those rows by object name, so
 * the naming scheme must stay the same in all three. ImpostaLayout needs the components to exist
 * already, and it sets the texts before it measures, because the frame of the question number
 * depends on the width of a label. Presses on the navigator and the buttons are only passed on to
 * the handlers that run the sheet.
 */
#include "core/StudentSession.h"
#include "simulators/FormSimCap.h"

#include "core/Globals.h"
#include "core/TextTable.h"
#include "simulators/NavigatorWidget.h"
#include "simulators/PagedSummary.h"
#include "simulators/SimulatorArtwork.h"
#include "simulators/SimulatorLook.h"
#include "simulators/SkinColours.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

// The building and laying out of the CAP-B exam window.

using simlook::bottone;
using simlook::bottoneFigura;
using simlook::etichetta;
using simlook::TestoVerde;

namespace {

// In pixels. Divided by RighePerPagina it gives the row pitch, 545 / 5 = 109, so five whole rows
// fill the view.
constexpr int AltezzaRiepilogoCap = 545;
constexpr int RighePerPagina = 5;
// Must follow the two values above: the last row starts at 19 * 109 = 2071 and is 106 high, so it
// ends at 2177, just inside the content.
constexpr int AltezzaContenuto = 2179; // twenty rows: the last page ends the list
constexpr int LatoScelta = 64;

// A choice picture: the statement marked "V" (green), marked "F" (red) or not marked (empty).
QPixmap pictureScelta(const QString& lettera, const QColor& fondo) {
    QPixmap pixmap(LatoScelta, LatoScelta);
    // A new QPixmap has undefined contents, so it is cleared first; the corners outside the
    // rounded square stay transparent.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x4f, 0x5f, 0x48), 2));
    painter.setBrush(fondo);
    // The inset of 2 keeps the two-pixel pen, which spreads one pixel to each side of the outline,
    // from being cut off at the edge.
    painter.drawRoundedRect(QRectF(2, 2, LatoScelta - 4, LatoScelta - 4), 10, 10);
    if (!lettera.isEmpty()) {
        painter.setPen(Qt::white);
        painter.setFont(QFont(QStringLiteral("Arial"), 26, QFont::Bold));
        painter.drawText(QRect(0, 0, LatoScelta, LatoScelta), Qt::AlignCenter, lettera);
    }
    return pixmap;
}

const QString TestoMemo = QStringLiteral("color:#1f2a1a;background:white;padding:4px;font:%1pt \"Arial\";");

// Per screen mode: background, navigator left, stem memo left and width, font size, statements
// panel left and width.
struct TLayoutCap {
    QString sfondo;
    int navigatore;
    int memoLeft, memoWidth;
    int fontSize;
    int pannelloLeft, pannelloWidth;
};

// The default case also serves smCustom, for which ImpostaLayout uses only the background and the
// font size. The stem and the panel must not overlap: in smWide the stem ends at 47 + 507 = 554
// and its frame 8 pixels later at 562, before the panel starts at 583.
TLayoutCap layoutPer(TvtScreenMode mode) {
    switch (mode) {
    case smWide:
        return {QStringLiteral("Back_Simulazione_wd"), 184, 47, 507, 17, 583, 667};
    case smFilm:
        return {QStringLiteral("Back_Simulazione_sn"), 224, 45, 543, 17, 618, 717};
    default:
        return {QStringLiteral("Back_Simulazione_qt"), 54, 44, 291, 16, 362, 633};
    }
}

// Style of one V or F box in the summary, blue with white text when marked. The colour is put into
// the second string alone, so the text from skin::sfondo never passes through arg.
QString stileCasellaCap(bool segnata) {
    return skin::sfondo(segnata ? QStringLiteral("Blu") : QStringLiteral("Bianco")) +
           QStringLiteral("border:1px solid #4f5f48;font:bold 11pt \"Arial\";color:%1;")
               .arg(segnata ? QStringLiteral("white") : QStringLiteral("#4f5f48"));
}

} // namespace

void TFormSimCap::creaComponenti() {
    m_scelta = {pictureScelta(QStringLiteral("V"), QColor(0x3c, 0x8d, 0x2f)),
                pictureScelta(QStringLiteral("F"), QColor(0xb0, 0x3a, 0x2e)), pictureScelta(QString(), Qt::white)};

    creaIntestazione(QStringLiteral("LbTimeCap"), QStringLiteral("00:00"));
    creaNavigatore();
    connect(SpNavigator, &NavigatorWidget::strisciaPremuta, this,
            [this](int x, int larghezza) { NavigaDomSim(SchedaCapModel::DomandaDaStriscia(x, larghezza)); });

    Sh_NumDomSim = new QFrame(this);
    Sh_NumDomSim->setObjectName(QStringLiteral("Sh_NumDomSim"));
    Sh_NumDomSim->setStyleSheet(QStringLiteral("#Sh_NumDomSim{border:2px solid #7d9470;background:white;}"));
    jl_NumDomSim = etichetta(this, QStringLiteral("jl_NumDomSim"), TestoVerde);
    creaNumeroEDomanda();
    MemoDomanda = new QLabel(this);
    MemoDomanda->setObjectName(QStringLiteral("MemoDomanda"));
    MemoDomanda->setWordWrap(true);
    MemoDomanda->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MemoDomanda->setFocusPolicy(Qt::NoFocus);

    PnBackCap = new QWidget(this);
    PnBackCap->setObjectName(QStringLiteral("PnBackCap"));
    PnBackCap->setAttribute(Qt::WA_StyledBackground);
    PnBackCap->setStyleSheet(QStringLiteral("#PnBackCap{background:#eef5e8;border:2px solid #7d9470;}"));
    // k counts from 1 in the object names, the tag and the click handler, while the arrays count
    // from 0; hence the k - 1 in each index.
    for (int k = 1; k <= SchedaCapModel::PerTerzina; ++k) {
        auto* memo = new QLabel(PnBackCap);
        memo->setObjectName(QStringLiteral("MemoAffermazione%1").arg(k));
        memo->setWordWrap(true);
        memo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        memo->setFocusPolicy(Qt::NoFocus);
        MemoAffermazione[std::size_t(k - 1)] = memo;
        QPushButton* choice = bottone(PnBackCap, QStringLiteral("BtVero%1").arg(k));
        choice->setProperty("tag", k);
        choice->setFixedSize(LatoScelta + 4, LatoScelta + 4);
        choice->setIconSize({LatoScelta, LatoScelta});
        choice->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;}"));
        // pressed is emitted before clicked, so the interval is back at 300 when BtVeroFalsoClick
        // runs, even if a key still held down had set it to 50.
        connect(choice, &QPushButton::pressed, this, [this] { TimerAff->setInterval(300); });
        connect(choice, &QPushButton::clicked, this, [this, k] { BtVeroFalsoClick(k); });
        BtVero[std::size_t(k - 1)] = choice;
        JfLabel_v[std::size_t(k - 1)] = etichetta(PnBackCap, QStringLiteral("JfLabel_v%1").arg(k), TestoVerde);
    }

    ShRiepilogo = creaBarraInferiore(QStringLiteral("ShRiepilogo"));
    BtIndietro->setProperty("tag", 0);
    BtAvanti->setProperty("tag", 1);
    // Built after the question page, because Qt stacks later siblings above earlier ones and the
    // summary has to cover that page.
    creaRiepilogo();
}

// Builds the summary hidden, with one row for each question: stem d1 to d20, statements such as
// a3_2 and boxes such as v3_2 and f3_2, the question first and then the statement. The names
// matter beyond this method, as eventFilter passes the name of a clicked stem or statement to
// CompRiepClick.
void TFormSimCap::creaRiepilogo() {
    SpRiepilogo_KB = new QWidget(this);
    SpRiepilogo_KB->setObjectName(QStringLiteral("SpRiepilogo_KB"));
    SpRiepilogo_KB->setAttribute(Qt::WA_StyledBackground);
    SpRiepilogo_KB->setStyleSheet(
        QStringLiteral("#SpRiepilogo_KB{%1border:1px solid #7d9470;}").arg(skin::sfondo(QStringLiteral("Verde_SIM"))));
    ScrollScheda_KB = new PagedSummary(SpRiepilogo_KB, AltezzaRiepilogoCap);
    ScrollScheda_KB->setObjectName(QStringLiteral("ScrollScheda_KB"));
    ScrollScheda_KB->setFrameShape(QFrame::NoFrame);
    // Wheel turns over the list reach eventFilter this way and turn whole pages through
    // wheelEvent, instead of scrolling the list freely.
    ScrollScheda_KB->viewport()->installEventFilter(this);
    auto* contenuto = new QWidget;
    contenuto->setObjectName(QStringLiteral("RigheScheda_KB"));
    const int altezzaRiga = AltezzaRiepilogoCap / RighePerPagina;
    for (int j = 1; j <= SchedaCapModel::NumTerzine; ++j) {
        auto* row = new QWidget(contenuto);
        row->setObjectName(QStringLiteral("RigaKB_%1").arg(j));
        row->setAttribute(Qt::WA_StyledBackground);
        row->setStyleSheet(QStringLiteral("#RigaKB_%1{background:white;border:1px solid #b9cfae;}").arg(j));
        // Top and height are final here, and ImpostaLayout reads them back; the width of 10 only
        // holds the place until the window's width is known. Three pixels of the pitch stay free
        // as a gap between rows.
        row->setGeometry(0, (j - 1) * altezzaRiga, 10, altezzaRiga - 3);
        auto* stem = new QLabel(row);
        stem->setObjectName(QStringLiteral("d%1").arg(j));
        stem->setStyleSheet(QStringLiteral("font:bold 10pt \"Arial\";color:#1f2a1a;"));
        stem->setCursor(Qt::PointingHandCursor);
        stem->installEventFilter(this);
        for (int k = 1; k <= SchedaCapModel::PerTerzina; ++k) {
            auto* statement = new QLabel(row);
            statement->setObjectName(QStringLiteral("a%1_%2").arg(j).arg(k));
            statement->setStyleSheet(QStringLiteral("font:10pt \"Arial\";color:#1f2a1a;"));
            statement->setCursor(Qt::PointingHandCursor);
            statement->installEventFilter(this);
            // The boxes get neither the filter nor the hand cursor, so a click on them does not
            // count as a click on a stem or statement.
            for (const QChar letter : {QLatin1Char('v'), QLatin1Char('f')}) {
                auto* box = new QLabel(QString(letter.toUpper()), row);
                box->setObjectName(QString(letter) + QStringLiteral("%1_%2").arg(j).arg(k));
                box->setAlignment(Qt::AlignCenter);
                box->setStyleSheet(stileCasellaCap(false));
            }
        }
    }
    contenuto->resize(10, AltezzaContenuto);
    ScrollScheda_KB->setWidget(contenuto);

    BtUp_KB = bottoneFigura(SpRiepilogo_KB, QStringLiteral("BtUp_KB"), QStringLiteral("Su"), {56, 56});
    BtDown_KB = bottoneFigura(SpRiepilogo_KB, QStringLiteral("BtDown_KB"), QStringLiteral("Giu"), {56, 56});
    connect(BtUp_KB, &QPushButton::clicked, this, [this] { BtUp_KBClick(); });
    connect(BtDown_KB, &QPushButton::clicked, this, [this] { BtDown_KBClick(); });
    SpRiepilogo_KB->hide();
    creaPulsantiRiepilogo();
}

// Two tabs over the twenty questions; their labels sit on the tab's words.
void TFormSimCap::ImpostaNavigatore() {
    SpNavigator->impostaSchede(
        {{135, 214, 141, 224, 250, QStringLiteral("1    10")}, {350, 215, 356, 432, 454, QStringLiteral("11    20")}},
        SchedaCapModel::NumTerzine);
}

// Places everything for a screen mode and can run again on a change of mode. It empties the stem
// and the statements and does not fill them again, so the question has to be drawn after it.
void TFormSimCap::ImpostaLayout(TvtScreenMode mode) {
    const int W = dimensiona(mode);
    MemoDomanda->clear();
    for (QLabel* memo : MemoAffermazione)
        memo->clear();
    // Has to come before the geometry below, which uses the width that jl_NumDomSim gets from its
    // text.
    ImpostaTesti();

    disponiBordi(W, ShRiepilogo);

    const TLayoutCap l = layoutPer(mode);
    m_sfondo = SimulatorPicture(l.sfondo, size());
    // In smCustom the navigator, the stem and the panel keep the geometry they have, and what
    // follows is worked out from their current position and size.
    if (mode != smCustom) {
        SpNavigator->setGeometry(l.navigatore, 91, 916, 158);
        MemoDomanda->setGeometry(l.memoLeft, 306, l.memoWidth, 290);
        MemoDomanda->setStyleSheet(TestoMemo.arg(l.fontSize));
        PnBackCap->setGeometry(l.pannelloLeft, 254, l.pannelloWidth, 381);
    }
    // The stem's frame, and the question number on it.
    ShaDomanda->setGeometry(MemoDomanda->x() - 5, MemoDomanda->y() - 8, MemoDomanda->width() + 13,
                            MemoDomanda->height() + 17);
    ShaDomanda->lower();
    // QRect::right() is left + width - 1, so one is added to get the true edge.
    const int destra = ShaDomanda->geometry().right() + 1;
    // "Domanda numero" ends just before the number, whatever its font makes of its width, and the
    // frame grows to hold both.
    const int cornice = qMax(170, 8 + jl_NumDomSim->width() + 4 + 39);
    Sh_NumDomSim->setGeometry(destra - cornice, 258, cornice, 36);
    Sh_NumDomSim->lower();
    Lb_NumDomSim->setGeometry(destra - 39, 261, 34, 30);
    jl_NumDomSim->move(qMin(destra - cornice + 8, Lb_NumDomSim->x() - 4 - jl_NumDomSim->width()), 268);

    // Three rows of statement and choice picture.
    const int riga = PnBackCap->height() / SchedaCapModel::PerTerzina;
    const int larghezza = PnBackCap->width();
    for (int k = 0; k < SchedaCapModel::PerTerzina; ++k) {
        const int top = k * riga;
        MemoAffermazione[std::size_t(k)]->setGeometry(10, top + 8, larghezza - 130, riga - 16);
        MemoAffermazione[std::size_t(k)]->setStyleSheet(TestoMemo.arg(l.fontSize - 2));
        BtVero[std::size_t(k)]->move(larghezza - 104, top + 10);
        JfLabel_v[std::size_t(k)]->move(larghezza - 100, top + 84);
    }

    // The summary over the question page, its buttons down to the bottom edge.
    SpRiepilogo_KB->setGeometry(2, 98, W - 4, AltezzaRiepilogoCap);
    // The 80 pixels left free at the right are the column of the two page buttons.
    ScrollScheda_KB->setGeometry(0, 0, W - 4 - 80, AltezzaRiepilogoCap);
    QWidget* contenuto = ScrollScheda_KB->widget();
    const int larghezzaRiga = ScrollScheda_KB->width() - 10;
    contenuto->resize(larghezzaRiga + 10, AltezzaContenuto);
    for (int j = 1; j <= SchedaCapModel::NumTerzine; ++j) {
        // These lookups are used without a null check, so a name changed in creaRiepilogo must be
        // changed here too.
        auto* row = contenuto->findChild<QWidget*>(QStringLiteral("RigaKB_%1").arg(j));
        row->setGeometry(5, row->y(), larghezzaRiga, row->height());
        row->findChild<QLabel*>(QStringLiteral("d%1").arg(j))->setGeometry(8, 4, larghezzaRiga - 16, 22);
        for (int k = 1; k <= SchedaCapModel::PerTerzina; ++k) {
            // The lines start at 29, 54 and 79, under the stem that ends at 26; the last one ends
            // at 101, inside the row height of 106.
            const int top = 4 + 25 * k;
            row->findChild<QLabel*>(QStringLiteral("a%1_%2").arg(j).arg(k))
                ->setGeometry(28, top, larghezzaRiga - 130, 22);
            row->findChild<QLabel*>(QStringLiteral("v%1_%2").arg(j).arg(k))
                ->setGeometry(larghezzaRiga - 90, top, 34, 22);
            row->findChild<QLabel*>(QStringLiteral("f%1_%2").arg(j).arg(k))
                ->setGeometry(larghezzaRiga - 50, top, 34, 22);
        }
    }
    BtUp_KB->move(W - 4 - 70, 150);
    BtDown_KB->move(W - 4 - 70, 340);
}

// Reads the language from the student session at each call, so a change of language shows only
// after this has run again.
void TFormSimCap::ImpostaTesti() {
    auto testo = [](Txt row) { return tableText(row, studentSession().IdLingua); };
    jl_NumDomSim->setText(testo(Txt::DomandaNumero));
    for (int k = 0; k < SchedaCapModel::PerTerzina; ++k)
        JfLabel_v[std::size_t(k)]->setText(testo(Txt::Vero) + QStringLiteral(" %1").arg(k + 1));
    impostaTestiComuni();
    SpNavigator->impostaTesti(testo(Txt::Domanda), {testo(Txt::Da) + QStringLiteral("   ") + testo(Txt::A),
                                                    testo(Txt::Da) + QStringLiteral("     ") + testo(Txt::A)});
    // A label does not resize itself when its text changes, and ImpostaLayout relies on these
    // widths.
    jl_NumDomSim->adjustSize();
    for (QLabel* label : JfLabel_v)
        label->adjustSize();
}

// Copies the model's rows into the labels, so m_model must be set. The row's numero picks the
// labels, not its place in the list, and a label that is not found is skipped.
void TFormSimCap::CaricaRiepilogo_CAPB() {
    QWidget* contenuto = ScrollScheda_KB->widget();
    for (const TRigaCap& row : m_model->CaricaRiepilogo_CAPB()) {
        const int j = row.numero;
        if (auto* stem = contenuto->findChild<QLabel*>(QStringLiteral("d%1").arg(j)))
            stem->setText(QStringLiteral("%1. ").arg(j) + row.domanda.trimmed());
        for (int k = 1; k <= SchedaCapModel::PerTerzina; ++k) {
            const QString& svolta = row.svolte[std::size_t(k - 1)];
            if (auto* statement = contenuto->findChild<QLabel*>(QStringLiteral("a%1_%2").arg(j).arg(k)))
                statement->setText(row.affermazioni[std::size_t(k - 1)]);
            // Both boxes are restyled each time, which clears marks from an earlier showing. "V"
            // marks the first box, an empty answer neither, and any other text the second.
            if (auto* v = contenuto->findChild<QLabel*>(QStringLiteral("v%1_%2").arg(j).arg(k)))
                v->setStyleSheet(stileCasellaCap(svolta == QLatin1String("V")));
            if (auto* f = contenuto->findChild<QLabel*>(QStringLiteral("f%1_%2").arg(j).arg(k)))
                f->setStyleSheet(stileCasellaCap(!svolta.isEmpty() && svolta != QLatin1String("V")));
        }
    }
}
