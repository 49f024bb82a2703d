#include "engine/ConteggioDomande.h"

#include "core/Globals.h"
#include "core/StudentSession.h"
#include "dataset/ClientDataSet.h"
#include "dataset/ViewColumns.h"

#include <QHash>
#include <QVarLengthArray>

#include <array>

namespace {

// Topic arrays have room for the 31 topics a selection set can name.
constexpr int TopicSlots = 31;

struct Kind {
    const char* dateField;
    const char* resultField;
    QLatin1String stickTag;
};

// A kind's two fields, resolved once per count rather than once per record.
struct KindFields {
    ViewColumns::Column date;
    ViewColumns::Column result;
    QLatin1String stickTag;
};

KindFields fieldsOf(ClientDataSet& archive, const ViewColumns& records, const Kind& kind) {
    return {records.column(archive.FieldByName(QLatin1String(kind.dateField))),
            records.column(archive.FieldByName(QLatin1String(kind.resultField))), kind.stickTag};
}

// A kind's state for one record.
struct Answer {
    bool done = false;
    bool wrong = false;
};

// `since` on the wall-clock scale of the dates: a date-time per record would cost each a time-zone
// lookup, and the count runs at every change of the results window.
Answer answerOf(const KindFields& kind, int row, qint64 since) {
    Answer answer;
    answer.done = !kind.date.isNull(row) && kind.date.wallClockMSecs(row) >= since;
    answer.wrong = answer.done && !kind.result.isNull(row) && !kind.result.boolean(row);
    return answer;
}

void prepareTopics(TArrArgomenti& topics, int used) {
    topics.resize(TopicSlots);
    for (int j = 0; j < used; ++j) {
        topics[j].RecordSvolti = 0;
        topics[j].RecordErrori = 0;
    }
}

bool count(ClientDataSet* DataSet, TConteggioDomande& c, const QDateTime& DaData, bool byTopic) {
    if (!DataSet || !DataSet->Active())
        return false;
    ClientDataSet& archive = *DataSet;
    const int topicCount = byTopic ? qMin(int(studentSession().ArrArgomenti.size()), TopicSlots) : 0;
    if (byTopic) {
        prepareTopics(c.ArgNormali, topicCount);
        prepareTopics(c.ArgDifficili, topicCount);
        prepareTopics(c.ArgEsame, topicCount);
    }

    // Read by their place in the view: the cursor moves once, to the end, when the count is done.
    const ViewColumns records(archive);
    // The practice kinds, in the order their counters are kept, with their topic arrays.
    const std::array<KindFields, 3> practice = {
        fieldsOf(archive, records, {"dtNormali", "rsNormali", stickLetter(tsNormale)}),
        fieldsOf(archive, records, {"dtDifficili", "rsDifficili", stickLetter(tsDifficile)}),
        fieldsOf(archive, records, {"dtEsame", "rsEsame", stickLetter(tsEsame)})};
    const std::array<TArrArgomenti*, 3> topicArrays = {&c.ArgNormali, &c.ArgDifficili, &c.ArgEsame};
    const std::array<int*, 3> svolte = {&c.SvolteNormali, &c.SvolteDifficili, &c.SvolteEsame};
    const std::array<int*, 3> errate = {&c.ErrateNormali, &c.ErrateDifficili, &c.ErrateEsame};
    const KindFields dubbie = fieldsOf(archive, records, {"dtDubbie", "rsDubbie", stickLetter(tsDubbia)});
    const KindFields errori = fieldsOf(archive, records, {"dtErrori", "rsErrori", stickLetter(tsErrore)});
    // The topics a record's key belongs to, found once per key instead of per record and kind.
    QHash<QString, QVarLengthArray<int, 2>> topicsOfKey;
    for (int j = 0; j < topicCount; ++j)
        topicsOfKey[studentSession().ArrArgomenti[j].Indice].append(j);
    const QVarLengthArray<int, 2> noTopic;

    const bool onStick = OperateMode == omCustomKey;
    const qint64 since = wallClockMSecs(DaData);
    const ViewColumns::Column indice = records.column(archive.FieldByName(QStringLiteral("Indice")));
    const ViewColumns::Column tagSk = records.column(archive.FieldByName(QStringLiteral("TagSk")));
    const int recordCount = records.count();
    for (int row = 0; row < recordCount; ++row) {
        const QVarLengthArray<int, 2>* recordTopics = &noTopic;
        if (byTopic) {
            const auto found = topicsOfKey.constFind(indice.string(row));
            if (found != topicsOfKey.cend())
                recordTopics = &*found;
        }
        // Only a stick's archive tells its kinds apart by the record's tag.
        const QString tag = onStick ? tagSk.string(row) : QString();
        for (std::size_t k = 0; k < practice.size(); ++k) {
            if (onStick && tag != practice[k].stickTag)
                continue;
            const Answer answer = answerOf(practice[k], row, since);
            for (const int j : *recordTopics) {
                TArgomento& entry = (*topicArrays[k])[j];
                entry.RecordSvolti += answer.done;
                entry.RecordErrori += answer.wrong;
            }
            *svolte[k] += answer.done;
            *errate[k] += answer.wrong;
        }
        const Answer doubtful = answerOf(dubbie, row, since);
        c.SvolteDubbie += doubtful.done;
        c.ErrateDubbie += doubtful.wrong;
        const Answer review = answerOf(errori, row, since);
        c.SvolteErrori += review.done;
        c.ErrateErrori += review.wrong;
        ++c.TotArchivio;
        if (onStick) {
            c.TotNormali += tag == stickLetter(tsNormale);
            c.TotEsame += tag == stickLetter(tsEsame);
            c.TotDifficili += tag == stickLetter(tsDifficile);
            c.TotDubbie += tag == stickLetter(tsDubbia);
            c.TotErrori += tag == stickLetter(tsErrore);
        }
    }
    archive.Last();
    if (!onStick) {
        c.TotNormali = c.TotArchivio;
        c.TotEsame = c.TotArchivio;
        c.TotDifficili = c.TotArchivio;
        c.TotDubbie = c.SvolteDubbie;
        c.TotErrori = c.SvolteErrori;
    }

    c.NumSchede = QStringLiteral("non disponibile");
    if (archive.FindField(QStringLiteral("Data")) && archive.Locate(QStringLiteral("nRec"), 1)) {
        bool isNumber = false;
        const int counter = archive.FieldByName(QStringLiteral("Data")).AsString().trimmed().toInt(&isNumber);
        c.NumSchede = QString::number(isNumber ? counter : 0);
    }
    return true;
}

} // namespace

bool ConteggioDomande(ClientDataSet* DataSet, TConteggioDomande& conteggio, const QDateTime& DaData) {
    return count(DataSet, conteggio, DaData, true);
}

bool ConteggioTotali(ClientDataSet* DataSet, TConteggioDomande& conteggio, const QDateTime& DaData) {
    return count(DataSet, conteggio, DaData, false);
}
