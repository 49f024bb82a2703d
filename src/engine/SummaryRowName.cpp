/*
 * Turns the component names of summary rows into sheet positions, with 0 for a name that gives
 * none.
 */
#include "engine/SummaryRowName.h"

#include <QRegularExpression>

int PosizioneDaNomeRiepilogo(const QString& nome) {
    QString digits;
    // Separate digits run together: "a2_3" gives 23 here but 6 in PosizioneDaNomeRiepilogoCig.
    for (const QChar c : nome)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    bool ok = false;
    const int posizione = digits.toInt(&ok);
    return ok ? posizione : 0;
}

int PosizioneDaNomeRiepilogoCig(const QString& nome) {
    static const QRegularExpression domanda(QStringLiteral("^[di](10|[1-9])$"));
    static const QRegularExpression affermazione(QStringLiteral("^a(10|[1-9])_([1-3])$"));
    // "d4" gives 3 * 4 - 2 = 10, the same as "a4_1"; "d11" and "d04" do not match.
    if (const QRegularExpressionMatch m = domanda.match(nome); m.hasMatch())
        return 3 * m.captured(1).toInt() - 2;
    if (const QRegularExpressionMatch m = affermazione.match(nome); m.hasMatch())
        return 3 * (m.captured(1).toInt() - 1) + m.captured(2).toInt();
    return 0;
}
