#pragma once

#include <QString>

// Lets one copy of the program run per user session. The lock is the system's own lock on a file
// in the session's runtime folder, held while the file stays open: the system lets it go when
// the copy ends in any way, crashes included, so a lock is never stale and nothing has to be
// written to disk before the first window shows.
class InstanceLock {
public:
    explicit InstanceLock(QString fileName = defaultFileName());
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this copy now holds the lock.
    bool tryLock();
    void unlock();

    static QString defaultFileName();

private:
    QString m_fileName;
    int m_descriptor = -1;
};
