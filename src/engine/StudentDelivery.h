#pragma once

#include "engine/ArchiveMerge.h"
#include "engine/PendingWork.h"

#include <QString>

class ClientDataSet;

// How bringing pending work to a student's files went.
struct Delivery {
    bool delivered = false;
    bool unreachable = false; // the files lie on a share whose server cannot be reached
    QString error;            // why not, in Italian
    MergeReport report;
};

// Brings pending work to the student's question archive and history as they are now: under the
// student's lock (StudentFilesLock), both read, the work applied (applyPendingWork) and what
// changed written back whole, the archive first. Nothing is written when nothing changes.
// `sessionArchive`, the session's own copy, stands in for an archive file that is missing or
// cannot be read as an archive; without it such a file keeps the work waiting.
Delivery deliverPendingWork(const PendingWork& work, ClientDataSet* sessionArchive = nullptr);
