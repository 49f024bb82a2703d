#include "engine/FormSchedaEsame.h"

TFormSchedaEsame* FormSchedaEsame = nullptr;

TFormSchedaEsame::TFormSchedaEsame() : TGlobalForm(FormSchedaEsame) {
    setObjectName(QStringLiteral("FormSchedaEsame"));
}
