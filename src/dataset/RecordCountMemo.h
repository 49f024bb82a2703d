#pragma once

#include "platform/FileStamp.h"

#include <QString>

#include <optional>

// The record counts of the files data sets were last loaded from, kept while each file is
// unchanged: the file check that follows a loading need not read the file a second time. Only
// the latest few files are kept; safe from any thread.
namespace datapacket {

void rememberRecordCount(const platform::FileStamp& stamp, int count);
// The count a loading gave, when the file is still the one it read.
std::optional<int> rememberedRecordCount(const QString& fileName);

} // namespace datapacket
