#pragma once

#include "engine/ArchiveMerge.h"
#include "engine/PendingWork.h"
#include "platform/FileStamp.h"

#include <QString>

#include <memory>

#include "dataset/ClientDataSet.h"

// How bringing pending work to a student's files went.
struct Delivery {
    bool delivered = false;
    bool unreachable = false; // the files lie on a share whose server cannot be reached
    QString error;            // why not, in Italian
    MergeReport report;
};

// What a station knows of a student's files as it last read or wrote them: their records, with
// the stamp the file had then. A file whose stamp still matches is not read again: on a share,
// reading a student's archive costs more than writing it.
struct KnownFiles {
    struct Known {
        platform::FileStamp stamp;
        std::unique_ptr<ClientDataSet> records;
    };
    Known archive;
    Known history;
};

// Brings pending work to the student's question archive and history as they are now: under the
// student's lock (StudentFilesLock), both read (or taken from `known` while unchanged), the work
// applied (applyPendingWork) and what changed written back whole, the archive first. Nothing is
// written when nothing changes. `sessionArchive`, the session's own copy, stands in for an archive
// file that is missing or cannot be read as an archive; without it such a file keeps the work
// waiting.
Delivery deliverPendingWork(const PendingWork& work, ClientDataSet* sessionArchive = nullptr,
                            KnownFiles* known = nullptr);
