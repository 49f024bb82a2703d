#pragma once

#include "dataset/RecordStore.h"

#include <QByteArray>
#include <QString>

// The two stored forms of a table. Readers check every count, length and offset against the
// bytes that remain before they allocate or read, and describe what they refused in Italian
// (the caller adds the file name). Writers write current rows only.
namespace datapacket {

// A file larger than this is refused before it is read.
constexpr qint64 kMaxFileSize = 256LL * 1024 * 1024;

// Refuses a packet whose rows would take far more memory than the packet's own bytes: a few
// bytes of nulls must not turn into gigabytes of empty cells.
bool withinMemoryBudget(qsizetype bytesUsed, qsizetype packetSize);

bool looksLikeBinary(const QByteArray& bytes);
bool isXmlName(const QString& fileName); // ends ".xml", any case

// Recognises the form by content.
bool read(const QByteArray& bytes, RecordStore* out, QString* error);

bool readBinary(const QByteArray& bytes, RecordStore* out, QString* error);

// Counts the rows of a binary packet with every check readBinary() makes, without keeping a
// value. A packet still holding a change log needs its rows read to know which ones remain.
enum class BinaryCount { Counted, NeedsRows, Refused };
BinaryCount countBinary(const QByteArray& bytes, int* count, QString* error);

// The first `maxRows` records of a binary packet of `fileSize` bytes, from its first bytes: what a
// reader needs of a large file's head without the rest. Read: *out holds them as read() would put
// them first (all of them in a shorter packet), the rest of the packet unchecked. NeedsMoreBytes:
// `bytes` ends before them. NeedsWholeFile: only the whole packet tells them (a change log to
// merge). Refused: *error says why, as read() would.
enum class HeadRead { Read, NeedsMoreBytes, NeedsWholeFile, Refused };
HeadRead readBinaryHead(const QByteArray& bytes, qint64 fileSize, int maxRows, RecordStore* out, QString* error);

// The number of records read() would give, refusing exactly what read() refuses.
bool countRecords(const QByteArray& bytes, int* count, QString* error);
QByteArray writeBinary(const RecordStore& store);

bool readXml(const QByteArray& bytes, RecordStore* out, QString* error);
QByteArray writeXml(const RecordStore& store);

// Checks a definition list the way CreateDataSet() and the readers need it; an Italian
// description of the first fault, or an empty text.
QString checkDefinitions(const QList<FieldDef>& defs);

} // namespace datapacket
