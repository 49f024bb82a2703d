#include "results/FormRisultati.h"

TFormRisultati* FormRisultati = nullptr;

TFormRisultati::TFormRisultati() : TGlobalForm(FormRisultati) {
    setObjectName(QStringLiteral("FormRisultati"));
}
