#include "toolbox/XmlCheck.h"

#include <QDomDocument>
#include <QList>

#include <mutex>

namespace xmlcheck {

namespace {

// A login's topic list and whatever the options window checks after it.
constexpr int kKeptFiles = 4;

struct Kept {
    platform::FileStamp stamp;
    bool verdict = false;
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

bool passes(const QByteArray& contents) {
    QDomDocument document;
    // The XML declaration counts as a node of its own, as do comments before the root.
    return document.setContent(contents) && document.childNodes().count() > 1;
}

void remember(const platform::FileStamp& stamp, bool verdict) {
    if (stamp.size < 0)
        return;
    const std::lock_guard lock(guard());
    QList<Kept>& files = kept();
    files.removeIf([&stamp](const Kept& file) { return file.stamp.path == stamp.path; });
    files.prepend({stamp, verdict});
    if (files.size() > kKeptFiles)
        files.removeLast();
}

std::optional<bool> remembered(const QString& fileName) {
    const platform::FileStamp now = platform::FileStamp::of(fileName);
    const std::lock_guard lock(guard());
    for (const Kept& file : kept())
        if (file.stamp.matches(now))
            return file.verdict;
    return std::nullopt;
}

} // namespace xmlcheck
