#include "engine/RandomDraw.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "dataset/ClientDataSet.h"
#include "engine/Filtri.h"
#include "engine/RandomSource.h"
#include "engine/SessionReport.h"
#include "toolbox/TrkTools.h"

#include <QCoreApplication>

#include <cstdlib>

namespace {

constexpr int MaxTries = 501;
constexpr int MaxGroupRedraws = 61; // CAP-B: draws for a statement new in its group

// Developer aid: in debug state a failed draw is also shown.
void reportDraw(const QString& logLine, const QString& userLine, const QString& detail) {
    WriteLog(QString(), 3, logLine);
    if (StatoDebug != 0) {
        QString technical = QStringLiteral("TFormSimVr.IndiceDomandaRandom() - ") + detail;
        rkTools.vTShowMessage(nullptr, {userLine, technical.replace(QStringLiteral(" - "), QStringLiteral("<br>"))});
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
        keys << QStringLiteral("E");
    }
    const QString index = fields.join(QLatin1Char(';'));
    // Choosing the same index again would sort the whole archive again.
    if (ADataSet.IndexFieldNames() != index && !ADataSet.SetIndexFieldNames(index))
        return false;
    return ADataSet.SetRange(keys, keys);
}

void LendExamSheet(const TArrDomandeEsame& sheet) {
    rkTools.SetExamSheet([&sheet](int position) { return sheet[position].IdMaster; });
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
        sBlk = bloccoField.AsString();
        spacingOk = std::abs(UltimoRandom - idMaster) + 1 > spacing || AncheSeGiaSvolte;
        notDone = doneField.AsString().trimmed().isEmpty() || TipoSeq != tsEsame || AncheSeGiaSvolte;
        const bool excluded = idMaster == IdMstDaEscludere && count >= 2;
        QCoreApplication::processEvents();
        passed = spacingOk && notDone && !excluded;
    }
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

bool RandomDraw::EliminaDoppieEventualiCig(ClientDataSet& ADataSet, TArrDomandeEsame& sheet, int i, int& l) {
    LendExamSheet(sheet);
    if (rkTools.NonPresenteNellaTerzina(i))
        return false;
    // A repeat is never the first of its group, so the group's Blocco is that of position i - 1.
    const QString blocco = sheet[i - 1].Blocco;
    bool taken = false;
    if (SetRangeCapitolo(ADataSet, ArrCapitoliEsame_CG.value(i - 1), &blocco, false)) {
        Field& idField = ADataSet.FieldByName(QStringLiteral("IdMaster"));
        Field& nRecField = ADataSet.FieldByName(QStringLiteral("nRec"));
        Field& bloccoField = ADataSet.FieldByName(QStringLiteral("Blocco"));
        const int passes = GetNumDomXScheda(ModoQuiz) + 2;
        for (int n = 0; n < passes && !rkTools.NonPresenteNellaTerzina(i); ++n) {
            store(sheet[i], idField.AsInteger(), nRecField.AsInteger(), bloccoField.AsString());
            ADataSet.Next();
            taken = true;
        }
    }
    ++l;
    return taken;
}

void RandomDraw::EliminaDoppieEventualiCap(ClientDataSet& ADataSet, TArrDomandeEsame& sheet, int& l) {
    LendExamSheet(sheet);
    const int n = GetNumDomXScheda(ModoQuiz);
    // Draws for position `target` until the statement differs from those at `a` and `b` (as they
    // were before this draw); an empty draw leaves the position alone.
    auto redraw = [&](int target, int excluded, int a, int b) {
        const bool anyDone = ADataSet.RecordCount() < 4;
        int nRec = 0;
        QString blocco;
        int drawn = 0;
        for (int draws = 0; draws < MaxGroupRedraws; ++draws) {
            drawn = IndiceDomandaRandom(ADataSet, TipoSequenza, anyDone, excluded, nRec, blocco);
            if (drawn == 0 || (drawn != sheet[a].IdMaster && drawn != sheet[b].IdMaster))
                break;
        }
        if (drawn != 0)
            store(sheet[target], drawn, nRec, blocco);
    };
    auto idAt = [&sheet](int position) {
        return position <= TArrDomandeEsame::MaxPosizioni ? sheet[position].IdMaster : 0;
    };

    for (int q = 1; q <= n; ++q) {
        for (int k = 1; k <= n; ++k) {
            if (sheet[q].IdMaster == 0 || sheet[q].IdMaster != sheet[k].IdMaster || q == k)
                continue;
            l = k;
            if (rkTools.PrimaAffdellaTerzina(q)) {
                const QString chapter = ArrCapitoliEsame_KB.value(q - 1);
                // A statement of another group would bring its whole Blocco back onto the sheet.
                auto elsewhere = [&](int id) {
                    for (int p = 1; p <= n; ++p)
                        if ((p < q || p > q + 2) && sheet[p].IdMaster == id)
                            return true;
                    return false;
                };
                if (SetRangeCapitolo(ADataSet, chapter, nullptr, false)) {
                    const bool anyDone = ADataSet.RecordCount() < 4;
                    for (int draws = 0; draws < MaxGroupRedraws; ++draws) {
                        const int drawn = drawInto(sheet, q, ADataSet, TipoSequenza, anyDone, sheet[k].IdMaster);
                        if (drawn == 0 || !elsewhere(drawn))
                            break;
                    }
                }
                for (int j = 1; j <= 2; ++j) {
                    const QString blocco = sheet[q].Blocco;
                    if (SetRangeCapitolo(ADataSet, chapter, &blocco, false))
                        redraw(q + j, idAt(k + j), q, q + 1);
                }
            } else {
                const bool second = rkTools.SecondaAffdellaTerzina(q);
                const int first = second ? q - 1 : q - 2;
                const int other = second ? q + 1 : q - 1;
                const QString blocco = sheet[first].Blocco;
                if (SetRangeCapitolo(ADataSet, ArrCapitoliEsame_KB.value(first - 1), &blocco, false))
                    redraw(q, sheet[first].IdMaster, first, other);
            }
        }
    }
}
