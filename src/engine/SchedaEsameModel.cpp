#include "engine/SchedaEsameModel.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/TextTable.h"
#include "dataset/ClientDataSet.h"
#include "engine/QuizSession.h"
#include "engine/RandomSource.h"
#include "engine/Scoring.h"
#include "engine/SessionReport.h"
#include "engine/SheetComposer.h"
#include "platform/Clock.h"
#include "settings/Opzioni.h"
#include "toolbox/TrkTools.h"

namespace {

constexpr int PrimaNonSvolta = 999;
constexpr qint64 GuardiaClickMs = 200; // repeated clicks and key repeats within this are dropped
const QString Owner = QStringLiteral("TFormSchedaEsame");

QString baseOption(const char* name) {
    return Opzioni.Param_EBase.GetParameter(QLatin1String(name));
}

QString dueCifre(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')).right(2);
}

// The master's text without the figure reference it carries in brackets.
QString senzaRiferimentoFigura(QString testo, const QString& figura) {
    const QString riferimento = QStringLiteral(" (") + figura + QLatin1Char(')');
    const qsizetype at = testo.indexOf(riferimento, 0, Qt::CaseInsensitive);
    if (at >= 0)
        testo.remove(at, riferimento.size());
    return testo;
}

// The field holding the question text in the language the student reads.
QString campoTesto() {
    const int lingua = int(InfoCustomAllievo.LinguaTxtDom);
    return lingua == 0 ? QStringLiteral("Testo") : QStringLiteral("Lingua") + QString::number(lingua);
}

QString verdetto(int errori, bool perTempo) {
    QString esito;
    if (errori == 0)
        esito = tableText(Txt::NonHaiCommessoErrori, IdLingua);
    else if (errori == 1)
        esito = tableText(Txt::HaiCommessoUnSoloErrore, IdLingua);
    else
        esito = tableText(Txt::HaiCommesso, IdLingua) + QString::number(errori) + QLatin1Char(' ') +
                tableText(Txt::Errori, IdLingua) + QLatin1Char('.');
    if (perTempo)
        esito = tableText(Txt::TempoScaduto, IdLingua).toUpper() + QStringLiteral("! ") + esito;
    return esito;
}

} // namespace

SchedaEsameModel::SchedaEsameModel(const TServiziEsame& servizi) : m_servizi(servizi) {}

void SchedaEsameModel::AvviaSchedaEsame() {
    NumDomXSkd_Sim = qBound(1, GetNumDomXScheda(ModoQuiz), MaxDomande);
    ShuffleArrCapitoliEsame(chapterSchemeFor(ModoQuiz), m_servizi.random);
    NumGroupsAsk = NumDomXSkd_Sim / NumSingleAsk;
    // Bookmarks belong to one sheet: a new sheet in the same window starts without them.
    m_DomBookFlag.fill(false);
    m_servizi.session.ArrDomandeEsame().clear();
    if (ClientDataSet* archive = m_servizi.session.CdsAllievo())
        m_servizi.composer.FilterCdsAndLoadArrSim(*archive, false);
    m_servizi.scoring.AzzeraErrori();
    IndiceDomSim = 1;
    VisualizzaDomandaEsame(1);
    SchedaSimEsameCompletata = false;
    TotaleSimSvolte = 0;
    m_ultimoClick = -1;

    const QDateTime now = platform::clock().now();
    NqSimEndTime = now.addSecs(qint64(minutiScheda()) * 60);
    FInitialTime = now;
    TempoScaduto = false;
    m_countdownAttivo = true;
}

int SchedaEsameModel::minutiScheda() {
    return StatoDebug == 2 ? 2 : GetMinutiEsame(ModoQuiz);
}

QString SchedaEsameModel::testoCountdown() const {
    if (TempoScaduto)
        return QStringLiteral("00:00");
    const qint64 restano = qMax<qint64>(0, platform::clock().now().msecsTo(NqSimEndTime) / 1000);
    const int ore = int(restano / 3600);
    const int minuti = int(restano % 3600 / 60) + (ore > 0 ? 60 : 0);
    return dueCifre(minuti) + QLatin1Char(':') + dueCifre(int(restano % 60));
}

QString SchedaEsameModel::tick() {
    const QString testo = testoCountdown();
    if (testo <= QLatin1String("00:10"))
        PlayBeep(8);
    if (testo == QLatin1String("00:00")) {
        TempoScaduto = true;
        m_countdownAttivo = false;
    }
    return testo;
}

int SchedaEsameModel::VisualizzaDomandaEsame(int NumDomanda) {
    if (NumDomanda == PrimaNonSvolta) {
        for (int q = IndiceDomSim + 1; q <= NumDomXSkd_Sim && NumDomanda == PrimaNonSvolta; ++q)
            if (!risposta(q))
                NumDomanda = q;
        for (int q = 1; q <= qMin(IndiceDomSim, NumDomXSkd_Sim) && NumDomanda == PrimaNonSvolta; ++q)
            if (!risposta(q))
                NumDomanda = q;
    }
    IndiceDomSim = qBound(1, NumDomanda, qMax(1, NumDomXSkd_Sim));
    return IndiceDomSim;
}

QString SchedaEsameModel::svolta(int domanda) const {
    if (domanda < 1 || domanda > MaxDomande)
        return QString();
    return m_servizi.session.ArrDomandeEsame()[domanda].Svolta.trimmed();
}

bool SchedaEsameModel::gruppoCompleto(int gruppo) const {
    for (int q = gruppo * NumSingleAsk + 1; q <= qMin(NumDomXSkd_Sim, (gruppo + 1) * NumSingleAsk); ++q)
        if (!risposta(q))
            return false;
    return true;
}

bool SchedaEsameModel::locateArchivio(int domanda) {
    ClientDataSet* archive = m_servizi.session.CdsAllievo();
    if (!archive || !archive->Active())
        return false;
    const TDomandaEsame& d = m_servizi.session.ArrDomandeEsame()[domanda];
    if (OperateMode == omCustomKey)
        return archive->Locate(QStringLiteral("IdMaster;nRec;TagSk"),
                               QVariantList{d.IdMaster, d.nRecAl, QStringLiteral("E")});
    return archive->Locate(QStringLiteral("IdMaster"), d.IdMaster);
}

bool SchedaEsameModel::locateMaster(int idMaster) {
    ClientDataSet& master = m_servizi.session.CdsMaster();
    return master.Active() && master.Locate(QStringLiteral("Id"), idMaster);
}

QString SchedaEsameModel::testoMaster() const {
    ClientDataSet& master = m_servizi.session.CdsMaster();
    const Field* field = master.FindField(campoTesto());
    return field ? field->AsString() : master.FieldByName(QStringLiteral("Testo")).AsString();
}

TDomandaMostrata SchedaEsameModel::LetturaDomandaDaDb() {
    TDomandaMostrata shown;
    const int idMaster = m_servizi.session.ArrDomandeEsame()[IndiceDomSim].IdMaster;
    shown.inArchivio = locateArchivio(IndiceDomSim);
    if (!shown.inArchivio) {
        WriteLog(QString(), 1,
                 Owner +
                     QStringLiteral(".LetturaDomandaDaDb > Errore Simulazione esame: mancato locate in CdsAllievo! - "
                                    "IdDomanda (ArrDomandeEsame[IndiceDomSim].IdMaster): ") +
                     QString::number(idMaster));
        if (StatoDebug == 2)
            rkTools.vTShowMessage(nullptr,
                                  {QStringLiteral("Archivio allievo: problemi di locazione dell'indice della domanda."),
                                   Owner +
                                       QStringLiteral(".LetturaDomandaDaDb<br>Simulazione esame: mancato "
                                                      "locate in CdsAllievo<br>TipoSequenza: ") +
                                       enumName(TipoSequenza)});
        return shown;
    }
    shown.inMaster = locateMaster(idMaster);
    if (!shown.inMaster) {
        if (StatoDebug == 2)
            rkTools.vTShowMessage(
                nullptr, {QStringLiteral("Problemi di locazione dell'indice della domanda sul database Master."),
                          Owner +
                              QStringLiteral(".LetturaDomandaDaDb<br>Simulazione esame: mancato "
                                             "locate in CdsMaster<br>TipoSequenza: ") +
                              enumName(TipoSequenza)});
        return shown;
    }
    shown.figura = m_servizi.session.CdsMaster().FieldByName(QStringLiteral("Figura")).AsString().trimmed();
    shown.testo = senzaRiferimentoFigura(testoMaster(), shown.figura);
    return shown;
}

bool SchedaEsameModel::posizionaMaster() {
    return locateMaster(m_servizi.session.ArrDomandeEsame()[IndiceDomSim].IdMaster);
}

QStringList SchedaEsameModel::ListaComposizione() const {
    QStringList lines{QString(), QStringLiteral("Composizione scheda:"), QString()};
    const TArrDomandeEsame& sheet = m_servizi.session.ArrDomandeEsame();
    for (int q = 1; q <= NumDomXSkd_Sim; ++q)
        lines << QStringLiteral("%1) IdMaster: %2 - nRec: %3").arg(q).arg(sheet[q].IdMaster).arg(sheet[q].nRecAl);
    lines << QString();
    return lines;
}

QString SchedaEsameModel::svoltaDopoClick(bool vero) const {
    const QString tasto = vero ? QStringLiteral("V") : QStringLiteral("F");
    return svolta(IndiceDomSim) == tasto ? QString() : tasto;
}

QString SchedaEsameModel::svoltaGiusta() {
    if (!locateMaster(m_servizi.session.ArrDomandeEsame()[IndiceDomSim].IdMaster))
        return QString();
    return m_servizi.session.CdsMaster().FieldByName(QStringLiteral("Risposta")).AsBoolean() ? QStringLiteral("V")
                                                                                             : QStringLiteral("F");
}

QString SchedaEsameModel::svoltaAutomatica(bool soloGiuste) {
    if (!soloGiuste && m_servizi.random.bounded(100) < 4)
        return m_servizi.random.bounded(100) < 48 ? QStringLiteral("V") : QStringLiteral("F");
    return svoltaGiusta();
}

bool SchedaEsameModel::BtVeroFalsoClick(const QString& nuovaSvolta, bool automatica) {
    const qint64 adesso = platform::clock().tickCount();
    if (!automatica && m_ultimoClick >= 0 && adesso - m_ultimoClick < GuardiaClickMs)
        return false;
    m_ultimoClick = adesso;

    m_servizi.session.ArrDomandeEsame()[IndiceDomSim].Svolta = nuovaSvolta;
    scriviRisposta(nuovaSvolta);
    TotaleSimSvolte = ContaSimEsame();
    if (baseOption("PAutoAvanzaAllaRisposta") == QLatin1String("Abilitato"))
        VisualizzaDomandaEsame(PrimaNonSvolta);
    if (m_servizi.scoring.SchedaEsameFinita()) {
        if (!SchedaSimEsameCompletata)
            PlayBeep(4);
        SchedaSimEsameCompletata = true;
    } else {
        SchedaSimEsameCompletata = false;
    }
    return true;
}

// The answer reaches the archive record at once; a record that does not match the master keeps
// the answer in the sheet only.
bool SchedaEsameModel::scriviRisposta(const QString& svoltaData) {
    const int idMaster = m_servizi.session.ArrDomandeEsame()[IndiceDomSim].IdMaster;
    if (!locateArchivio(IndiceDomSim) || !locateMaster(idMaster))
        return false;
    ClientDataSet& archive = *m_servizi.session.CdsAllievo();
    ClientDataSet& master = m_servizi.session.CdsMaster();
    const bool corretta = master.FieldByName(QStringLiteral("Risposta")).AsBoolean();
    const bool giusta =
        (svoltaData == QLatin1String("V") && corretta) || (svoltaData == QLatin1String("F") && !corretta);
    auto pair = [&](const QString& name) {
        return QStringLiteral("CdsMaster.") + name + QStringLiteral(": ") + master.FieldByName(name).AsString() +
               QStringLiteral(" | CdsAllievo.") + name + QStringLiteral(": ") + archive.FieldByName(name).AsString();
    };
    const bool coincide = archive.FieldByName(QStringLiteral("Risposta")).AsBoolean() == corretta &&
                          archive.FieldByName(QStringLiteral("Blocco")).AsString() ==
                              master.FieldByName(QStringLiteral("Blocco")).AsString() &&
                          archive.FieldByName(QStringLiteral("Domanda")).AsString().toInt() ==
                              master.FieldByName(QStringLiteral("Domanda")).AsString().toInt() &&
                          master.FieldByName(QStringLiteral("Id")).AsInteger() == idMaster;
    if (!coincide) {
        const QString details = QStringLiteral("TipoSequenza: ") + enumName(TipoSequenza) +
                                QStringLiteral(" | ArrDomandeEsame[%1].IdMaster: %2").arg(IndiceDomSim).arg(idMaster) +
                                QStringLiteral(" - ") + pair(QStringLiteral("Blocco")) + QStringLiteral(" - ") +
                                pair(QStringLiteral("Domanda")) + QStringLiteral(" - ") +
                                pair(QStringLiteral("Risposta")) + QStringLiteral(" - ") +
                                pair(QStringLiteral("Indice"));
        WriteLog(QString(), 3,
                 Owner + QStringLiteral(".BtVeroFalsoClick() > Simulazione esame: incongruenza id Master/Allievo - ") +
                     details);
        return false;
    }
    const QDateTime now = platform::clock().now();
    bool ok = archive.Edit();
    ok = ok && archive.FieldByName(QStringLiteral("dtEsame")).SetAsDateTime(now);
    ok = ok && archive.FieldByName(QStringLiteral("rsEsame")).SetAsBoolean(giusta);
    ok = ok && archive.FieldByName(QStringLiteral("dtErrori")).SetAsDateTime(now);
    ok = ok && archive.FieldByName(QStringLiteral("rsErrori")).SetAsBoolean(giusta);
    ok = ok && archive.Post();
    if (!ok) {
        const QString error = archive.ErrorString();
        archive.Cancel();
        WriteLog(QString(), 2,
                 Owner +
                     QStringLiteral(".BtVeroFalsoClick() > Errore di archiviazione risposta data - InputRisposta: ") +
                     TrueFalse(giusta) + QStringLiteral(" - Eccezione: ") + error);
        rkTools.vTShowMessage(nullptr, {QStringLiteral("È avvenuto un errore durante l'archiviazione della risposta."),
                                        Owner + QStringLiteral(".BtVeroFalsoClick() -  InputRisposta: ") +
                                            TrueFalse(giusta) + QStringLiteral(" - ") + error});
    }
    return ok;
}

int SchedaEsameModel::ContaSimEsame() const {
    int count = 0;
    for (int q = 1; q <= NumDomXSkd_Sim; ++q)
        count += risposta(q) ? 1 : 0;
    return count;
}

QList<TRigaRiepilogo> SchedaEsameModel::CaricaRiepilogo() {
    QList<TRigaRiepilogo> rows;
    ClientDataSet& master = m_servizi.session.CdsMaster();
    for (int q = 1; q <= NumDomXSkd_Sim; ++q) {
        TRigaRiepilogo row;
        row.numero = q;
        row.svolta = svolta(q);
        row.segnalibro = segnalibro(q);
        if (locateMaster(m_servizi.session.ArrDomandeEsame()[q].IdMaster)) {
            row.testo = testoMaster();
            row.figura = master.FieldByName(QStringLiteral("Figura")).AsString().trimmed();
        }
        rows.append(row);
    }
    return rows;
}

bool SchedaEsameModel::terminaAbilitato() const {
    return SchedaSimEsameCompletata || baseOption("PDisableExitSimEs") != QLatin1String("Abilitato") ||
           TotaleSimSvolte < 1;
}

void SchedaEsameModel::SetDomBookFlag(int AIndice, bool AValue) {
    if (AIndice >= 1 && AIndice <= MaxDomande)
        m_DomBookFlag[std::size_t(AIndice)] = AValue;
}

bool SchedaEsameModel::segnalibro(int domanda) const {
    return domanda >= 1 && domanda <= MaxDomande && m_DomBookFlag[std::size_t(domanda)];
}

TEsitoScheda SchedaEsameModel::TerminaSchedaEsame(bool PerTempo) {
    m_countdownAttivo = false;
    ++SkdfFromShowAut;
    // StoreSchedaEsame saves the archive again after raising the counter, so the answers, the
    // counter and the history reach the disk in that order.
    m_servizi.session.SaveDatabaseAllievo();
    m_servizi.scoring.ErroriFattiInSkEsame();
    TEsitoScheda esito;
    esito.errori = m_servizi.scoring.TotaleErroriSkeda;
    esito.numScheda = StoreSchedaEsame(rwWrite, esito.errori);
    esito.esito = verdetto(esito.errori, PerTempo);
    return esito;
}

int SchedaEsameModel::StoreSchedaEsame(TReadWrite Mode, int TotErroriSk) {
    return m_servizi.session.StoreSchedaEsame(Mode, TotErroriSk, NumDomXSkd_Sim, Owner);
}

void SchedaEsameModel::PreparaCorrezione() {
    m_servizi.scoring.ProgressivoErrori = 0;
}

bool SchedaEsameModel::nuovaSchedaPossibile() {
    ClientDataSet* archive = m_servizi.session.CdsAllievo();
    return archive && m_servizi.composer.CkDomSufficientiXSkEsKey(*archive);
}
