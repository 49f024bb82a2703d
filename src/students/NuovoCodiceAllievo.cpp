#include "students/NuovoCodiceAllievo.h"

#include <QSet>

namespace {
// Codes above this are handed out only when every code up to it is taken.
constexpr int kCodiciRiusabili = 360;
} // namespace

SceltaNuovoAllievo ScegliNuovoAllievo(const QList<REC_ALL>& records) {
    QSet<int> usati;
    int massimo = 0;
    int minimo = 9999;
    int primoCancellato = -1;
    int codiceCancellato = 0;
    for (int i = 0; i < records.size(); ++i) {
        const int codice = records[i].codiceNumerico();
        if (codice >= 1 && codice <= kCodiciRiusabili)
            usati.insert(codice);
        massimo = qMax(massimo, codice);
        minimo = qMin(minimo, codice);
        if (primoCancellato < 0 && records[i].isCancellato()) {
            primoCancellato = i;
            codiceCancellato = codice;
        }
    }

    int candidato = primoCancellato >= 0 ? codiceCancellato : minimo - 1;
    if (candidato < 1 || candidato > massimo)
        candidato = massimo + 1;
    int codice = candidato;
    for (int k = 1; k <= qMin(candidato, kCodiciRiusabili); ++k) {
        if (!usati.contains(k)) {
            codice = k;
            break;
        }
    }
    QSet<int> attivi;
    for (const REC_ALL& rec : records) {
        if (!rec.isCancellato())
            attivi.insert(rec.codiceNumerico());
    }
    if (attivi.contains(codice))
        codice = massimo + 1;
    // A fifth digit would not fit the record: the code would be cut to another student's.
    if (codice > SceltaNuovoAllievo::CodiceMassimo) {
        codice = 0;
        for (int k = 1; k <= SceltaNuovoAllievo::CodiceMassimo && codice == 0; ++k) {
            if (!attivi.contains(k))
                codice = k;
        }
    }
    return {codice, primoCancellato >= 0 ? primoCancellato : static_cast<int>(records.size())};
}
