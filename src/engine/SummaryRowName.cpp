#include "engine/SummaryRowName.h"

int PosizioneDaNomeRiepilogo(const QString& nome) {
    QString digits;
    for (const QChar c : nome)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    bool ok = false;
    const int posizione = digits.toInt(&ok);
    return ok ? posizione : 0;
}
