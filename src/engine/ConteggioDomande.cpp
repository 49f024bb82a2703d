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

// A kind of answer, with the counters it adds to. The practice kinds carry their topic arrays, and
// on a stick they count only the records assigned to them.
struct Kind {
    const char* dateField;
    const char* resultField;
    TTipoSequenza sequence;
    int* svolte;
    int* errate;
    TArrArgomenti* topics; // practice kinds only
};

using Topics = QVarLengthArray<int, 2>;

void prepareTopics(TArrArgomenti& topics, int used) {
    topics.resize(TopicSlots);
    for (int j = 0; j < used; ++j) {
        topics[j].RecordSvolti = 0;
        topics[j].RecordErrori = 0;
    }
}

// The topics each record of the view belongs to, by its key: found once per key, and once per
// record instead of once per record and kind.
std::vector<const Topics*> topicsOfRecords(const ViewColumns& records, const ViewColumns::Column& indice,
                                           const QHash<QString, Topics>& topicsOfKey) {
    static const Topics noTopic;
    std::vector<const Topics*> topics(static_cast<size_t>(records.count()), &noTopic);
    for (int row = 0; row < records.count(); ++row) {
        const auto found = topicsOfKey.constFind(indice.string(row));
        if (found != topicsOfKey.cend())
            topics[static_cast<size_t>(row)] = &*found;
    }
    return topics;
}

// Which kind's letter each record of a stick's archive is tagged with (its index in `kinds`), -1
// for none.
template <size_t N>
std::vector<qint8> tagsOfRecords(const ViewColumns& records, const ViewColumns::Column& tagSk,
                                 const std::array<Kind, N>& kinds) {
    std::vector<qint8> tags(static_cast<size_t>(records.count()), -1);
    for (int row = 0; row < records.count(); ++row) {
        const QString tag = tagSk.string(row);
        for (size_t k = 0; k < N; ++k) {
            if (tag == stickLetter(kinds[k].sequence))
                tags[static_cast<size_t>(row)] = static_cast<qint8>(k);
        }
    }
    return tags;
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

    const std::array<Kind, 5> kinds = {{
        {"dtNormali", "rsNormali", tsNormale, &c.SvolteNormali, &c.ErrateNormali, &c.ArgNormali},
        {"dtDifficili", "rsDifficili", tsDifficile, &c.SvolteDifficili, &c.ErrateDifficili, &c.ArgDifficili},
        {"dtEsame", "rsEsame", tsEsame, &c.SvolteEsame, &c.ErrateEsame, &c.ArgEsame},
        {"dtDubbie", "rsDubbie", tsDubbia, &c.SvolteDubbie, &c.ErrateDubbie, nullptr},
        {"dtErrori", "rsErrori", tsErrore, &c.SvolteErrori, &c.ErrateErrori, nullptr},
    }};
    // Read by their place in the view, a column at a time: the cursor moves once, to the end, when
    // the count is done.
    const ViewColumns records(archive);
    const int recordCount = records.count();
    const bool onStick = OperateMode == omCustomKey;
    // Only a stick's archive tells its kinds apart by the record's tag.
    const std::vector<qint8> tags =
        onStick ? tagsOfRecords(records, records.column(archive.FieldByName(QStringLiteral("TagSk"))), kinds)
                : std::vector<qint8>();
    QHash<QString, Topics> topicsOfKey;
    for (int j = 0; j < topicCount; ++j)
        topicsOfKey[studentSession().ArrArgomenti[j].Indice].append(j);
    const std::vector<const Topics*> topics =
        byTopic ? topicsOfRecords(records, records.column(archive.FieldByName(QStringLiteral("Indice"))), topicsOfKey)
                : std::vector<const Topics*>();

    // `since` on the wall-clock scale of the dates: a date-time per record would cost each a
    // time-zone lookup, and the count runs at every change of the results window.
    const qint64 since = wallClockMSecs(DaData);
    for (size_t k = 0; k < kinds.size(); ++k) {
        const Kind& kind = kinds[k];
        const ViewColumns::Column date = records.column(archive.FieldByName(QLatin1String(kind.dateField)));
        const ViewColumns::Column result = records.column(archive.FieldByName(QLatin1String(kind.resultField)));
        const bool byTag = onStick && kind.topics;
        // 0 not done since the date; 1 done; 2 done and wrong (for doubtful and error review:
        // still open), its result set and false.
        const auto answer = [&](int row) {
            if (byTag && tags[static_cast<size_t>(row)] != static_cast<qint8>(k))
                return 0;
            if (date.isNull(row) || date.wallClockMSecs(row) < since)
                return 0;
            return !result.isNull(row) && !result.boolean(row) ? 2 : 1;
        };
        int svolte = 0;
        int errate = 0;
        for (int row = 0; row < recordCount; ++row) {
            const int state = answer(row);
            svolte += state > 0;
            errate += state == 2;
        }
        // A second pass, so that the counting above keeps its cells in registers.
        for (int row = 0; byTopic && kind.topics && row < recordCount; ++row) {
            const int state = answer(row);
            for (const int j : *topics[static_cast<size_t>(row)]) {
                TArgomento& entry = (*kind.topics)[j];
                entry.RecordSvolti += state > 0;
                entry.RecordErrori += state == 2;
            }
        }
        *kind.svolte += svolte;
        *kind.errate += errate;
    }
    c.TotArchivio += recordCount;
    archive.Last();
    if (onStick) {
        std::array<int, 5> tagged{};
        for (const qint8 tag : tags) {
            if (tag >= 0)
                ++tagged[static_cast<size_t>(tag)];
        }
        c.TotNormali += tagged[0];
        c.TotDifficili += tagged[1];
        c.TotEsame += tagged[2];
        c.TotDubbie += tagged[3];
        c.TotErrori += tagged[4];
    } else {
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
