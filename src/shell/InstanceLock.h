#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// Lets one copy of the program run per user session. The lock is a file in the session's runtime
// folder; a copy that crashed leaves a lock whose process is gone, and the next start takes it
// over.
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
    std::unique_ptr<QLockFile> m_lock;
};
