#pragma once

#include "dataset/RecordStore.h"
#include "platform/FileStamp.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A stored packet as a file: its bytes, and what a file check needs to know of it without
// loading it into a data set.
namespace datapacket {

// The bytes of the file, or an Italian description naming it of why there are none.
std::optional<QByteArray> readFile(const QString& fileName, QString* error);

// A stored table as read and checked, with the stamp its file had before the reading: a file
// changed meanwhile never matches what was read.
struct ReadTable {
    platform::FileStamp stamp;
    RecordStore records;
};

// The table in `fileName`, or nothing and an Italian description naming the file in *error.
std::optional<ReadTable> readTable(const QString& fileName, QString* error);

// The description of a packet refused for `reason`.
QString invalidPacket(const QString& sourceName, const QString& reason);

// The records ClientDataSet::LoadFromFile() would give, without keeping their values; refuses
// what it refuses, with the same description in *error.
bool countRecordsInFile(const QString& fileName, int* count, QString* error);

// The first `maxRows` records of a stored table, reading only the bytes they take: a few records
// of a large file, as ClientDataSet::LoadFromFile() would put them first (all of them in a
// shorter file). The rest of the file is neither read nor checked. *stamp, when asked, is the stamp
// of the file read (of nothing when it could not be opened).
enum class FileHead {
    Read,           // *out holds them
    NeedsWholeLoad, // only a whole load tells them: the XML form, or a change log still to merge
    Refused,        // *error, naming the file, says why, as a whole load would
};
FileHead readFileHead(const QString& fileName, int maxRows, RecordStore* out, QString* error,
                      platform::FileStamp* stamp = nullptr);

} // namespace datapacket
