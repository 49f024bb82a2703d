/*
 * Turns a recorded run into a series of crash states and hands each to a check. replayCuts() first
 * picks the cuts from the records that end a step, then applies the records one by one to a single
 * CrashDisk. At each chosen cut it builds several states from that disk and writes each to the
 * same scratch folder before calling the check. A state must therefore be examined within the
 * callback, as the next one replaces it.
 */
#include "disk/CutReplay.h"

#include "disk/FileTreeIo.h"

#include <QDir>

#include <fcntl.h>
#include <set>

namespace powercut {

namespace {

// Writes, truncations, closes and time changes are no cuts of their own; what they left unsynced
// is part of the states at a later cut.
bool endsAStep(const Record& record) {
    switch (record.operation) {
    case Operation::Open:
        return (record.flags & O_CREAT) != 0;
    case Operation::Sync:
    case Operation::SyncAll:
    case Operation::Rename:
    case Operation::Link:
    case Operation::Unlink:
    case Operation::MakeFolder:
    case Operation::RemoveFolder:
    case Operation::Mark:
        return true;
    default:
        return false;
    }
}

const char* lossName(Loss loss) {
    switch (loss) {
    case Loss::Everything:
        return "everything unsynced lost";
    case Loss::Nothing:
        return "nothing lost";
    case Loss::DataOnly:
        return "names kept, unsynced data lost";
    case Loss::Some:
        return "some lost";
    }
    return "?";
}

// `count` of the candidates, spread evenly, the last always among them.
std::set<int> spread(const std::vector<int>& candidates, int count) {
    std::set<int> chosen;
    const int n = int(candidates.size());
    // Takes the candidate at i * n / count, rounded up, less one: 3 of 10 gives indexes 3, 6 and
    // 9. With more wanted than there are, the set drops the repeats.
    for (int i = 1; i <= count && n > 0; ++i)
        chosen.insert(candidates[std::size_t((qint64(i) * n + count - 1) / count - 1)]);
    return chosen;
}

} // namespace

QString CrashPoint::where() const {
    return QStringLiteral("cut %1 (after %2), %3, seed %4")
        .arg(cut)
        .arg(lastCall, QLatin1String(lossName(loss)))
        .arg(seed);
}

int crashStatesWanted() {
    const int wanted = qEnvironmentVariableIntValue("VT_POWERCUT_STATES");
    return wanted > 0 ? wanted : 120;
}

int replayCuts(const Recording& recording, const QString& scratch, int states,
               const std::function<void(const CrashPoint&)>& check, QString* error) {
    std::vector<int> candidates;
    for (std::size_t i = 0; i < recording.records.size(); ++i)
        if (endsAStep(recording.records[i]))
            candidates.push_back(int(i) + 1);
    // The end of the run is made a candidate whatever its last record is; an empty recording gives
    // the single cut 0.
    if (candidates.empty() || candidates.back() != int(recording.records.size()))
        candidates.push_back(int(recording.records.size()));
    constexpr int kFixedLosses = 3;
    // 120 states allow up to 30 cuts of 4 states. With only 10 candidates, each cut gets 12: the 3
    // fixed losses and 9 random ones. At least one cut keeps the division below valid.
    const int cuts = std::max(1, std::min(int(candidates.size()), states / (kFixedLosses + 1)));
    const std::set<int> chosen = spread(candidates, cuts);
    const int perCut = (states + cuts - 1) / cuts;

    CrashDisk disk(recording.before);
    QStringList done;
    int checked = 0;
    for (int cut = 0; cut <= int(recording.records.size()); ++cut) {
        if (cut > 0) {
            const Record& record = recording.records[std::size_t(cut - 1)];
            if (!disk.apply(record)) {
                *error = disk.error();
                return -1;
            }
            if (record.operation == Operation::Mark)
                done << QString::fromUtf8(record.data);
        }
        if (!chosen.count(cut))
            continue;
        for (int variant = 0; variant < perCut; ++variant) {
            CrashPoint point;
            point.cut = cut;
            // The cast relies on the order in Loss: its first three values are the fixed ones.
            point.loss = variant < kFixedLosses ? Loss(variant) : Loss::Some;
            point.seed = quint32(cut * 1000 + variant);
            point.done = done;
            point.ended = cut == int(recording.records.size());
            point.folder = QDir(scratch).filePath(QStringLiteral("cut")) + QLatin1Char('/');
            point.lastCall = cut > 0 ? describe(recording.records[std::size_t(cut - 1)]) : QStringLiteral("nothing");
            if (!writeTree(disk.crashState(point.loss, point.seed), point.folder, error))
                return -1;
            check(point);
            ++checked;
        }
    }
    return checked;
}

} // namespace powercut
