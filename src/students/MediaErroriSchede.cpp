#include "students/MediaErroriSchede.h"

#include "dataset/ClientDataSet.h"

// The errors are summed as whole numbers: a sum of single-precision ratios drifts, and a student
// with exactly the allowed errors on every sheet would be judged above the limit.
double TErroriUltimeSchede::rapporto(int numDomXScheda) const {
    if (schede <= 0 || numDomXScheda <= 0)
        return 0.0;
    return static_cast<double>(errori) / (static_cast<double>(schede) * numDomXScheda);
}

double TErroriUltimeSchede::sommaRapporti(int numDomXScheda) const {
    return numDomXScheda > 0 ? static_cast<double>(errori) / numDomXScheda : 0.0;
}

bool ErroriUltimeSchede(ClientDataSet& storico, int massimo, TErroriUltimeSchede& risultato) {
    risultato = {};
    if (!storico.Active() || !storico.SetIndexFieldNames(QStringLiteral("DatScheda")))
        return false;
    const Field& errori = storico.FieldByName(QStringLiteral("ErrScheda"));
    storico.Last();
    while (risultato.schede < massimo && !storico.IsEmpty() && !storico.Bof()) {
        risultato.errori += errori.AsInteger();
        ++risultato.schede;
        storico.Prior();
    }
    return true;
}
