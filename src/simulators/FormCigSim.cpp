#include "simulators/FormCigSim.h"

TFormCigSim* FormCigSim = nullptr;

TFormCigSim::TFormCigSim() : TGlobalForm(FormCigSim) {
    setObjectName(QStringLiteral("FormCigSim"));
}
