/*
 * True only when the option's text is exactly "Abilitata".
 */
#include "shell/IgnoraFileMancanti.h"

#include "shell/Opzioni.h"

bool IgnoraFileMancanti() {
    return Opzioni.Param_EBase.GetParameter(QStringLiteral("PIgnoraFileExistFile")) == QLatin1String("Abilitata");
}
