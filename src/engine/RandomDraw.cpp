#include "engine/RandomDraw.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "dataset/ClientDataSet.h"
#include "engine/Filtri.h"
#include "engine/RandomSource.h"
#include "engine/SessionReport.h"

#include <cstdlib>

namespace {

constexpr int MaxTries = 501;

// Developer aid: in debug state a failed draw is also shown.
void reportDraw(const QString& logLine, const QString& userLine, const QString& detail) {
    WriteLog(QString(), 3, logLine);
    if (StatoDebug != 0) {
        QString technical = QStringLiteral("TFormSimVr.IndiceDomandaRandom() - ") + detail;
        messages().vTShowMessage(nullptr, {userLine, technical.replace(QStringLiteral(" - "), QStringLiteral("<br>"))});
    }
}

void store(TDomandaEsame& position, int idMaster, int nRec, const QString& blocco) {
    position.IdMaster = idMaster;
    position.nRecAl = nRec;
    position.Blocco = blocco;
}

} // namespace

bool SetRangeCapitolo(ClientDataSet& ADataSet, const QString& capitolo, const QString* blocco, bool soloNonSvolte) {
    const bool stick = OperateMode == omCustomKey;
    QStringList fields{QStringLiteral("Capitolo")};
    QVariantList keys{capitolo};
    // The key order follows the indexes the archives were always browsed with, so that a draw
    // sees the records in the same order.
    if (soloNonSvolte && stick) {
        fields << QStringLiteral("dtEsame");
        keys << QString();
    }
    if (blocco) {
        fields << QStringLiteral("Blocco");
        keys << *blocco;
    }
    if (soloNonSvolte && !stick) {
        fields << QStringLiteral("dtEsame");
        keys << QString();
    }
    if (stick) {
        fields << QStringLiteral("TagSk");
        keys << QString(stickLetter(tsEsame));
    }
    // One working out of the view, for the range: the whole archive is not filtered again for
    // the index alone.
    return ADataSet.SetRangeOnIndex(fields.join(QLatin1Char(';')), keys);
}

int RandomDraw::IndiceDomandaRandom(ClientDataSet& ADataSet, TTipoSequenza TipoSeq, bool AncheSeGiaSvolte,
                                    int IdMstDaEscludere, int& nRec, QString& sBlk) {
    nRec = 0;
    sBlk.clear();
    if (!ADataSet.Active())
        return 0;
    const int count = ADataSet.RecordCount();
    const QString dateField = CampoDataSequenza(TipoSeq);
    if (count <= 0 || dateField.isEmpty()) {
        const QString detail = QStringLiteral("TipoSeq: ") + enumName(TipoSeq) +
                               QStringLiteral(" - Numero di record nel db allievo: ") + QString::number(count);
        reportDraw(QStringLiteral("TFormSimVr.IndiceDomandaRandom() > Impossibile generare un id casuale: records "
                                  "insufficienti - ") +
                       detail,
                   QStringLiteral("Impossibile generare un indice di domanda:<br>records insufficienti."), detail);
        return 0;
    }

    Field& idField = ADataSet.FieldByName(QStringLiteral("IdMaster"));
    Field& nRecField = ADataSet.FieldByName(QStringLiteral("nRec"));
    Field& bloccoField = ADataSet.FieldByName(QStringLiteral("Blocco"));
    Field& doneField = ADataSet.FieldByName(dateField);
    int spacing = count / 2;
    int r = 0;
    int idMaster = 0;
    bool spacingOk = false;
    bool notDone = false;
    bool passed = false;
    for (int tries = 0; tries < MaxTries && !passed; ++tries) {
        r = m_random.bounded(count);
        spacing /= 2;
        ADataSet.First();
        ADataSet.MoveBy(r);
        idMaster = idField.AsInteger();
        nRec = nRecField.AsInteger();
        spacingOk = std::abs(UltimoRandom - idMaster) + 1 > spacing || AncheSeGiaSvolte;
        // The date is read last: formatting it costs more than the whole rest of a try.
        notDone = TipoSeq != tsEsame || AncheSeGiaSvolte || doneField.AsString().trimmed().isEmpty();
        const bool excluded = idMaster == IdMstDaEscludere && count >= 2;
        passed = spacingOk && notDone && !excluded;
    }
    // The record of the last try, whichever way the loop ended.
    sBlk = bloccoField.AsString();
    if (!passed) {
        const QString detail = QStringLiteral("TotaleRec: %1 - numRandom: %2 - IdxRandom: %3 - DistanzaOK: [%4 > "
                                              "Distanziatore %5] - DistanzaOk: %6 - NotInDbExist: %7 - nRec: %8")
                                   .arg(count)
                                   .arg(r)
                                   .arg(idMaster)
                                   .arg(std::abs(UltimoRandom - idMaster) + 1)
                                   .arg(spacing)
                                   .arg(TrueFalse(spacingOk), TrueFalse(notDone))
                                   .arg(nRec);
        reportDraw(
            QStringLiteral("TFormSimVr.IndiceDomandaRandom() > Problemi a generare un id casuale: criteri di "
                           "selezione non soddisfatti - ") +
                detail,
            QStringLiteral("Impossibile generare un indice di domanda:<br>criteri di selezione non soddisfatti."),
            detail);
    }
    UltimoRandom = idMaster;
    return idMaster;
}

int RandomDraw::drawInto(TArrDomandeEsame& sheet, int position, ClientDataSet& ADataSet, TTipoSequenza TipoSeq,
                         bool AncheSeGiaSvolte, int IdMstDaEscludere) {
    int nRec = 0;
    QString blocco;
    const int idMaster = IndiceDomandaRandom(ADataSet, TipoSeq, AncheSeGiaSvolte, IdMstDaEscludere, nRec, blocco);
    if (idMaster != 0)
        store(sheet[position], idMaster, nRec, blocco);
    return idMaster;
}
