#include "engine/RandomDraw.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "dataset/ClientDataSet.h"
#include "engine/Filtri.h"
#include "engine/RandomSource.h"
#include "engine/SessionReport.h"

#include <array>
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

namespace {

// The index a chapter's range is set on: its fields in the order of the indexes the archives
// were always browsed with, so that a draw sees the records in the same order. Made once for each
// of the eight shapes: an exam sheet sets hundreds of ranges.
const QString& rangeFields(bool stick, bool blocco, bool soloNonSvolte) {
    static const std::array<QString, 8> shapes = [] {
        std::array<QString, 8> all;
        for (int shape = 0; shape < 8; ++shape) {
            const bool onStick = shape & 1;
            const bool withBlocco = shape & 2;
            const bool notDone = shape & 4;
            QStringList fields{QStringLiteral("Capitolo")};
            if (notDone && onStick)
                fields << QStringLiteral("dtEsame");
            if (withBlocco)
                fields << QStringLiteral("Blocco");
            if (notDone && !onStick)
                fields << QStringLiteral("dtEsame");
            if (onStick)
                fields << QStringLiteral("TagSk");
            all[shape] = fields.join(QLatin1Char(';'));
        }
        return all;
    }();
    return shapes[(stick ? 1 : 0) | (blocco ? 2 : 0) | (soloNonSvolte ? 4 : 0)];
}

} // namespace

const QString& chapterRangeFields(bool withBlocco, bool notDoneOnly) {
    return rangeFields(OperateMode == omCustomKey, withBlocco, notDoneOnly);
}

QVariantList chapterRangeKeys(const QString& capitolo, const QString* blocco, bool notDoneOnly) {
    const bool stick = OperateMode == omCustomKey;
    QVariantList keys;
    keys.reserve(4);
    keys << capitolo;
    // The keys in the order of rangeFields().
    if (notDoneOnly && stick)
        keys << QString();
    if (blocco)
        keys << *blocco;
    if (notDoneOnly && !stick)
        keys << QString();
    if (stick)
        keys << QString(stickLetter(tsEsame));
    return keys;
}

bool SetRangeCapitolo(ClientDataSet& ADataSet, const QString& capitolo, const QString* blocco, bool soloNonSvolte) {
    // One working out of the view, for the range: the whole archive is not filtered again for
    // the index alone.
    return ADataSet.SetRangeOnIndex(chapterRangeFields(blocco != nullptr, soloNonSvolte),
                                    chapterRangeKeys(capitolo, blocco, soloNonSvolte));
}

int RandomDraw::IndiceDomandaRandom(ClientDataSet& ADataSet, TTipoSequenza TipoSeq, bool AncheSeGiaSvolte,
                                    int IdMstDaEscludere, int& nRec, QString& sBlk) {
    return draw(ADataSet, TipoSeq, AncheSeGiaSvolte, IdMstDaEscludere, nRec, &sBlk);
}

int RandomDraw::IndiceDomandaRandom(ClientDataSet& ADataSet, TTipoSequenza TipoSeq, bool AncheSeGiaSvolte,
                                    int IdMstDaEscludere, int& nRec) {
    return draw(ADataSet, TipoSeq, AncheSeGiaSvolte, IdMstDaEscludere, nRec, nullptr);
}

int RandomDraw::draw(ClientDataSet& ADataSet, TTipoSequenza TipoSeq, bool AncheSeGiaSvolte, int IdMstDaEscludere,
                     int& nRec, QString* sBlk) {
    nRec = 0;
    if (sBlk)
        sBlk->clear();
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

    Field& idField = m_fields.of(ADataSet, IdMasterField);
    Field& nRecField = m_fields.of(ADataSet, NRecField);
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
        spacingOk = std::abs(UltimoRandom - idMaster) + 1 > spacing || AncheSeGiaSvolte;
        // The date is read last: formatting it costs more than the whole rest of a try.
        notDone = TipoSeq != tsEsame || AncheSeGiaSvolte ||
                  m_fields.of(ADataSet, DtEsameField).AsString().trimmed().isEmpty();
        const bool excluded = idMaster == IdMstDaEscludere && count >= 2;
        passed = spacingOk && notDone && !excluded;
    }
    // The record of the last try, whichever way the loop ended: read once, not at every try (a
    // cell of a record drawn at random is seldom in the cache).
    nRec = nRecField.AsInteger();
    if (sBlk)
        *sBlk = m_fields.of(ADataSet, BloccoField).AsString();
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
