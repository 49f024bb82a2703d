/*
 * Holds the fixed table of licence categories and hands it out by reference.
 */
#include "students/CategoriePatente.h"

const QList<CategoriaPatente>& CategoriePatente() {
    // Built at the first call and shared by later ones, so the reference stays valid and nothing
    // is copied. Callers see the rows in this order, so a new category goes where it should
    // appear, under a code of its own: no code occurs twice.
    static const QList<CategoriaPatente> categorie = {
        {"AM", "Ciclomotori AM"},
        {"A", "Motoveicoli A"},
        {"B", "Autoveicoli B"},
        {"C1", "Superiore C1-C1E"},
        {"C0", "Superiore C1-C1E NP"},
        {"C", "Superiore C-CE"},
        {"CX", "Superiore C-CE EXT"},
        {"D1", "Superiore D1-D1E"},
        {"D", "Superiore D-DE"},
        {"DX", "Superiore D-DE EXT"},
        {"CM", "CQC 2019 trasporto Merci"},
        {"CP", "CQC 2019 trasporto Persone"},
        {"XM", "CQC 2019 estensione Merci"},
        {"XP", "CQC 2019 estensione Persone"},
        {"QM", "CQC 2021 trasporto Merci"},
        {"QP", "CQC 2021 trasporto Persone"},
        {"EM", "CQC 2021 estensione Merci"},
        {"EP", "CQC 2021 estensione Persone"},
        {"QB", "CQC 2021 da APC"},
        {"RA", "Revisione AM"},
        {"RB", "Revisione A-B-BE"},
        {"R0", "Revisione C1-C1E NP"},
        {"RC", "Revisione C1-C1E-C-CE"},
        {"RD", "Revisione D1-D1E-D-DE"},
        {"RM", "Revisione CQC Merci"},
        {"RP", "Revisione CQC Persone"},
        {"KB", "Autoveicoli CAP B"},
    };
    return categorie;
}
