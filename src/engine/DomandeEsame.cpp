#include "engine/DomandeEsame.h"

#include "toolbox/ToolsText.h"

QString ListIdMasterRispOk(const TArrDomandeEsame& scheda, int numDomande) {
    const int last = qBound(0, numDomande, TArrDomandeEsame::MaxPosizioni);
    QString list;
    list.reserve(last * 13);
    for (int p = 1; p <= last; ++p) {
        const TDomandaEsame& domanda = scheda[p];
        list += QLatin1Char('[') + TrkToolsText::PadL0(p, 2) + QLatin1Char('_') +
                QString::number(domanda.IdMaster).rightJustified(4, QLatin1Char('0')) + QLatin1Char('_') +
                domanda.Svolta.left(1) + QLatin1Char('_') + TrkToolsText::BooleanToVF(domanda.ok) + QLatin1Char(']');
    }
    return list;
}
