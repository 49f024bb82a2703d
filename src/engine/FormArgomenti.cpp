/*
 * Creates the topic chooser window and defines its global pointer.
 */
#include "engine/FormArgomenti.h"

TFormArgomenti* FormArgomenti = nullptr;

TFormArgomenti::TFormArgomenti() : TGlobalForm(FormArgomenti) {
    setObjectName(QStringLiteral("FormArgomenti"));
}
