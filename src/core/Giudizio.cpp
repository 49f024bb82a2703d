#include "core/Giudizio.h"

#include "core/Globals.h"
#include "core/TextTable.h"

namespace {

// Only a..z become capitals, so the accented letters of the translations stay as they are.
QString maiuscoleAscii(QString text) {
    for (QChar& c : text) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = c.toUpper();
    }
    return text;
}

Txt rigaGiudizio(double ratio) {
    if (ratio < 0.025)
        return Txt::Ottimo;
    if (ratio < 0.05)
        return Txt::Buono;
    if (ratio < 0.075)
        return Txt::Discreto;
    if (ratio <= 0.1)
        return Txt::Sufficiente;
    return Txt::Insufficiente; // also NaN: every comparison above is false
}

} // namespace

QString GetGiudizio(double ratio, bool tradotto) {
    return maiuscoleAscii(tableText(rigaGiudizio(ratio), tradotto ? IdLingua : 0));
}
