/*
 * Builds all the rows of the moped summary once, in the constructor, and afterwards only refills
 * and repositions them. The parallel lists share their indexes: question j, counted from 0, has
 * its labels at [j] and those of its statements at [j][k], while the object names count from 1.
 * Those names are also the way back: the event filter turns the name of a clicked label into a
 * position and emits it.
 */
#include "simulators/CigSummary.h"

#include "engine/CigSheet.h"
#include "simulators/SkinColours.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>

namespace {

constexpr int FigureWidth = 100;
constexpr int BoxSize = 24;
constexpr int Gap = 8;
constexpr int StemHeight = 28;
constexpr int StatementHeight = 25;

QLabel* cigLabel(QWidget* parent, const QString& name, const QString& style) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(style);
    return label;
}

// The letter must stand out from its box: grey-green on "Bianco", white on every other colour.
QString stileCasella(const QString& colore) {
    return QStringLiteral("%1border:1px solid #4f5f48;font:bold 11pt \"Arial\";color:%2;")
        .arg(skin::sfondo(colore),
             colore == QLatin1String("Bianco") ? QStringLiteral("#4f5f48") : QStringLiteral("white"));
}

} // namespace

CigSummary::CigSummary(QWidget* parent) : PagedSummary(parent, Passo) {
    setObjectName(QStringLiteral("ScrollScheda_CG"));
    setFrameShape(QFrame::NoFrame);
    m_contenuto = new QWidget;
    m_contenuto->setObjectName(QStringLiteral("ContenutoScheda_CG"));
    m_contenuto->setAttribute(Qt::WA_StyledBackground);
    m_contenuto->setStyleSheet(QStringLiteral("#ContenutoScheda_CG{%1}").arg(skin::sfondo(QStringLiteral("RosaCig"))));
    for (int j = 1; j <= cig::NumDomande; ++j) {
        auto* row = new QWidget(m_contenuto);
        row->setObjectName(QStringLiteral("RigaCG_%1").arg(j));
        row->setAttribute(Qt::WA_StyledBackground);
        // The selector by name keeps the border on the row itself; a bare declaration would pass
        // to the labels inside it.
        row->setStyleSheet(QStringLiteral("#RigaCG_%1{background:white;border:1px solid #b9a7a4;}").arg(j));
        m_righe << row;
        QLabel* stem =
            cigLabel(row, QStringLiteral("d%1").arg(j), QStringLiteral("font:bold 11pt \"Arial\";color:black;"));
        // Stems, figures and statements get the filter, the answer boxes do not, so a click on a
        // box chooses no position.
        stem->installEventFilter(this);
        m_domande << stem;
        QLabel* figure = cigLabel(row, QStringLiteral("i%1").arg(j), QString());
        figure->setAlignment(Qt::AlignCenter);
        figure->installEventFilter(this);
        m_figure << figure;
        QList<QLabel*> statements, boxesV, boxesF;
        for (int k = 1; k <= cig::PerDomanda; ++k) {
            const QString suffix = QStringLiteral("%1_%2").arg(j).arg(k);
            QLabel* statement =
                cigLabel(row, QStringLiteral("a") + suffix, QStringLiteral("font:10pt \"Arial\";color:#000080;"));
            statement->installEventFilter(this);
            statements << statement;
            // The lower-case letter starts the object name and its capital is the text shown:
            // "v3_2" reads "V".
            for (const QChar letter : {QLatin1Char('v'), QLatin1Char('f')}) {
                QLabel* box = cigLabel(row, QString(letter) + suffix, stileCasella(QStringLiteral("Bianco")));
                box->setText(QString(letter.toUpper()));
                box->setAlignment(Qt::AlignCenter);
                (letter == QLatin1Char('v') ? boxesV : boxesF) << box;
            }
        }
        m_affermazioni << statements;
        m_caselleV << boxesV;
        m_caselleF << boxesF;
    }
    setWidget(m_contenuto);
}

void CigSummary::resizeEvent(QResizeEvent* event) {
    PagedSummary::resizeEvent(event);
    disponi();
}

// Places everything from the viewport's width, with fixed heights, so it can be repeated at any
// time. A row is 3 pixels shorter than its step, which leaves a strip of the background between
// rows.
void CigSummary::disponi() {
    const int w = viewport()->width();
    m_contenuto->resize(w, cig::NumDomande * AltezzaRiga);
    // Room for two boxes and three gaps. With w = 900 this is 828: the V box spans 836 to 860, the
    // F box 868 to 892, and the statement, from 132, ends at 820.
    const int boxesLeft = w - 2 * BoxSize - 3 * Gap;
    const int textLeft = FigureWidth + 2 * Gap;
    for (int j = 0; j < cig::NumDomande; ++j) {
        m_righe[j]->setGeometry(0, j * AltezzaRiga, w, AltezzaRiga - 3);
        m_figure[j]->setGeometry(Gap, 3, FigureWidth, AltezzaRiga - 9);
        m_domande[j]->setGeometry(textLeft, 2, w - textLeft - Gap, StemHeight);
        for (int k = 0; k < cig::PerDomanda; ++k) {
            // The third statement starts at 2 + 28 + 50 = 80 and ends at 105, just inside the
            // row's 106 pixels.
            const int top = 2 + StemHeight + k * StatementHeight;
            m_affermazioni[j][k]->setGeometry(textLeft + 2 * Gap, top, boxesLeft - textLeft - 3 * Gap, StatementHeight);
            m_caselleV[j][k]->setGeometry(boxesLeft + Gap, top, BoxSize, BoxSize - 2);
            m_caselleF[j][k]->setGeometry(boxesLeft + 2 * Gap + BoxSize, top, BoxSize, BoxSize - 2);
        }
    }
}

void CigSummary::carica(const QList<cig::TDomandaCig>& domande, const std::function<QImage(const QString&)>& segnale) {
    disponi(); // a hidden summary has had no resize event yet
    for (int j = 0; j < cig::NumDomande; ++j) {
        // value() gives a default question past the end of the list, so a short list blanks the
        // remaining rows instead of leaving the previous sheet's texts.
        const cig::TDomandaCig domanda = domande.value(j);
        m_domande[j]->setText(domanda.domanda);
        // A blank figure name never reaches `segnale`, and an empty function is not called, which
        // would throw.
        const QImage image = domanda.figura.trimmed().isEmpty() || !segnale ? QImage() : segnale(domanda.figura);
        m_figure[j]->setVisible(!image.isNull());
        // Labels are reused from sheet to sheet, so the old sign must be cleared. A new one is
        // fitted, proportions kept, into the 100 by 100 pixels that disponi() gave the label.
        if (image.isNull())
            m_figure[j]->clear();
        else
            m_figure[j]->setPixmap(
                QPixmap::fromImage(image.scaled(m_figure[j]->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        for (int k = 0; k < cig::PerDomanda; ++k) {
            const cig::TAffermazioneCig& affermazione = domanda.affermazioni[std::size_t(k)];
            m_affermazioni[j][k]->setText(affermazione.testo);
            const cig::TCaselle caselle = cig::ColoriCaselle(affermazione.svolta, mqCig);
            m_caselleV[j][k]->setStyleSheet(stileCasella(caselle.v));
            m_caselleF[j][k]->setStyleSheet(stileCasella(caselle.f));
        }
    }
}

// Any scroll value short of Passo still counts as the first page.
int CigSummary::pagina() const {
    return verticalScrollBar()->value() >= Passo ? 1 : 0;
}

bool CigSummary::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested before the cast, which is valid only for a mouse event.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const int posizione = cig::PosizioneDaNomeRiepilogo(watched->objectName());
        // A name that gives no position of 1 or more falls through to the base class; a chosen one
        // is consumed here.
        if (posizione >= 1) {
            emit posizioneScelta(posizione);
            return true;
        }
    }
    return PagedSummary::eventFilter(watched, event);
}
