/*
 * Sorts the statements of one chapter by Blocco and draws from such lists. ReadStatementGroups
 * passes once over the view and the resulting lists no longer need the data set; PickStatement
 * works on any list of statements and changes nothing in it, so a caller removes what it has used.
 */
#include "engine/StatementGroups.h"

#include "dataset/ClientDataSet.h"
#include "engine/RandomSource.h"

#include <QHash>

QList<StatementGroup> ReadStatementGroups(ClientDataSet& view) {
    QList<StatementGroup> groups;
    // Holds indexes into `groups`, not pointers, which would go stale when the list grows.
    QHash<QString, qsizetype> groupOf;
    QSet<int> seen;
    Field& idField = view.FieldByName(QStringLiteral("IdMaster"));
    Field& nRecField = view.FieldByName(QStringLiteral("nRec"));
    Field& bloccoField = view.FieldByName(QStringLiteral("Blocco"));
    Field& examField = view.FieldByName(QStringLiteral("dtEsame"));
    for (view.First(); !view.Eof(); view.Next()) {
        const int idMaster = idField.AsInteger();
        // A record without an IdMaster is no statement, and of two records with the same one the
        // first counts, with its nRec.
        if (idMaster == 0 || seen.contains(idMaster))
            continue;
        seen.insert(idMaster);
        const QString blocco = bloccoField.AsString();
        auto found = groupOf.constFind(blocco);
        if (found == groupOf.constEnd()) {
            found = groupOf.insert(blocco, groups.size());
            groups.append(StatementGroup{blocco, {}});
        }
        groups[*found].statements.append(
            GroupStatement{idMaster, nRecField.AsInteger(), !examField.IsNull()});
    }
    return groups;
}

// Example: of 11, 12 and 13 only 11 is answered, and `avoid` holds 12. `drawable` is {1, 2},
// `unlisted` is {2}: index 2 is returned and `available` is 2.
int PickStatement(const QList<GroupStatement>& candidates, const QSet<int>& avoid, RandomSource& random, int& available,
                  bool& answered) {
    bool anyOpen = false;
    for (const GroupStatement& s : candidates)
        anyOpen = anyOpen || !s.answered;
    QList<int> drawable;
    QList<int> unlisted;
    for (int i = 0; i < candidates.size(); ++i) {
        if (anyOpen && candidates[i].answered)
            continue;
        drawable << i;
        if (!avoid.contains(candidates[i].idMaster))
            unlisted << i;
    }
    available = int(drawable.size());
    const QList<int>& from = unlisted.isEmpty() ? drawable : unlisted;
    // Without candidates `available` is 0, `answered` keeps its old value and no random number is
    // used.
    if (from.isEmpty())
        return -1;
    const int picked = from[random.bounded(int(from.size()))];
    answered = candidates[picked].answered;
    return picked;
}
