// The moped and CAP-B sheets: groups of three statements of one Blocco, one group per three
// positions, no Blocco twice on a sheet.
#include "engine/SheetComposer.h"

#include "core/Globals.h"
#include "dataset/ClientDataSet.h"
#include "engine/QuizSession.h"
#include "engine/RandomDraw.h"
#include "engine/RandomSource.h"
#include "engine/StatementGroups.h"

#include <QMap>

namespace {

constexpr int GroupSize = 3;

// A Blocco with fewer statements than a group would have to repeat one of them.
QList<StatementGroup> fullGroups(QList<StatementGroup> groups) {
    groups.removeIf([](const StatementGroup& g) { return g.statements.size() < GroupSize; });
    return groups;
}

} // namespace

// Each chapter is read once, grouped by Blocco; the draws then work on those lists, so a sheet
// costs one pass over its chapters whatever the share of statements already answered.
void SheetComposer::composeGroups(ClientDataSet& dataSet, const QStringList& capitoli) {
    TArrDomandeEsame& sheet = m_session.ArrDomandeEsame();
    const int groupsOnSheet = m_numDomande / GroupSize;
    QMap<QString, int> needed;
    for (int t = 0; t < groupsOnSheet; ++t)
        ++needed[capitoli.value(GroupSize * t)];
    QMap<QString, QList<StatementGroup>> chapters;
    QList<Shortfall> shortfalls;
    for (auto it = needed.cbegin(); it != needed.cend(); ++it) {
        if (!setRange(dataSet, it.key(), nullptr, false)) {
            m_refused = true;
            reportMissing({});
            return;
        }
        const QList<StatementGroup> groups = fullGroups(ReadStatementGroups(dataSet));
        if (groups.size() < it.value())
            shortfalls.append({it.key(), int(groups.size()), it.value()});
        chapters.insert(it.key(), groups);
    }
    if (!shortfalls.isEmpty()) {
        refuse(shortfalls);
        return;
    }

    QSet<int> listed;
    if (useList())
        for (const QString& id : listaEstratte())
            listed.insert(id.toInt());
    // Per chapter, so that the count of each chapter alone guarantees a Blocco for each of its groups.
    QMap<QString, QSet<QString>> bloccoUsed;
    // Puts statement `s` of Blocco `blocco` at position q and reports how it was drawn.
    auto place = [&](int q, const QString& capitolo, const QString& blocco, const GroupStatement& s, int available,
                     bool answered) {
        sheet[q] = TDomandaEsame{s.idMaster, QString(), blocco, s.nRec, false};
        m_draw.UltimoRandom = s.idMaster;
        if (useList()) {
            m_unwritten << s.idMaster;
            m_listed.insert(s.idMaster);
            listed.insert(s.idMaster);
        }
        if (answered) {
            reportFallback(q, capitolo, available);
            ++m_giaSvolte;
        } else {
            reportStandard(q, capitolo, available);
        }
    };

    for (int t = 0; t < groupsOnSheet; ++t) {
        const int first = GroupSize * t + 1;
        const QString capitolo = capitoli.value(first - 1);
        const QList<StatementGroup>& groups = chapters[capitolo];
        // The first statement decides the group: any statement of a Blocco not on the sheet yet.
        QList<GroupStatement> candidates;
        QList<int> groupOf;
        for (int g = 0; g < groups.size(); ++g) {
            if (bloccoUsed[capitolo].contains(groups[g].blocco))
                continue;
            for (const GroupStatement& s : groups[g].statements) {
                candidates << s;
                groupOf << g;
            }
        }
        int available = 0;
        bool answered = false;
        const int picked = PickStatement(candidates, listed, m_draw.random(), available, answered);
        Q_ASSERT(picked >= 0);
        const StatementGroup& group = groups[groupOf[picked]];
        bloccoUsed[capitolo].insert(group.blocco);
        place(first, capitolo, group.blocco, candidates[picked], available, answered);

        QList<GroupStatement> rest = group.statements;
        rest.removeIf([&](const GroupStatement& s) { return s.idMaster == candidates[picked].idMaster; });
        for (int q = first + 1; q < first + GroupSize; ++q) {
            const int next = PickStatement(rest, listed, m_draw.random(), available, answered);
            place(q, capitolo, group.blocco, rest[next], available, answered);
            rest.removeAt(next);
        }
    }
}
