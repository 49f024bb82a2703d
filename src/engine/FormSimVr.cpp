#include "engine/FormSimVr.h"

#include <QPushButton>

TFormSimVr* FormSimVr = nullptr;

TFormSimVr::TFormSimVr() : TGlobalForm(FormSimVr) {
    setObjectName(QStringLiteral("FormSimVr"));
    MenuGenerale = new QPushButton(this);
    MenuGenerale->setObjectName(QStringLiteral("MenuGenerale"));
    MenuOrdinamento = new QPushButton(this);
    MenuOrdinamento->setObjectName(QStringLiteral("MenuOrdinamento"));
}
