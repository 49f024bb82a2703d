#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A stored packet as a file: its bytes, and what a file check needs to know of it without
// loading it into a data set.
namespace datapacket {

// The bytes of the file, or an Italian description naming it of why there are none.
std::optional<QByteArray> readFile(const QString& fileName, QString* error);

// The description of a packet refused for `reason`.
QString invalidPacket(const QString& sourceName, const QString& reason);

// The records ClientDataSet::LoadFromFile() would give, without keeping their values; refuses
// what it refuses, with the same description in *error.
bool countRecordsInFile(const QString& fileName, int* count, QString* error);

} // namespace datapacket
