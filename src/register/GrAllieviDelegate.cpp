/*
 * Paints the cells of the students table and the small language flags. paint() lays the background
 * first, chosen by hidden row, selection and error colours, then picks the content by column: a
 * flag, an average bar or elided text. It reads the delegate's public fields at each call, so a
 * changed field shows only when the view repaints. The painter's state is saved on entry and
 * restored on both ways out, since the view goes on using the same painter.
 */
#include "register/GrAllieviDelegate.h"

#include "students/AllieviGrid.h"

#include <QLinearGradient>
#include <QLocale>
#include <QPainter>

namespace {

QColor rgb(unsigned value) {
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// Integer division can leave gaps between thirds, so each strip is one pixel wider than a third
// and the overrun is trimmed to the area. A width of 26 gives starts 0, 8 and 17 with strips of 9;
// strips of 8 would leave columns 16 and 25 unpainted.
void strisce(QPainter* painter, const QRect& area, const QColor (&colori)[3], bool verticali) {
    for (int i = 0; i < 3; ++i) {
        const QRect parte =
            verticali ? QRect(area.left() + area.width() * i / 3, area.top(), area.width() / 3 + 1, area.height())
                      : QRect(area.left(), area.top() + area.height() * i / 3, area.width(), area.height() / 3 + 1);
        painter->fillRect(parte.intersected(area), colori[i]);
    }
}

} // namespace

void GrAllieviDelegate::disegnaBandiera(QPainter* painter, const QRect& area, int lingua) {
    switch (lingua) {
    case 0:
        strisce(painter, area, {rgb(0x009246), Qt::white, rgb(0xCE2B37)}, true);
        break;
    case 1:
        strisce(painter, area, {rgb(0x0055A4), Qt::white, rgb(0xEF4135)}, true);
        break;
    case 2:
        strisce(painter, area, {Qt::black, rgb(0xDD0000), rgb(0xFFCE00)}, false);
        break;
    case 3:
        strisce(painter, area, {Qt::white, rgb(0x005DA4), rgb(0xED1C24)}, false);
        break;
    default:
        // Numbers outside 0 to 3 end here and return before the border is drawn.
        painter->fillRect(area, rgb(0x969696));
        painter->setPen(Qt::white);
        painter->drawText(area, Qt::AlignCenter, QStringLiteral("—"));
        return;
    }
    painter->setPen(rgb(0x808080));
    // A one-pixel outline extends one pixel past the rectangle's width and height, so the
    // rectangle is shrunk to keep the border inside the area.
    painter->drawRect(area.adjusted(0, 0, -1, -1));
}

void GrAllieviDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    painter->save();
    const QRect cella = option.rect;
    // The predicate counts rows from 1 and the model from 0. It may be unset, and calling an empty
    // std::function throws, hence the test first.
    if (rigaNascosta && rigaNascosta(index.row() + 1)) {
        painter->fillRect(cella, option.palette.base());
        painter->restore();
        return;
    }
    const bool selezionata = option.state & QStyle::State_Selected;
    if (selezionata) {
        QLinearGradient sfondo(cella.topLeft(), cella.bottomLeft());
        sfondo.setColorAt(0, coloriErrore ? rgb(0xB42F2C) : rgb(0xF59F49));
        sfondo.setColorAt(1, coloriErrore ? rgb(0xFF9595) : rgb(0xFDD9A2));
        painter->fillRect(cella, sfondo);
    } else {
        painter->fillRect(cella, index.row() % 2 ? option.palette.alternateBase() : option.palette.base());
    }
    const QString testo = index.data().toString();
    const int colonna = index.column();
    painter->setPen(selezionata && coloriErrore ? QColor(Qt::white) : QColor(Qt::black));

    if (colonna == AllieviGrid::ColLinguaTesti || colonna == AllieviGrid::ColLinguaAudio) {
        bool numero = false;
        const int lingua = testo.toInt(&numero);
        if (numero) {
            const QSize misura(24, 16);
            disegnaBandiera(painter, QRect(cella.center() - QPoint(misura.width() / 2, misura.height() / 2), misura),
                            lingua);
        }
    } else if (colonna == AllieviGrid::ColMedia && mediaComeBarra) {
        bool numero = false;
        // Parsed with the default locale, so the model's text must use that locale's decimal sign:
        // "3,5" is 3.5 under Italian.
        const double media = QLocale().toDouble(testo, &numero);
        if (!numero) {
            // No sheets: a plain cell with its "-" at the top.
            painter->drawText(cella.adjusted(5, 5, -5, -5), Qt::AlignHCenter | Qt::AlignTop, testo);
        } else {
            const QRect barra = cella.adjusted(4, 4, -4, -4);
            painter->fillRect(barra, rgb(0xEDEDED));
            // An average of 2.5 fills a quarter of the bar and anything from 10 up fills it whole.
            // The colour changes strictly above 4.0.
            const double parte = qBound(0.0, media / 10.0, 1.0);
            painter->fillRect(QRect(barra.topLeft(), QSize(int(barra.width() * parte), barra.height())),
                              media > 4.0 ? rgb(0xE07B39) : rgb(0x6BA84F));
            painter->setPen(rgb(0x808080));
            painter->drawRect(barra.adjusted(0, 0, -1, -1));
            painter->setPen(Qt::black);
            painter->drawText(barra, Qt::AlignCenter, QLocale().toString(media, 'f', 1));
        }
    } else {
        const bool centrata = colonna == AllieviGrid::ColCodice || colonna == AllieviGrid::ColSchede ||
                              colonna == AllieviGrid::ColMedia || colonna == AllieviGrid::ColCatPat ||
                              colonna == AllieviGrid::ColScadFr;
        painter->setFont(option.font);
        // The 8 pixels taken from the eliding width are the two side margins of 4.
        painter->drawText(cella.adjusted(4, 0, -4, 0), (centrata ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(testo, Qt::ElideRight, cella.width() - 8));
    }
    painter->restore();
}
