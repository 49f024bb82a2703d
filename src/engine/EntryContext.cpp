/*
 * Doubtful and wrong questions share one value; sequence types without a case, exams included,
 * fall to 3.
 */
#include "engine/EntryContext.h"

int EntryContextFor(TTipoSequenza tipoSequenza) {
    switch (tipoSequenza) {
    case tsNormale:
        return 1;
    case tsDifficile:
        return 2;
    case tsDubbia:
    case tsErrore:
        return 0;
    default:
        return 3;
    }
}
