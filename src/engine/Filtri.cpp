/*
 * Decides which records of the student archive a sequence may use, and in which order.
 * PredisponiFiltri switches the archive's filter off, asks for topics when the order is by topic,
 * makes the needed index current and switches the filter on again. OnFilterRecordAllievo is the
 * test itself: kind first, then letter, then topic. It takes its settings from the global student
 * session and OperateMode, so they must be in place before the filter goes on. studentFilterInputs
 * and studentFilterPassesEveryRecord describe the same test to callers and have to change together
 * with it.
 */
#include "engine/Filtri.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "engine/LayoutFields.h"
#include "engine/QuizSession.h"
#include "settings/Opzioni.h"
#include "toolbox/TrkTools.h"

#include <QCoreApplication>

#include <utility>

namespace {

constexpr int MaxTopicNumber = 31; // topic sets are 32-bit words whose element n is topic n - 1

// The archive fields the filter reads, found once per layout: a stick's build filters thousands of
// records per kind.
enum FilterField { dtNormali, dtDifficili, dtDubbie, rsDubbie, dtErrori, rsErrori, TagSk, Indice };
// The names stand in the order of FilterField, whose values pick them in of(). A new field must
// take the same place in both lists.
thread_local LayoutFields t_fields({QStringLiteral("dtNormali"), QStringLiteral("dtDifficili"),
                                    QStringLiteral("dtDubbie"), QStringLiteral("rsDubbie"), QStringLiteral("dtErrori"),
                                    QStringLiteral("rsErrori"), QStringLiteral("TagSk"), QStringLiteral("Indice")});

bool hasDate(ClientDataSet& record, LayoutFields& fields, FilterField name) {
    const Field& value = fields.of(record, name);
    // A date-time cell holds a date whenever it is not null; its QDateTime would cost a time-zone
    // lookup for every record a filter passes over.
    if (value.Kind() == FieldKind::DateTime)
        return !value.IsNull();
    // Not being null proves nothing for a cell of another kind, so its value has to be checked as
    // a date.
    return TrkToolsText::DateTimeValido(value.Value());
}

bool isFalse(ClientDataSet& record, LayoutFields& fields, FilterField name) {
    return TrkToolsText::BooleanFalso(fields.of(record, name).Value());
}

// Whether the kind's own test reads the record (the other kinds keep what the filter was given).
bool kindTestsRecords(TTipoSequenza kind) {
    return kind == tsNormale || kind == tsDifficile || kind == tsDubbia || kind == tsErrore;
}

// The four cases must stay the same as in kindTestsRecords. Normal and difficult sequences keep
// the questions without a date of that kind. Doubtful and error sequences keep those with a date
// whose result is still false, so a record with dtErrori set leaves the error sequence once
// rsErrori is true.
bool passesKindTest(ClientDataSet& record, LayoutFields& fields, TTipoSequenza kind, bool accept) {
    switch (kind) {
    case tsNormale:
        return !hasDate(record, fields, dtNormali);
    case tsDifficile:
        return !hasDate(record, fields, dtDifficili);
    case tsDubbia:
        return hasDate(record, fields, dtDubbie) && isFalse(record, fields, rsDubbie);
    case tsErrore:
        return hasDate(record, fields, dtErrori) && isFalse(record, fields, rsErrori);
    default:
        return accept;
    }
}

bool inSelectedTopic(ClientDataSet& record, LayoutFields& fields, const StudentSession& session) {
    const QString indice = fields.of(record, Indice).AsString();
    // Set elements count from 1 and ArrArgomenti from 0, so element 3 stands for ArrArgomenti[2].
    // The bound keeps n inside both the array and the 32-bit set.
    const int topics = qMin(MaxTopicNumber, int(session.ArrArgomenti.size()));
    for (int n = 1; n <= topics; ++n)
        if (session.ArgomentiSelezionati.contains(n) && session.ArrArgomenti[n - 1].Indice == indice)
            return true;
    return false;
}

bool isByTopic(TTipoOrdineSq order) {
    return order == toArgomentoMista || order == toArgSequenziale;
}

bool selectsByLetter(TTipoSequenza kind) {
    return OperateMode == omCustomKey && stickSelectsByLetter(kind);
}

// An exam sequence ignores the chosen topics even when the order is one by topic.
bool selectsByTopic(const StudentSession& session) {
    return isByTopic(session.TipoOrdineSq) && session.TipoSequenza != tsEsame;
}

bool innerMenuEnabled() {
    return Opzioni.Param_EDisplay.GetParameter(QStringLiteral("PEnableMenuInterno")) == QLatin1String("Abilitata");
}

void call(const std::function<void()>& hook) {
    if (hook)
        hook();
}

// Each kind's date and result fields, made once: a draw asks for them every time; none for a
// kind without them.
const std::pair<QString, QString>& sequenceFields(TTipoSequenza kind) {
    static const std::pair<QString, QString> none;
    static const std::pair<TTipoSequenza, std::pair<QString, QString>> known[] = {
        {tsNormale, {QStringLiteral("dtNormali"), QStringLiteral("rsNormali")}},
        {tsEsame, {QStringLiteral("dtEsame"), QStringLiteral("rsEsame")}},
        {tsDifficile, {QStringLiteral("dtDifficili"), QStringLiteral("rsDifficili")}},
        {tsDubbia, {QStringLiteral("dtDubbie"), QStringLiteral("rsDubbie")}},
        {tsErrore, {QStringLiteral("dtErrori"), QStringLiteral("rsErrori")}},
    };
    for (const auto& [k, fields] : known)
        if (k == kind)
            return fields;
    // The result is a reference, so the empty pair is static and outlives the call.
    return none;
}

} // namespace

QString CampoDataSequenza(TTipoSequenza TipoSeq) {
    return sequenceFields(TipoSeq).first;
}

QString CampoRisultatoSequenza(TTipoSequenza TipoSeq) {
    return sequenceFields(TipoSeq).second;
}

void OnFilterRecordAllievo(ClientDataSet& DataSet, bool& Accept) {
    const StudentSession& session = studentSession();
    const TTipoSequenza kind = session.TipoSequenza;
    LayoutFields& fields = t_fields;
    // The kind test replaces Accept, so it must come first. The two tests after it run on accepted
    // records and can only refuse them.
    if (kindTestsRecords(kind))
        Accept = passesKindTest(DataSet, fields, kind, Accept);
    if (Accept && selectsByLetter(kind))
        Accept = fields.of(DataSet, TagSk).AsString() == stickLetter(kind);
    if (Accept && selectsByTopic(session))
        Accept = inSelectedTopic(DataSet, fields, session);
}

bool studentFilterPassesEveryRecord() {
    const TTipoSequenza kind = studentSession().TipoSequenza;
    return !kindTestsRecords(kind) && !selectsByLetter(kind) && !selectsByTopic(studentSession());
}

QByteArray studentFilterInputs() {
    const StudentSession& session = studentSession();
    QByteArray inputs = QByteArray::number(int(session.TipoSequenza)) + ' ' + QByteArray::number(int(OperateMode)) +
                        ' ' + QByteArray::number(int(session.TipoOrdineSq)) + ' ' +
                        QByteArray::number(session.ArgomentiSelezionati.bits());
    const int topics = qMin(MaxTopicNumber, int(session.ArrArgomenti.size()));
    for (int n = 0; n < topics; ++n) {
        const QByteArray indice = session.ArrArgomenti[n].Indice.toUtf8();
        // The byte length in front keeps different topic lists apart: topics A and B give " 1:A
        // 1:B", while one topic named "A 1:B" gives " 5:A 1:B".
        inputs += ' ' + QByteArray::number(indice.size()) + ':' + indice;
    }
    return inputs;
}

bool OrdinaPer(ClientDataSet& ADataSet, const QString& NameIndex, const QString& FieldIndex,
               ClientDataSet::IndexOptions Options) {
    bool defined = false;
    for (const ClientDataSet::IndexDef& def : ADataSet.IndexDefs())
        defined = defined || def.name == NameIndex;
    // An index already defined under this name is used as it is. FieldIndex and Options count only
    // when it is created.
    if (!defined && !ADataSet.AddIndex(NameIndex, FieldIndex, Options))
        return false;
    if (!ADataSet.SetIndexName(NameIndex))
        return false;
    ADataSet.First();
    return true;
}

bool PredisponiFiltri(QuizSession& session, const TFiltriHooks& hooks) {
    ClientDataSet* archive = session.CdsAllievo();
    if (!archive || !archive->Active())
        return false;
    // The filter stays off while topics and index change. The early returns below leave it off,
    // with the whole archive in view.
    archive->SetFiltered(false);

    bool ordered = true;
    if (studentSession().TipoSequenza == tsEsame || !isByTopic(studentSession().TipoOrdineSq)) {
        call(hooks.abilitaStatistiche);
    } else {
        call(hooks.pulisciDomanda);
        studentSession().ArgomentiSelezionati = hooks.sceltaArgomenti ? hooks.sceltaArgomenti() : TTopicSet();
        // Without topics the filter would refuse every record, so the sequence is given up and the
        // student goes back to the menu in use.
        if (studentSession().ArgomentiSelezionati.isEmpty()) {
            call(innerMenuEnabled() ? hooks.clearInterfaccia : hooks.gotoMenuGenerale);
            return false;
        }
        if (studentSession().TipoOrdineSq == toArgSequenziale)
            ordered = OrdinaPer(*archive, QLatin1String(NomeIndiceNRec), QStringLiteral("IdMaster"),
                                ClientDataSet::IndexOption::Primary);
    }
    // This comes after the topic index and wins over it: a difficult sequence with
    // toArgSequenziale ends up on Difficolta, not on IdMaster.
    if (ordered && studentSession().TipoSequenza == tsDifficile)
        ordered = OrdinaPer(*archive, QLatin1String(NomeIndiceDifficolta), QStringLiteral("Difficolta"),
                            ClientDataSet::IndexOption::Descending);
    if (!ordered) {
        const QString error = archive->ErrorString();
        WriteLog(QString(), 2,
                 QStringLiteral("TFormSimVr.PredisponiFiltri > Impossibile filtrare il database allievo. - "
                                "TTipoSequenza: ") +
                     enumName(studentSession().TipoSequenza) + QStringLiteral(" - Eccezione: ") + error);
        messages().vTShowMessage(nullptr,
                                 {QStringLiteral("Impossibile filtrare l'archivio dell'allievo."),
                                  QStringLiteral("TFormSimVr.PredisponiFiltri - TTipoSequenza: ") +
                                      enumName(studentSession().TipoSequenza) + QStringLiteral(" - ") + error});
        return false;
    }

    QCoreApplication::processEvents();
    archive->SetFiltered(studentSession().TipoSequenza != tsNulla);
    // The exam dispatcher runs last, when the archive is already ordered and filtered.
    if (studentSession().TipoSequenza == tsEsame)
        call(hooks.avviaSimulazioneEsame);
    return true;
}
