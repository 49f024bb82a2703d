/*
 * Shows a short list of questions as rows of number, figure, text and two boxes for V and F, and
 * signals which row was clicked. The constructor creates a fixed number of rows, disponi places
 * them by the widget's current size, and carica fills them with data and hides those left over.
 * The lists of row parts share one index from 0, while the object names and rigaScelta count from
 * 1.
 */
#include "simulators/FourRowSummary.h"

#include "simulators/SkinColours.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

constexpr int NumberWidth = 44;
constexpr int FourRowFigureWidth = 110;
constexpr int FourRowBoxSize = 38;
constexpr int FourRowGap = 10;

QLabel* fourRowLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

// Both values go into a single arg call, which replaces them in one pass, so a percent sign in the
// skin's text could not be taken for a place marker.
QString fourRowBoxStyle(bool scelta) {
    return QStringLiteral("%1border:1px solid #4f5f48;font:bold 14pt \"Arial\";color:%2;")
        .arg(skin::sfondo(scelta ? QStringLiteral("Blu") : QStringLiteral("Bianco")),
             scelta ? QStringLiteral("white") : QStringLiteral("#4f5f48"));
}

} // namespace

// nomi is moved into m_nomi, so the body must read only m_nomi. Its righe must be at least 1,
// because disponi divides by it.
FourRowSummary::FourRowSummary(QWidget* parent, TNomiRighe nomi) : QWidget(parent), m_nomi(std::move(nomi)) {
    setObjectName(m_nomi.lista);
    for (int r = 1; r <= m_nomi.righe; ++r) {
        auto* row = new QWidget(this);
        row->setObjectName(m_nomi.riga + QString::number(r));
        row->setAttribute(Qt::WA_StyledBackground);
        // The selector by name keeps the border and background on the row itself; without it the
        // labels inside would take them too.
        row->setStyleSheet(QStringLiteral("#%1{background:white;border:1px solid #b9a7a4;}").arg(row->objectName()));
        m_righe << row;
        QLabel* number = fourRowLabel(row, m_nomi.numero + QString::number(r));
        number->setAlignment(Qt::AlignCenter);
        number->setStyleSheet(QStringLiteral("font:bold 16pt \"Arial\";color:#2e4a26;"));
        m_numeri << number;
        QLabel* figure = fourRowLabel(row, m_nomi.figura + QString::number(r));
        figure->setAlignment(Qt::AlignCenter);
        m_figure << figure;
        QLabel* text = fourRowLabel(row, m_nomi.testo + QString::number(r));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        text->setStyleSheet(QStringLiteral("font:12pt \"Arial\";color:#1f2a1a;"));
        m_testi << text;
        for (const QChar letter : {QLatin1Char('V'), QLatin1Char('F')}) {
            QLabel* box = fourRowLabel(row, (letter == QLatin1Char('V') ? m_nomi.casellaV : m_nomi.casellaF) +
                                                QString::number(r));
            box->setText(letter);
            box->setAlignment(Qt::AlignCenter);
            (letter == QLatin1Char('V') ? m_caselleV : m_caselleF) << box;
        }
        // A transparent button over the number, figure and text makes them one click target; r is
        // captured by value, so each button signals its own row.
        auto* area = new QPushButton(row);
        area->setObjectName(QStringLiteral("HotSpotFig%1").arg(r));
        area->setFocusPolicy(Qt::NoFocus);
        area->setFlat(true);
        area->setCursor(Qt::PointingHandCursor);
        area->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;}"));
        connect(area, &QPushButton::clicked, this, [this, r] { emit rigaScelta(r); });
        m_aree << area;
    }
    disponi();
}

void FourRowSummary::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    disponi();
}

// Works from the right edge inwards. With a width of 600, boxesLeft is 600 - 76 - 30 = 494, the
// text runs from 164 to 484, and the boxes stand at 504 and 552, leaving 10 pixels at the edge.
void FourRowSummary::disponi() {
    const int rowHeight = height() / m_nomi.righe;
    for (int r = 0; r < m_nomi.righe; ++r) {
        m_righe[r]->setGeometry(0, r * rowHeight, width(), rowHeight - 4);
        const int h = rowHeight - 4;
        m_numeri[r]->setGeometry(0, 0, NumberWidth, h);
        m_figure[r]->setGeometry(NumberWidth, 2, FourRowFigureWidth, h - 4);
        const int boxesLeft = width() - 2 * FourRowBoxSize - 3 * FourRowGap;
        const int textLeft = NumberWidth + FourRowFigureWidth + FourRowGap;
        m_testi[r]->setGeometry(textLeft, 0, boxesLeft - textLeft - FourRowGap, h);
        m_caselleV[r]->setGeometry(boxesLeft + FourRowGap, (h - FourRowBoxSize) / 2, FourRowBoxSize, FourRowBoxSize);
        m_caselleF[r]->setGeometry(boxesLeft + 2 * FourRowGap + FourRowBoxSize, (h - FourRowBoxSize) / 2,
                                   FourRowBoxSize, FourRowBoxSize);
        // Ends where the boxes begin, so they stay outside the click target, and is raised to lie
        // above the labels.
        m_aree[r]->setGeometry(0, 0, boxesLeft, h);
        m_aree[r]->raise();
    }
}

// Rows beyond m_nomi.righe are ignored. The layout has to come first also because the figures are
// scaled to the size of their labels.
void FourRowSummary::carica(const QList<TRigaQuattro>& righe) {
    disponi(); // a hidden summary has had no resize event yet
    for (int r = 0; r < m_nomi.righe; ++r) {
        const bool present = r < righe.size();
        // Hiding the row hides its button too, so a row without data cannot signal a click; its
        // old contents stay in place unseen.
        m_righe[r]->setVisible(present);
        if (!present)
            continue;
        const TRigaQuattro& riga = righe[r];
        m_numeri[r]->setText(QString::number(riga.numero));
        m_testi[r]->setText(riga.testo);
        if (riga.figura.isNull()) {
            m_figure[r]->clear();
            m_figure[r]->hide();
        } else {
            // Keeps the proportions: in a label of 110 by 92, an image of 440 by 220 becomes 110
            // by 55. A later resize moves the label but does not scale the picture again until the
            // next carica.
            m_figure[r]->setPixmap(QPixmap::fromImage(
                riga.figura.scaled(m_figure[r]->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            m_figure[r]->show();
        }
        // Only an exact "V" or "F" marks a box; any other answer leaves both white, and marks from
        // the previous load are cleared.
        m_caselleV[r]->setStyleSheet(fourRowBoxStyle(riga.svolta == QLatin1String("V")));
        m_caselleF[r]->setStyleSheet(fourRowBoxStyle(riga.svolta == QLatin1String("F")));
    }
}
