/*
 * Reads the option afresh on each call; other words mean false.
 */
#include "settings/IgnoraFileMancanti.h"

#include "settings/Opzioni.h"

bool IgnoraFileMancanti() {
    return Opzioni.Param_EBase.GetParameter(QStringLiteral("PIgnoraFileExistFile")) == QLatin1String("Abilitata");
}
