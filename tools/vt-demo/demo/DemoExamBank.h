#pragma once

#include "demo/DemoStatements.h"

#include <QSet>

class ClientDataSet;

// Banks of a chosen size for the exam-sheet composition: every chapter of a mode's master holds
// the same number of Blocchi of three statements, so that a test or a benchmark can leave exactly
// the Blocchi it wants open.
namespace demo {

// `blocksPerChapter` Blocchi of three statements in every chapter of the mode's demo master, with
// plain numbered texts; the first statement of each Blocco is the true one.
QList<DemoStatement> examBank(TModalitaQuiz mode, int blocksPerChapter);

// `openPerChapter` Blocchi of each chapter, spread evenly over it.
QSet<QString> openBlocks(const QList<DemoStatement>& statements, int openPerChapter);

// Marks every record of an archive whose Blocco is not in `open` as answered in exam mode.
void answerAllBut(ClientDataSet& archive, const QSet<QString>& open);

} // namespace demo
