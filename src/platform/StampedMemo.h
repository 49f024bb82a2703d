#pragma once

#include "platform/FileStamp.h"

#include <QList>
#include <QString>

#include <mutex>
#include <optional>

namespace platform {

// What was learnt from reading a file, kept while the file is unchanged (same FileStamp), so that
// a later reader of the same file need not open it again. Only the latest `Kept` files are held;
// safe from any thread.
template <typename Value, int Kept> class StampedMemo {
public:
    void remember(const FileStamp& stamp, const Value& value) {
        if (stamp.size < 0)
            return;
        const std::lock_guard lock(m_guard);
        m_files.removeIf([&stamp](const Entry& file) { return file.stamp.path == stamp.path; });
        m_files.prepend({stamp, value});
        if (m_files.size() > Kept)
            m_files.removeLast();
    }

    // The value kept for the file when it is still the one that was read.
    std::optional<Value> recall(const QString& fileName) const {
        const FileStamp now = FileStamp::of(fileName);
        const std::lock_guard lock(m_guard);
        for (const Entry& file : m_files)
            if (file.stamp.matches(now))
                return file.value;
        return std::nullopt;
    }

private:
    struct Entry {
        FileStamp stamp;
        Value value;
    };
    mutable std::mutex m_guard;
    QList<Entry> m_files;
};

} // namespace platform
