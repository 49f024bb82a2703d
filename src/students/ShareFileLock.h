#pragma once

#include <QLockFile>
#include <QString>

// Keeps the other writers of a file of the school's data tree out while one station reads it and
// writes it back. The stations share the tree over a network file system, so the lock is a file
// beside the data, holding the writer's process, program and host, and held with the system's
// advisory locks while it lives. A writer waits up to waitMs for it and takes it over when:
// - its holder is a process of this host that is gone;
// - nobody renewed it for StaleMs (a station switched off mid-write);
// - its holder cannot be known (an empty or unreadable file: a writer that crashed between
//   creating the file and writing its name into it) and it is UnknownHolderMs old, provided no
//   process still holds it with an advisory lock.
// A name that is not a regular file (a link, a FIFO, a folder) is refused at once and left alone.
// Within one process a lock already held is shared: a holder may call a writer that takes it too.
class ShareFileLock {
public:
    static constexpr int StaleMs = 30000;
    static constexpr int UnknownHolderMs = 2000;
    static constexpr int WaitMs = 5000;

    // Whether a missing folder of the lock is made: never where a missing folder means a share
    // that is not there.
    enum class Folder { Existing, Made };

    // `subject` names what the lock guards in its refusals ("elenco allievi").
    ShareFileLock(const QString& lockFile, const QString& subject, int waitMs = WaitMs,
                  Folder folder = Folder::Existing);
    ~ShareFileLock();
    ShareFileLock(const ShareFileLock&) = delete;
    ShareFileLock& operator=(const ShareFileLock&) = delete;

    // True when the lock is held, until the object goes; false with errorString() otherwise.
    bool acquire();
    QString errorString() const { return m_error; }

private:
    // Removes a lock whose holder cannot be known once it is old enough and no process holds it;
    // true when it is gone.
    bool takeOverAbandoned();
    bool removeClosed();
    void removeOwnLeftover();
    QString heldMessage();

    QString m_file;
    QString m_subject;
    QLockFile m_lock;
    int m_waitMs;
    Folder m_folder;
    bool m_nested = false; // shares a lock this process already holds
    QString m_error;
};
