/*
 * Lays out the students list on a paged device, measuring everything in printer pixels.
 * PrintSituazione() opens the painter and hands it to a StampaElenco, whose stampa() prints the
 * title strip once, then the column headings and rows, and closes each page with a footer. The
 * vertical position m_y is the shared cursor: the headings move it to the first row and each row
 * moves it down one step. Fonts are shared through the painter too, so a method sets its own
 * before writing.
 */
#include "register/StudentsListPrint.h"

#include "core/FormatSettings.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "platform/Clock.h"
#include "settings/Opzioni.h"
#include "students/AllieviGrid.h"
#include "toolbox/ToolsText.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>

#include <array>

namespace {

// The printed columns: the grid column, its place in millimetres from the left margin and the
// pixel nudge of its title.
struct ColonnaStampa {
    int colonna;
    int millimetri;
    int correzioneTitolo;
    const char* titolo;
};

// Cells are not clipped to their column, so the distance to the next entry must hold the text that
// testoColonna() lets through: the name has 50 mm for at most 30 characters.
constexpr std::array<ColonnaStampa, 8> kColonne = {{
    {AllieviGrid::ColCodice, 0, 0, "Codice"},
    {AllieviGrid::ColChiave, 12, 5, "Chiave"},
    {AllieviGrid::ColCognomeNome, 35, 0, "Cognome e nome"},
    {AllieviGrid::ColSchede, 85, -6, "N.Sch."},
    {AllieviGrid::ColMedia, 99, -3, "Media Err."},
    {AllieviGrid::ColGiudizio, 115, 0, "Giudizio"},
    {AllieviGrid::ColScadFr, 147, -5, "Scadenza F.R."},
    {AllieviGrid::ColCatPat, 172, -11, "Cat."},
}};

QFont carattere(int punti, bool grassetto = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(punti);
    font.setBold(grassetto);
    return font;
}

QString testoColonna(int colonna, const QString& cella) {
    switch (colonna) {
    case AllieviGrid::ColCognomeNome:
        // Pads to 30 characters and cuts longer names there; the text is lowercased before WUcase
        // receives it.
        return TrkToolsText::WUcase(cella.leftJustified(30, QLatin1Char(' '), true).toLower());
    case AllieviGrid::ColMedia:
        // Pads on the left without cutting, so "3,5" gains two leading spaces.
        return cella.rightJustified(5);
    case AllieviGrid::ColGiudizio:
        return cella.leftJustified(15, QLatin1Char(' '), true);
    default:
        return cella;
    }
}

// One printed students list: the page grid in printer pixels and the current writing position.
class StampaElenco {
public:
    // Pixels per millimetre are rounded to whole numbers: 600 dpi gives 23.62, taken as 24, and so
    // margins of 240 pixels.
    StampaElenco(QPagedPaintDevice& printer, QPainter& painter)
        : m_printer(printer), m_painter(painter), m_mmX(qRound(printer.logicalDpiX() / 25.4)),
          m_mmY(qRound(printer.logicalDpiY() / 25.4)), m_sinistra(10 * m_mmX), m_alto(10 * m_mmY),
          m_destra(painter.device()->width() - 10 * m_mmX), m_altezzaPagina(painter.device()->height()) {}

    void stampa(const QAbstractItemModel& righe, const QString& scuola) {
        fasciaTitolo(scuola);
        // The title strip is two 16 point lines high, roughly 3.2 lines of 10 point, so four of
        // these clear it.
        m_y = m_alto + 4 * riga(carattere(10));
        intestazione();
        const int passo = riga(carattere(10, true)) + 2;
        for (int r = 0; r < righe.rowCount(); ++r) {
            // Tested before a row is drawn. A row starting just above this limit ends about three
            // 10 point lines from the bottom, while the footer's rule lies three 8 point lines
            // from it, so the two do not meet.
            if (m_y >= m_altezzaPagina - 4 * riga(carattere(10, true))) {
                // The footer has to come before newPage(), because it paints on the current page.
                piede();
                m_printer.newPage();
                // Later pages have no title strip, so the headings start near the top margin.
                m_y = m_alto - 10;
                intestazione();
            }
            // Set again for each row because intestazione() leaves the 8 point font on the
            // painter.
            m_painter.setFont(carattere(10, true));
            for (const ColonnaStampa& c : kColonne) {
                const QString cella = righe.index(r, c.colonna).data().toString();
                scrivi(m_sinistra + c.millimetri * m_mmX, m_y, testoColonna(c.colonna, cella));
            }
            m_y += passo;
        }
        // Closes the last page; a list without rows still gives one page with title, headings and
        // footer.
        piede();
    }

private:
    int riga(const QFont& font) const { return QFontMetrics(font, &m_printer).height(); }

    // Text whose top edge is at y, as the layout measures every line.
    void scrivi(int x, int y, const QString& testo) {
        // drawText() takes the baseline, so the ascent is added. It is measured on the painter's
        // current font, which callers must set beforehand.
        m_painter.drawText(x, y + QFontMetrics(m_painter.font(), &m_printer).ascent(), testo);
    }

    void fasciaTitolo(const QString& scuola) {
        const int riga16 = riga(carattere(16));
        m_painter.fillRect(QRect(QPoint(m_sinistra, m_alto), QPoint(m_destra, m_alto + 2 * riga16)),
                           QColor(128, 128, 128));
        m_painter.setPen(Qt::white);
        m_painter.setFont(carattere(16));
        scrivi(m_sinistra + 5 * m_mmX, m_alto + riga16 / 2, scuola.toUpper());
        m_painter.setFont(carattere(10));
        const QString oggi =
            FormatDateTime(QStringLiteral("d mmmm yyyy"), platform::clock().now(), FormatSettingsFromLocale(QLocale()));
        scrivi(m_sinistra + 145 * m_mmX, m_alto + 2 * riga(carattere(10)) - 4, oggi);
        // Headings, rows and footer set no pen of their own and would otherwise print in white.
        m_painter.setPen(Qt::black);
    }

    // Leaves m_y at the top of the first row. With 8 point lines of 130 pixels, bold 10 point
    // lines of 160 and m_y at 1000, titles go at 1260, the rule at 1392 and rows start at 1552.
    void intestazione() {
        const int riga8 = riga(carattere(8));
        m_painter.setFont(carattere(8));
        const int yTitoli = m_y + 2 * riga8;
        for (const ColonnaStampa& c : kColonne)
            scrivi(m_sinistra + c.millimetri * m_mmX + c.correzioneTitolo, yTitoli, QString::fromUtf8(c.titolo));
        const int yFiletto = yTitoli + riga8 + 2;
        m_painter.fillRect(QRect(m_sinistra, yFiletto, m_destra - m_sinistra, 2), Qt::black);
        m_y = yFiletto + riga(carattere(10, true));
    }

    // Placed from the page height, not from m_y, and to be called once a page since it also
    // advances the page number.
    void piede() {
        ++m_pagina;
        const int riga8 = riga(carattere(8));
        m_painter.setFont(carattere(8));
        const int yFiletto = m_altezzaPagina - 3 * riga8;
        m_painter.fillRect(QRect(m_sinistra, yFiletto, m_destra - m_sinistra, 3), Qt::black);
        m_painter.drawText(QRect(m_sinistra, yFiletto + 10, m_destra - m_sinistra, riga8),
                           Qt::AlignRight | Qt::AlignTop,
                           QStringLiteral("Elenco allievi - Pagina ") + QString::number(m_pagina));
    }

    QPagedPaintDevice& m_printer;
    QPainter& m_painter;
    // Members are initialised in declaration order, and the margins below are computed from these
    // two, so they must stay ahead of them.
    const int m_mmX;
    const int m_mmY;
    const int m_sinistra;
    const int m_alto;
    const int m_destra;
    const int m_altezzaPagina;
    int m_y = 0;
    int m_pagina = 0;
};

} // namespace

void PrintSituazione(const QAbstractItemModel& GrAllievi, QPagedPaintDevice& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        const QString causa = QStringLiteral("la stampante non accetta il documento");
        WriteLog(
            {}, 2,
            QStringLiteral("TrkAllievi.PrintSituazione > Errore durante la stampa elenco allievi - NumeroAllievi: ") +
                QString::number(GrAllievi.rowCount() + 1) + QStringLiteral(" - Eccezione: ") + causa);
        messages().vTShowMessage(nullptr, {QStringLiteral("Errore durante la stampa dell'elenco allievi."),
                                           QStringLiteral("TrkAllievi.PrintSituazione - ") + causa});
        return;
    }
    StampaElenco(printer, painter).stampa(GrAllievi, Opzioni.NomeAutoscuola);
    painter.end();
}
