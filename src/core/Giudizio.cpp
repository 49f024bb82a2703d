/*
 * Turns an average error ratio into a capitalised judgement word, choosing the table row first and
 * its language second.
 */
#include "core/Giudizio.h"

#include "core/AsciiCase.h"
#include "core/Globals.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"

namespace {

Txt rigaGiudizio(double ratio) {
    if (ratio < 0.025)
        return Txt::Ottimo;
    if (ratio < 0.05)
        return Txt::Buono;
    if (ratio < 0.075)
        return Txt::Discreto;
    // Unlike the bounds above, this one is inclusive: 0.1 still gives Sufficiente, while 0.05
    // already gives Discreto.
    if (ratio <= 0.1)
        return Txt::Sufficiente;
    return Txt::Insufficiente; // also NaN: every comparison above is false
}

} // namespace

QString GetGiudizio(double ratio, bool tradotto) {
    return MaiuscoleAscii(tableText(rigaGiudizio(ratio), tradotto ? studentSession().IdLingua : 0));
}
