/*
 * Text reports and counts that look for repeats on a composed sheet. The functions read the sheet
 * and never change it. Positions run from 1 to numDomande, while the chapter list starts at 0.
 * RigheDoppie compares IdMaster; AvvisoDoppie and CoppieStessoRecord compare nRecAl, the archive
 * record.
 */
#include "engine/SheetDiagnostics.h"

#include "toolbox/ToolsText.h"

namespace {
const QString DiagnosticsCrLf = QStringLiteral("\r\n");
}

// The chapter of position q is entry q - 1 of `capitoli`; a list shorter than the sheet gives an
// empty chapter there, since value() does not fail past the end.
QString ReportPerPosizione(const TArrDomandeEsame& sheet, const QStringList& capitoli, int numDomande) {
    QString text;
    for (int q = 1; q <= numDomande; ++q)
        text += TrkToolsText::PadL0(q, 2) + QStringLiteral(") -> Cap: ") + capitoli.value(q - 1) +
                QStringLiteral(" -> ") + TrkToolsText::PadLs(sheet[q].IdMaster, 5) + QStringLiteral(" -> Blocco: ") +
                sheet[q].Blocco + DiagnosticsCrLf;
    return text;
}

QString RigheDoppie(const TArrDomandeEsame& sheet, int numDomande, int& doppie) {
    QString text;
    doppie = 0;
    int lastPartner = 0;
    for (int q = 1; q <= numDomande; ++q) {
        // With one IdMaster at positions 2 and 5 only, q = 2 reports k = 5, and q = 5 is then
        // skipped, so `doppie` is 1.
        if (q == lastPartner)
            continue;
        for (int k = 1; k <= numDomande; ++k) {
            if (k == q || sheet[k].IdMaster != sheet[q].IdMaster)
                continue;
            ++doppie;
            lastPartner = k;
            text += QStringLiteral("DOPPIA: %1 (num.d. %2) = %3 (num.d. %4)")
                        .arg(sheet[q].IdMaster)
                        .arg(q)
                        .arg(sheet[k].IdMaster)
                        .arg(k) +
                    DiagnosticsCrLf;
        }
    }
    return text;
}

namespace {

QString posizioneDoppia(const TArrDomandeEsame& sheet, int q) {
    // Joined, not formatted: a block read from the archive may hold any characters.
    return QLatin1Char('[') + QString::number(q) + QStringLiteral("]  \t B: ") + sheet[q].Blocco +
           QStringLiteral("  I: ") + QString::number(sheet[q].IdMaster) + QStringLiteral("  R: ") +
           QString::number(sheet[q].nRecAl);
}

} // namespace

TAvvisoDoppie AvvisoDoppie(const TArrDomandeEsame& sheet, int numDomande, TModalitaQuiz mode) {
    // The loops stay inside the array's positions, whereas the text below quotes numDomande as
    // given.
    const int n = qBound(0, numDomande, int(TArrDomandeEsame::MaxPosizioni));
    QList<int> records; // the records already listed
    QString lines;
    for (int j = 1; j <= n; ++j)
        for (int k = 1; k <= n; ++k) {
            // A record is listed at its first pair only: three positions on one record still give
            // one line and count as one.
            if (j == k || sheet[j].nRecAl != sheet[k].nRecAl || records.contains(sheet[j].nRecAl))
                continue;
            records << sheet[j].nRecAl;
            lines += posizioneDoppia(sheet, k) + QStringLiteral("\t  ") + posizioneDoppia(sheet, j) + DiagnosticsCrLf;
        }
    if (records.isEmpty())
        return {};
    return {QStringLiteral("Domande doppie ") + enumName(mode),
            QString::number(records.size()) + QStringLiteral(" doppie su ") + QString::number(numDomande) +
                QStringLiteral(" domande.") + DiagnosticsCrLf + DiagnosticsCrLf + lines};
}

// Both orders count, so two positions on one record give 2 and three give 6.
int CoppieStessoRecord(const TArrDomandeEsame& sheet, int numDomande) {
    int pairs = 0;
    for (int p = 1; p <= numDomande; ++p)
        for (int k = 1; k <= numDomande; ++k)
            if (p != k && sheet[p].nRecAl == sheet[k].nRecAl)
                ++pairs;
    return pairs;
}
