#pragma once

#include <QString>
#include <QTemporaryDir>

// A real file system of a few kilobytes (tmpfs) mounted on a private temporary folder, to fill
// it and see what a writer does on a full disk. Mounting needs root: elsewhere mounted() is false
// and the test skips with skipReason().
class SmallFileSystem {
public:
    explicit SmallFileSystem(int kilobytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    QString skipReason() const { return m_skipReason; }
    QString path() const; // with trailing "/"
    // Writes zeros into a file of its own until the disk is full, then gives back `leaveBytes`
    // (whole pages of 4 KB: a lock file, a small save); the bytes it holds.
    qint64 fill(qint64 leaveBytes = 0, const QString& name = QStringLiteral("riempitivo"));

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_skipReason;
};
