#include "engine/SheetDiagnostics.h"

#include "toolbox/ToolsText.h"

namespace {
const QString CrLf = QStringLiteral("\r\n");
}

QString ReportPerPosizione(const TArrDomandeEsame& sheet, const QStringList& capitoli, int numDomande) {
    QString text;
    for (int q = 1; q <= numDomande; ++q)
        text += TrkToolsText::PadL0(q, 2) + QStringLiteral(") -> Cap: ") + capitoli.value(q - 1) +
                QStringLiteral(" -> ") + TrkToolsText::PadLs(sheet[q].IdMaster, 5) + QStringLiteral(" -> Blocco: ") +
                sheet[q].Blocco + CrLf;
    return text;
}

QString RigheDoppie(const TArrDomandeEsame& sheet, int numDomande, int& doppie) {
    QString text;
    doppie = 0;
    int lastPartner = 0;
    for (int q = 1; q <= numDomande; ++q) {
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
                    CrLf;
        }
    }
    return text;
}

int CoppieStessoRecord(const TArrDomandeEsame& sheet, int numDomande) {
    int pairs = 0;
    for (int p = 1; p <= numDomande; ++p)
        for (int k = 1; k <= numDomande; ++k)
            if (p != k && sheet[p].nRecAl == sheet[k].nRecAl)
                ++pairs;
    return pairs;
}
