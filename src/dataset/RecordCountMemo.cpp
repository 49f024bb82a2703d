#include "dataset/RecordCountMemo.h"

#include <QList>

#include <mutex>

namespace datapacket {

namespace {

// A login loads a master and an archive; the options window's checks a few more.
constexpr int kKeptFiles = 8;

struct Kept {
    platform::FileStamp stamp;
    int count = 0;
};

std::mutex& guard() {
    static std::mutex mutex;
    return mutex;
}

QList<Kept>& kept() {
    static QList<Kept> files;
    return files;
}

} // namespace

void rememberRecordCount(const platform::FileStamp& stamp, int count) {
    if (stamp.size < 0)
        return;
    const std::lock_guard lock(guard());
    QList<Kept>& files = kept();
    files.removeIf([&stamp](const Kept& file) { return file.stamp.path == stamp.path; });
    files.prepend({stamp, count});
    if (files.size() > kKeptFiles)
        files.removeLast();
}

std::optional<int> rememberedRecordCount(const QString& fileName) {
    const platform::FileStamp now = platform::FileStamp::of(fileName);
    const std::lock_guard lock(guard());
    for (const Kept& file : kept())
        if (file.stamp.matches(now))
            return file.count;
    return std::nullopt;
}

} // namespace datapacket
