#include "dataset/RecordCountMemo.h"

#include "platform/StampedMemo.h"

namespace datapacket {

namespace {

// A login loads a master and an archive; the options window's checks a few more.
platform::StampedMemo<int, 8>& counts() {
    static platform::StampedMemo<int, 8> memo;
    return memo;
}

} // namespace

void rememberRecordCount(const platform::FileStamp& stamp, int count) {
    counts().remember(stamp, count);
}

std::optional<int> rememberedRecordCount(const QString& fileName) {
    return counts().recall(fileName);
}

} // namespace datapacket
