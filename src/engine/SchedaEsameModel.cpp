/*
 * Drives one timed exam sheet from the draw to the stored result, and serves as the core under
 * SchedaCapModel. AvviaSchedaEsame has the composer fill the session's sheet array from the
 * student's archive and arms the countdown. An answer goes first into that array and then, if
 * archive and master agree on the question, into the archive record. TerminaSchedaEsame closes the
 * sheet once, scores it and stores it. Archive and master are shared cursors: the locate methods
 * move them, and the field readers and ScriviEsitoArchivio work on the record where they were
 * left, so the order of lookups matters.
 */
#include "engine/SchedaEsameModel.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"
#include "dataset/ClientDataSet.h"
#include "engine/QuestionText.h"
#include "engine/QuizSession.h"
#include "engine/RandomSource.h"
#include "engine/Scoring.h"
#include "engine/SessionReport.h"
#include "engine/SheetComposer.h"
#include "engine/SheetDiagnostics.h"
#include "platform/Clock.h"
#include "platform/DebuggerProbe.h"
#include "settings/Opzioni.h"

namespace {

// Not a position but a request to VisualizzaDomandaEsame for the next unanswered question.
constexpr int PrimaNonSvolta = 999;
constexpr qint64 GuardiaClickMs = 200; // repeated clicks and key repeats within this are dropped

QString sheetBaseOption(const char* name) {
    return Opzioni.Param_EBase.GetParameter(QLatin1String(name));
}

// Pads to two digits and keeps the last two: 7 gives "07", 125 gives "25".
QString dueCifre(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')).right(2);
}

// The field holding the question text in the language the student reads.
QString campoTesto() {
    // Code 2 reads the field Lingua2; 0 and codes above 3 fall back to Testo.
    const int lingua = int(studentSession().InfoCustomAllievo.LinguaTxtDom);
    return lingua == 0 || lingua > 3 ? QStringLiteral("Testo") : QStringLiteral("Lingua") + QString::number(lingua);
}

// Technical message lines break where the log line has " - ".
QString righeMessaggio(QString testo) {
    return testo.replace(QStringLiteral(" - "), QStringLiteral("<br>"));
}

// The number is spelled out from two errors up, since none and one have sentences of their own. A
// time-out is put in front of whichever sentence was chosen.
QString verdetto(int errori, bool perTempo) {
    QString esito;
    if (errori == 0)
        esito = tableText(Txt::NonHaiCommessoErrori, studentSession().IdLingua);
    else if (errori == 1)
        esito = tableText(Txt::HaiCommessoUnSoloErrore, studentSession().IdLingua);
    else
        esito = tableText(Txt::HaiCommesso, studentSession().IdLingua) + QString::number(errori) + QLatin1Char(' ') +
                tableText(Txt::Errori, studentSession().IdLingua) + QLatin1Char('.');
    if (perTempo)
        esito = tableText(Txt::TempoScaduto, studentSession().IdLingua).toUpper() + QStringLiteral("! ") + esito;
    return esito;
}

} // namespace

SchedaEsameModel::SchedaEsameModel(const TServiziEsame& servizi, TConfigScheda config)
    : m_servizi(servizi), m_config(std::move(config)) {}

bool SchedaEsameModel::AvviaSchedaEsame() {
    // A number set in the configuration wins over the mode's. The clamp keeps the loops over the
    // sheet between 1 and MaxDomande.
    NumDomXSkd_Sim = qBound(
        1, m_config.numDomande > 0 ? m_config.numDomande : GetNumDomXScheda(studentSession().ModoQuiz), MaxDomande);
    ShuffleArrCapitoliEsame(m_config.schema.value_or(chapterSchemeFor(studentSession().ModoQuiz)), m_servizi.random);
    NumGroupsAsk = NumDomXSkd_Sim / NumSingleAsk;
    // Bookmarks belong to one sheet: a new sheet in the same window starts without them.
    m_DomBookFlag.fill(false);
    // Cleared whether or not there is an archive, so a failed start does not show the questions of
    // the earlier sheet.
    m_servizi.session.ArrDomandeEsame().clear();
    ClientDataSet* archive = m_servizi.session.CdsAllievo();
    if (archive)
        m_servizi.composer.FilterCdsAndLoadArrSim(*archive, false);
    m_servizi.scoring.AzzeraErrori();
    IndiceDomSim = 1;
    VisualizzaDomandaEsame(1);
    SchedaSimEsameCompletata = false;
    TotaleSimSvolte = 0;
    // Negative means no click yet, so the guard lets the first answer of the sheet through.
    m_ultimoClick = -1;

    const QDateTime now = platform::clock().now();
    // Start and end come from the same clock reading, so they are exactly the sheet's minutes
    // apart.
    NqSimEndTime = now.addSecs(qint64(minutiScheda()) * 60);
    FInitialTime = now;
    TempoScaduto = false;
    m_esito = TEsitoScheda();
    // Ending a sheet not drawn whole would store it as a sheet without errors.
    m_terminata = !archive || !m_servizi.composer.SchedaCompleta();
    // A sheet that could not be drawn whole starts out ended: no countdown runs, and
    // TerminaSchedaEsame returns the blank outcome set above without scoring or storing.
    m_countdownAttivo = !m_terminata;
    return !m_terminata;
}

// Debug state 2 is enough by itself; an attached debugger counts where the configuration asks for
// it. The result shortens the sheet to two minutes and opens the technical messages.
bool SchedaEsameModel::diagnosticaSviluppo() const {
    return StatoDebug == 2 || (m_config.diagnosticaConDebugger && platform::debuggerProbe().attached());
}

int SchedaEsameModel::minutiScheda() const {
    if (diagnosticaSviluppo())
        return 2;
    // Minutes of 0 or less in the configuration mean the mode's own time.
    return m_config.minuti > 0 ? m_config.minuti : GetMinutiEsame(studentSession().ModoQuiz);
}

QString SchedaEsameModel::testoCountdown() const {
    if (TempoScaduto)
        return QStringLiteral("00:00");
    // Whole seconds, rounded down and not below zero: 90999 ms left reads as 01:30.
    const qint64 restano = qMax<qint64>(0, platform::clock().now().msecsTo(NqSimEndTime) / 1000);
    const int ore = int(restano / 3600);
    // The text has no hour field, so an hour left goes into the minutes: 4500 seconds are 1 hour
    // and 15 minutes, shown as 75:00.
    const int minuti = int(restano % 3600 / 60) + (ore > 0 ? 60 : 0);
    return dueCifre(minuti) + QLatin1Char(':') + dueCifre(int(restano % 60));
}

QString SchedaEsameModel::tick() {
    if (TempoScaduto)
        return testoCountdown();
    const QString testo = testoCountdown();
    // Comparing text works because both sides are mm:ss with leading zeros. The beep sounds at
    // each tick from 00:10 down, until the time-out is flagged.
    if (testo <= QLatin1String("00:10"))
        PlayBeep(8);
    // Measured in milliseconds and not by the text, which already reads 00:00 during the last part
    // of a second. With 400 ms left the sheet is still open. Ending it is a separate call to
    // TerminaSchedaEsame.
    if (platform::clock().now().msecsTo(NqSimEndTime) <= 0) {
        TempoScaduto = true;
        m_countdownAttivo = false;
    }
    return testo;
}

int SchedaEsameModel::VisualizzaDomandaEsame(int NumDomanda) {
    // The configuration can hand the search to DomandaDopoPasso; should that return 999 as well,
    // the loops below still run.
    if (NumDomanda == PrimaNonSvolta && m_config.regola999 == TRegola999::DomandaDopoPasso)
        NumDomanda =
            DomandaDopoPasso(PrimaNonSvolta, IndiceDomSim, NumDomXSkd_Sim, m_servizi.session.ArrDomandeEsame());
    if (NumDomanda == PrimaNonSvolta) {
        // Looks past the current question first, then from 1 up to and including it. On a
        // 30-question sheet with 28 current and only 5 open, this loop tries 29 and 30 and the
        // next one stops at 5.
        for (int q = IndiceDomSim + 1; q <= NumDomXSkd_Sim && NumDomanda == PrimaNonSvolta; ++q)
            if (!risposta(q))
                NumDomanda = q;
        for (int q = 1; q <= qMin(IndiceDomSim, NumDomXSkd_Sim) && NumDomanda == PrimaNonSvolta; ++q)
            if (!risposta(q))
                NumDomanda = q;
    }
    // With nothing left unanswered 999 survives both loops, and the clamp turns it into the last
    // question.
    IndiceDomSim = qBound(1, NumDomanda, qMax(1, NumDomXSkd_Sim));
    return IndiceDomSim;
}

// An answer made of blanks reads as empty, and so does a position outside 1..MaxDomande.
QString SchedaEsameModel::svolta(int domanda) const {
    if (domanda < 1 || domanda > MaxDomande)
        return QString();
    return m_servizi.session.ArrDomandeEsame()[domanda].Svolta.trimmed();
}

// Groups count from 0. The upper limit cuts the last group at the end of the sheet, and a group
// wholly beyond it has nothing unanswered and counts as complete.
bool SchedaEsameModel::gruppoCompleto(int gruppo) const {
    for (int q = gruppo * NumSingleAsk + 1; q <= qMin(NumDomXSkd_Sim, (gruppo + 1) * NumSingleAsk); ++q)
        if (!risposta(q))
            return false;
    return true;
}

// A hit leaves the archive on the question's record, which ScriviEsitoArchivio then edits. A
// missing or closed archive counts as not found.
bool SchedaEsameModel::locateArchivio(int domanda) {
    ClientDataSet* archive = m_servizi.session.CdsAllievo();
    if (!archive || !archive->Active())
        return false;
    const TDomandaEsame& d = m_servizi.session.ArrDomandeEsame()[domanda];
    // In custom-key mode the record must match on IdMaster, nRec and the exam's TagSk together; in
    // the other modes IdMaster alone decides.
    if (OperateMode == omCustomKey)
        return archive->Locate(QStringLiteral("IdMaster;nRec;TagSk"),
                               QVariantList{d.IdMaster, d.nRecAl, QString(stickLetter(tsEsame))});
    return archive->Locate(QStringLiteral("IdMaster"), d.IdMaster);
}

// A hit leaves the master on the question, where campoMaster, testoMaster and the reads of
// Risposta expect it.
bool SchedaEsameModel::locateMaster(int idMaster) {
    ClientDataSet& master = m_servizi.session.CdsMaster();
    return master.Active() && master.Locate(QStringLiteral("Id"), idMaster);
}

// Reads the record the master is on, so a successful locateMaster has to come first. A field the
// master does not have gives an empty text.
QString SchedaEsameModel::campoMaster(const QString& name) const {
    const Field* field = m_servizi.session.CdsMaster().FindField(name);
    return field ? field->AsString() : QString();
}

// Falls back to Testo when the master has no field for the language; a field that exists but is
// empty is returned empty.
QString SchedaEsameModel::testoMaster() const {
    const Field* field = m_servizi.session.CdsMaster().FindField(campoTesto());
    return field ? field->AsString() : campoMaster(QStringLiteral("Testo"));
}

TDomandaMostrata SchedaEsameModel::LetturaDomandaDaDb(int posizione) {
    TDomandaMostrata shown;
    // A position of 0 or less stands for the current question.
    const int p = posizione > 0 ? posizione : IndiceDomSim;
    const TDomandaEsame& domanda = m_servizi.session.ArrDomandeEsame()[p];
    const QString identificativo =
        QStringLiteral("IdDomanda (ArrDomandeEsame[IndiceDomSim].IdMaster): ") + QString::number(domanda.IdMaster);
    const TPrefissiScheda& prefissi = m_config.prefissi;
    // Also moves the archive cursor; SchedaCapModel uses this read to place the archive before it
    // writes an outcome.
    shown.inArchivio = locateArchivio(p);
    if (!shown.inArchivio) {
        WriteLog(
            QString(), 1,
            prefissi.lettura +
                QStringLiteral(".LetturaDomandaDaDb > Errore Simulazione esame: mancato locate in CdsAllievo! - ") +
                identificativo);
        // The log line above is written in any case; the window appears with diagnostics on.
        if (diagnosticaSviluppo()) {
            ClientDataSet* archive = m_servizi.session.CdsAllievo();
            // A missing or closed archive is one way for the lookup to fail, so its field is read
            // only when it is open.
            const QString attuale =
                archive && archive->Active() ? archive->FieldByName(QStringLiteral("IdMaster")).AsString() : QString();
            messages().vTShowMessage(
                nullptr, {QStringLiteral("Archivio allievo: problemi di locazione dell'indice della domanda."),
                          righeMessaggio(
                              prefissi.letturaMessaggio +
                              QStringLiteral(".LetturaDomandaDaDb - Simulazione esame: mancato locate in "
                                             "CdsAllievo - TipoSequenza: ") +
                              enumName(studentSession().TipoSequenza) + QStringLiteral(" - ") + identificativo +
                              QStringLiteral(" - nRec (ArrDomandeEsame[IndiceDomSim].nRecAl): ") +
                              QString::number(domanda.nRecAl) +
                              QStringLiteral(" - Posizione disallineata attuale > CdsAllievo.IdMaster: ") + attuale)});
        }
        // The master is not tried after this, so a question absent from the archive shows no text
        // even if the master has it.
        return shown;
    }
    shown.inMaster = locateMaster(domanda.IdMaster);
    if (!shown.inMaster) {
        // The message below reads the archive without a null check, which holds because
        // locateArchivio has just succeeded on it.
        if (diagnosticaSviluppo())
            messages().vTShowMessage(
                nullptr,
                {QStringLiteral("Problemi di locazione dell'indice della domanda sul database Master."),
                 righeMessaggio(prefissi.lettura +
                                QStringLiteral(".LetturaDomandaDaDb - Simulazione esame: mancato locate in CdsMaster - "
                                               "TipoSequenza: ") +
                                enumName(studentSession().TipoSequenza) + QStringLiteral(" - ") + identificativo +
                                QStringLiteral(" - CdsAllievo.IdMaster: ") +
                                m_servizi.session.CdsAllievo()->FieldByName(QStringLiteral("IdMaster")).AsString() +
                                QStringLiteral(" - Posizione disallineata attuale > CdsMaster.Id: ") +
                                campoMaster(QStringLiteral("Id")))});
        return shown;
    }
    // Read first because the calls below need the figure to take its reference out of the texts.
    shown.figura = campoMaster(QStringLiteral("Figura")).trimmed();
    shown.rispostaVera = m_servizi.session.CdsMaster().FieldByName(QStringLiteral("Risposta")).AsBoolean();
    shown.testo = SenzaRiferimentoFigura(testoMaster(), shown.figura);
    // Kept as the master has it, figure reference included; testoItaliano is the same text without
    // the reference.
    shown.testoMaster = campoMaster(QStringLiteral("Testo"));
    shown.testoItaliano = SenzaRiferimentoFigura(shown.testoMaster, shown.figura);
    // A language code that falls back to Testo gets no translation, which would repeat the Italian
    // text.
    if (studentSession().InfoCustomAllievo.LinguaTxtDom != liItaliano && campoTesto() != QLatin1String("Testo"))
        shown.traduzione = SenzaRiferimentoFigura(campoMaster(campoTesto()), shown.figura);
    return shown;
}

// Brings the master back to the current question after something else has moved it, as
// CaricaRiepilogo does.
bool SchedaEsameModel::posizionaMaster() {
    return locateMaster(m_servizi.session.ArrDomandeEsame()[IndiceDomSim].IdMaster);
}

QStringList SchedaEsameModel::ListaComposizione() const {
    QStringList lines{QString(), m_config.titoloComposizione, QString()};
    const TArrDomandeEsame& sheet = m_servizi.session.ArrDomandeEsame();
    for (int q = 1; q <= NumDomXSkd_Sim; ++q)
        lines << QStringLiteral("%1) IdMaster: %2 - nRec: %3").arg(q).arg(sheet[q].IdMaster).arg(sheet[q].nRecAl);
    lines << QString();
    return lines;
}

// Pressing the key of the standing answer takes it back: after "V", V gives an empty answer and F
// gives "F". Nothing is stored here; BtVeroFalsoClick receives the result.
QString SchedaEsameModel::svoltaDopoClick(bool vero) const {
    const QString tasto = vero ? QStringLiteral("V") : QStringLiteral("F");
    return svolta(IndiceDomSim) == tasto ? QString() : tasto;
}

// Moves the master to the current question. Empty when the master lacks it, which as an answer
// means none given.
QString SchedaEsameModel::svoltaGiusta() {
    if (!locateMaster(m_servizi.session.ArrDomandeEsame()[IndiceDomSim].IdMaster))
        return QString();
    return m_servizi.session.CdsMaster().FieldByName(QStringLiteral("Risposta")).AsBoolean() ? QStringLiteral("V")
                                                                                             : QStringLiteral("F");
}

QString SchedaEsameModel::svoltaAutomatica(bool soloGiuste) {
    // Four answers in a hundred are drawn at random, and these can still be right: on a true
    // statement the wrong ones are 4% * 52%, about 2 in 100.
    if (!soloGiuste && m_servizi.random.bounded(100) < 4)
        return m_servizi.random.bounded(100) < 48 ? QStringLiteral("V") : QStringLiteral("F");
    return svoltaGiusta();
}

TEsitoRisposta SchedaEsameModel::BtVeroFalsoClick(const QString& nuovaSvolta, bool automatica) {
    const qint64 adesso = platform::clock().tickCount();
    if (m_config.guardiaClick && !automatica && m_ultimoClick >= 0 && adesso - m_ultimoClick < GuardiaClickMs)
        return TEsitoRisposta::Scartata;
    // Dropped clicks do not move the tick, so a held key gets through again 200 ms after the last
    // accepted answer. Automatic answers do move it.
    m_ultimoClick = adesso;

    // The sheet takes the answer before the archive is tried, so a mismatch or a failed write does
    // not lose it.
    m_servizi.session.ArrDomandeEsame()[IndiceDomSim].Svolta = nuovaSvolta;
    // Stopping here leaves the count, the advance and the completion flag as they were. Without
    // the flag a mismatch is logged and the answer still counts.
    if (!scriviRisposta(nuovaSvolta) && m_config.fermaSuIncongruenza)
        return TEsitoRisposta::Incongruente;
    TotaleSimSvolte = ContaSimEsame();
    // The advance changes IndiceDomSim, so it has to come after the answer has been written for
    // the current question.
    if (sheetBaseOption("PAutoAvanzaAllaRisposta") == QLatin1String("Abilitato"))
        VisualizzaDomandaEsame(PrimaNonSvolta);
    if (m_servizi.scoring.SchedaEsameFinita()) {
        // The beep marks the passage to complete: changing an answer on a finished sheet is
        // silent, while finishing it again after it was reopened beeps once more.
        if (!SchedaSimEsameCompletata)
            PlayBeep(4);
        SchedaSimEsameCompletata = true;
    } else {
        SchedaSimEsameCompletata = false;
    }
    return TEsitoRisposta::Registrata;
}

// The answer reaches the archive record at once; a record that does not match the master keeps
// the answer in the sheet only. False on a mismatch (a failure to store is reported here and is
// not one: the student goes on).
bool SchedaEsameModel::scriviRisposta(const QString& svoltaData) {
    // Besides checking, this leaves archive and master on the current question, as the read and
    // the write below require.
    if (!CorrispondenzaMasterArchivio(IndiceDomSim))
        return false;
    const bool corretta = m_servizi.session.CdsMaster().FieldByName(QStringLiteral("Risposta")).AsBoolean();
    // An empty answer fits neither case, so taking an answer back stores false, as a wrong one
    // does.
    ScriviEsitoArchivio((svoltaData == QLatin1String("V") && corretta) ||
                        (svoltaData == QLatin1String("F") && !corretta));
    return true;
}

// Tells whether the archive and master records of a position describe the same question, and
// leaves both cursors there when they do. The terzina number only adds a detail to the log line.
bool SchedaEsameModel::CorrispondenzaMasterArchivio(int posizione, int terzina) {
    const int idMaster = m_servizi.session.ArrDomandeEsame()[posizione].IdMaster;
    const bool trovata = locateArchivio(posizione) && locateMaster(idMaster);
    ClientDataSet* archivio = m_servizi.session.CdsAllievo();
    // Without an open archive there is nothing to compare, so this is a mismatch without a log
    // entry.
    if (!archivio || !archivio->Active())
        return false;
    ClientDataSet& archive = *archivio;
    ClientDataSet& master = m_servizi.session.CdsMaster();
    auto campo = [](ClientDataSet& dataSet, const QString& name) {
        // Tolerates a closed dataset or a missing field by giving an empty text, so the log line
        // can still be put together after a failed lookup.
        const Field* field = dataSet.Active() ? dataSet.FindField(name) : nullptr;
        return field ? field->AsString() : QString();
    };
    const bool corretta = master.Active() && master.FieldByName(QStringLiteral("Risposta")).AsBoolean();
    // trovata comes first, so the archive's Risposta is read only on a located record. Domanda is
    // compared as a number, so "07" and "7" agree, while Blocco must be the same text.
    const bool coincide =
        trovata && archive.FieldByName(QStringLiteral("Risposta")).AsBoolean() == corretta &&
        campo(archive, QStringLiteral("Blocco")) == campo(master, QStringLiteral("Blocco")) &&
        campo(archive, QStringLiteral("Domanda")).toInt() == campo(master, QStringLiteral("Domanda")).toInt() &&
        campo(master, QStringLiteral("Id")).toInt() == idMaster;
    if (coincide)
        return true;
    // Takes two names because the key is called Id in the master and IdMaster in the archive.
    auto pair = [&](const QString& inMaster, const QString& inArchive) {
        return QStringLiteral(" - CdsMaster.") + inMaster + QStringLiteral(": ") + campo(master, inMaster) +
               QStringLiteral(" | CdsAllievo.") + inArchive + QStringLiteral(": ") + campo(archive, inArchive);
    };
    QString details = QStringLiteral("TipoSequenza: ") + enumName(studentSession().TipoSequenza) +
                      QStringLiteral(" | ArrDomandeEsame[%1].IdMaster: %2").arg(posizione).arg(idMaster);
    if (terzina > 0)
        details += QStringLiteral(" - Terzina (dom n.): %1").arg(terzina);
    details += pair(QStringLiteral("Id"), QStringLiteral("IdMaster")) +
               pair(QStringLiteral("Blocco"), QStringLiteral("Blocco")) +
               pair(QStringLiteral("Domanda"), QStringLiteral("Domanda")) +
               pair(QStringLiteral("Risposta"), QStringLiteral("Risposta")) +
               pair(QStringLiteral("Indice"), QStringLiteral("Indice"));
    const QString testo = QStringLiteral(".BtVeroFalsoClick() > Simulazione esame: incongruenza id Master/Allievo - ");
    WriteLog(QString(), 3, m_config.prefissi.risposta + testo + details);
    // The window needs both the stopping configuration and diagnostics; otherwise the log line is
    // the only trace.
    if (m_config.fermaSuIncongruenza && diagnosticaSviluppo())
        messages().vTShowMessage(nullptr, {QStringLiteral("Problemi di corrispondenza indici master/allievo."),
                                           righeMessaggio(m_config.prefissi.rispostaMessaggio +
                                                          QStringLiteral(".BtVeroFalsoClick() - Simulazione esame: "
                                                                         "incongruenza id Master/Allievo - ") +
                                                          details)});
    return false;
}

// Edits whatever record the archive is on, so a successful lookup of the right question must come
// just before the call.
void SchedaEsameModel::ScriviEsitoArchivio(bool esatta) {
    ClientDataSet* archivio = m_servizi.session.CdsAllievo();
    if (!archivio || !archivio->Active())
        return;
    ClientDataSet& archive = *archivio;
    const QDateTime now = platform::clock().now();
    // A step runs only if those before it succeeded, so after a failure nothing more is set and
    // Post is skipped.
    bool ok = archive.Edit();
    ok = ok && archive.FieldByName(QStringLiteral("dtEsame")).SetAsDateTime(now);
    ok = ok && archive.FieldByName(QStringLiteral("rsEsame")).SetAsBoolean(esatta);
    // The same time and outcome go to the exam pair and to the errors pair of fields.
    ok = ok && archive.FieldByName(QStringLiteral("dtErrori")).SetAsDateTime(now);
    ok = ok && archive.FieldByName(QStringLiteral("rsErrori")).SetAsBoolean(esatta);
    ok = ok && archive.Post();
    if (ok)
        return;
    // Taken before Cancel, so that the text reported is that of the step that failed.
    const QString error = archive.ErrorString();
    // Drops the half-filled edit, so that it does not stay pending on the record.
    archive.Cancel();
    WriteLog(QString(), 2,
             m_config.prefissi.risposta +
                 QStringLiteral(".BtVeroFalsoClick() > Errore di archiviazione risposta data - InputRisposta: ") +
                 TrueFalse(esatta) + QStringLiteral(" - Eccezione: ") + error);
    messages().vTShowMessage(nullptr,
                             {QStringLiteral("È avvenuto un errore durante l'archiviazione della risposta."),
                              m_config.prefissi.risposta + QStringLiteral(".BtVeroFalsoClick() -  InputRisposta: ") +
                                  TrueFalse(esatta) + QStringLiteral(" - ") + error});
}

// With ricomponi the composer fills the sheet again before the check; without an archive the sheet
// is checked as it stands.
TAvvisoDoppie SchedaEsameModel::ControlloDoppie(bool ricomponi) {
    ClientDataSet* archive = m_servizi.session.CdsAllievo();
    if (ricomponi && archive)
        m_servizi.composer.FilterCdsAndLoadArrSim(*archive, false);
    return AvvisoDoppie(m_servizi.session.ArrDomandeEsame(), NumDomXSkd_Sim, studentSession().ModoQuiz);
}

int SchedaEsameModel::ContaSimEsame() const {
    int count = 0;
    for (int q = 1; q <= NumDomXSkd_Sim; ++q)
        count += risposta(q) ? 1 : 0;
    return count;
}

// Moves the master from question to question and leaves it on the last one found; posizionaMaster
// puts it back on the current one.
QList<TRigaRiepilogo> SchedaEsameModel::CaricaRiepilogo() {
    QList<TRigaRiepilogo> rows;
    for (int q = 1; q <= NumDomXSkd_Sim; ++q) {
        TRigaRiepilogo row;
        row.numero = q;
        row.svolta = svolta(q);
        row.segnalibro = segnalibro(q);
        // A question the master lacks still gets its row, with number, answer and bookmark, so row
        // i stays position i + 1. SchedaCapModel picks its statements by that index.
        if (locateMaster(m_servizi.session.ArrDomandeEsame()[q].IdMaster)) {
            row.testo = testoMaster();
            row.testoItaliano = campoMaster(QStringLiteral("Testo"));
            row.figura = campoMaster(QStringLiteral("Figura")).trimmed();
        }
        rows.append(row);
    }
    return rows;
}

// Ending is held back in one case: the option is on, at least one answer has been given and the
// sheet is not complete.
bool SchedaEsameModel::terminaAbilitato() const {
    return SchedaSimEsameCompletata || sheetBaseOption("PDisableExitSimEs") != QLatin1String("Abilitato") ||
           TotaleSimSvolte < 1;
}

void SchedaEsameModel::SetDomBookFlag(int AIndice, bool AValue) {
    if (AIndice >= 1 && AIndice <= MaxDomande)
        m_DomBookFlag[std::size_t(AIndice)] = AValue;
}

bool SchedaEsameModel::segnalibro(int domanda) const {
    return domanda >= 1 && domanda <= MaxDomande && m_DomBookFlag[std::size_t(domanda)];
}

// A second call returns the outcome kept from the first, without scoring, storing or raising the
// counter again.
TEsitoScheda SchedaEsameModel::TerminaSchedaEsame(bool PerTempo) {
    // Marked first: a time-out arriving while the end is under way finds the sheet ended.
    if (m_terminata)
        return m_esito;
    m_terminata = true;
    m_countdownAttivo = false;
    ++SkdfFromShowAut;
    // One save of the archive, in StoreSchedaEsame once the counter is raised, carries the answers
    // and the counter to the disk before the history record.
    if (m_config.punteggio == TPunteggioScheda::TerzineCap)
        m_servizi.scoring.ErroriFattiInSkEsameCap();
    else
        m_servizi.scoring.ErroriFattiInSkEsame();
    TEsitoScheda esito;
    esito.errori = m_servizi.scoring.TotaleErroriSkeda;
    esito.numScheda = StoreSchedaEsame(rwWrite, esito.errori);
    esito.esito = verdetto(esito.errori, PerTempo);
    m_esito = esito;
    return esito;
}

int SchedaEsameModel::StoreSchedaEsame(TReadWrite Mode, int TotErroriSk) {
    return m_servizi.session.StoreSchedaEsame(Mode, TotErroriSk, NumDomXSkd_Sim, m_config.prefissi.conteggio,
                                              m_config.prefissi.storico, m_config.prefissi.storicoMessaggio);
}

// A configured value of 0, as in SchedaCapModel, takes the mode's limit. With a limit of 25, sheet
// 24 goes on and 25 stops; a negative number stops as well.
bool SchedaEsameModel::proseguiAutomatica(int numScheda) const {
    const int cap = m_config.capAutomatica == TConfigScheda::CapNumDomande ? NumDomXSkd_Sim
                    : m_config.capAutomatica > 0                           ? m_config.capAutomatica
                                                 : GetNumMaxFSchede(studentSession().ModoQuiz);
    return numScheda >= 0 && numScheda < cap;
}

void SchedaEsameModel::PreparaCorrezione() {
    m_servizi.scoring.ProgressivoErrori = 0;
}

// Without an archive the composer is not asked and the answer is no.
bool SchedaEsameModel::nuovaSchedaPossibile() {
    ClientDataSet* archive = m_servizi.session.CdsAllievo();
    return archive && m_servizi.composer.NuovaSchedaPossibile(*archive);
}
