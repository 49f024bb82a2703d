#pragma once

#include <QList>
#include <QString>

// The licence categories the register offers, in its order: code and description. The moped CIG
// ("CG") is no longer offered, but older lists hold it and it is kept wherever it occurs.
struct CategoriaPatente {
    QString codice;
    QString descrizione;
};
const QList<CategoriaPatente>& CategoriePatente();
