#pragma once

#include "engine/PendingWork.h"

class ClientDataSet;

// What bringing pending work into a student's files did.
struct MergeReport {
    int cellsWritten = 0;
    int newerAnswersKept = 0; // answers another station gave later than ours, kept in place of ours
    int recordsElsewhere = 0; // records that hold another statement now (a rebuilt archive), or none
    int sheetsAdded = 0;
    int sheetsAlreadyThere = 0; // delivered before: never stored twice
    int lastSheetNumber = 0;    // the number the last sheet added got

    bool archiveChanged() const { return cellsWritten > 0; } // the counter included
};

// Brings pending work into a student's question archive and exam-sheet history as they are now on
// the share (loaded from the files, unfiltered; the history may be null when there are no sheets).
// - A record takes the work's cells only while it still holds the same statement.
// - An answer (a date and its result, per kind of sequence) replaces the archive's only when it
//   is not older: two stations answering the same statement keep the later answer.
// - The exam-sheet counter only grows: the higher of the two counts stays.
// - Every other cell takes the work's value.
// - A sheet already in the history is not added again. A new one keeps its number while that
//   follows every number of the history, else it is numbered after them and after the counter
//   (another station's sheet took its number meanwhile); the counter follows it.
// Applying the same work twice changes nothing the second time.
MergeReport applyPendingWork(const PendingWork& work, ClientDataSet& archive, ClientDataSet* history);
