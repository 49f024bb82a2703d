#pragma once

#include <QList>
#include <QSet>
#include <QString>

class ClientDataSet;
class RandomSource;

// One statement of a student archive as a three-statement group sees it.
struct GroupStatement {
    int idMaster = 0;
    int nRec = 0;
    bool answered = false; // answered in exam mode
};

// The statements of one Blocco, each IdMaster once, in archive order.
struct StatementGroup {
    QString blocco;
    QList<GroupStatement> statements;
};

// Reads every record of the current view (one chapter of an archive) into its Blocco's group, the
// groups in the order their first statement appears. Leaves the cursor after the last record.
QList<StatementGroup> ReadStatementGroups(ClientDataSet& view);

// Picks one of `candidates` at random the way an exam position is drawn: among the statements not
// yet answered in exam mode when there is any, otherwise among all (the widening of a chapter
// answered through); inside that set, one not in `avoid` (the questions already put on sheets)
// when there is any. -1 for no candidate. `available` receives the size of the set drawn from
// before `avoid` narrows it, `answered` whether the statement picked had been answered.
int PickStatement(const QList<GroupStatement>& candidates, const QSet<int>& avoid, RandomSource& random, int& available,
                  bool& answered);
