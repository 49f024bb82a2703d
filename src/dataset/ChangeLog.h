#pragma once

#include "dataset/RecordStore.h"

#include <map>
#include <vector>

// What a packet says about its rows besides their values: the state of each row and, for rows
// that only carry their changes, the fields to take from the row's original version.
struct PacketRows {
    enum Status : quint8 { Original = 1, Deleted = 2, Inserted = 4, Modified = 8, Unused = 0x20 };

    std::vector<quint8> status;               // per row, in file order (= record id)
    std::map<int, std::vector<int>> inherits; // row -> fields unchanged from its original
    std::vector<qint32> changeLog;            // triples: row, original row (1-based, 0 none), status

    bool hasChanges() const;
};

// Turns the rows of a packet that still holds a change log into plain current rows: each
// changed row is completed from its original, then originals, deleted rows and unused holes go.
void mergeChangeLog(RecordStore* rows, const PacketRows& info);

// The last step of every packet reader: merges the change log when there is one and puts the
// auto-increment counter past every value present, whatever the packet declared.
void finishPacketRows(RecordStore* rows, const PacketRows& info, qint64 declaredNextAutoInc);
