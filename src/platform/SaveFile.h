#pragma once

#include "platform/Durability.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace platform {

// The temporary of a save: a file that keeps the system's error code of a write that failed.
// QFile gives only a text for it, in English, and "Unknown error" for a write cut short by a full
// disk; the code lets the teacher read the reason in Italian.
class SaveFileDevice : public QFile {
public:
    // The code of the first failed write, 0 when none failed.
    int failure() const { return m_failure; }
    void noteFailure(int code);
    void forgetFailure() { m_failure = 0; }

protected:
    qint64 writeData(const char* data, qint64 length) override;

private:
    int m_failure = 0;
};

// Every stored file is written through this. The new content goes to a temporary file created
// beside the final one (a new file, never opened through a link), is synced, and replaces the
// final name in one step, after which the folder is synced too: a reader sees the old file or the
// new one, and a power cut cannot bring the old one back or leave neither.
//
// Only a regular file is ever replaced. A final name that is a symbolic link (even to a regular
// file), a folder, a device, a FIFO or a socket is refused and left as it is: when the save opens,
// and again at the replacement itself, where the old entry is swapped out and looked at before it
// is dropped, so that a link planted meanwhile is put back untouched and never followed. (On file
// systems that cannot swap two names, the name is checked just before a plain rename, which never
// follows a link either: at worst the planted link itself is replaced.)
//
// Durability::Unsynced keeps all of that but the two syncs: for a scratch file saved again or
// copied elsewhere moments later, or for many saves made durable together (platform/DiskSync.h).
class SaveFile {
public:
    // The temporary is the final name followed by "." and six letters or digits, unless a fixed
    // suffix is given (a restore stages its files under names its sweep knows).
    explicit SaveFile(QString fileName, QString temporarySuffix = {}, Durability durability = Durability::Synced);
    ~SaveFile(); // a save not committed removes its temporary
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Creates the temporary; an existing final file lends it its permissions. False with
    // errorString() when the final name is not a regular file or nothing can be created.
    bool open();
    // The temporary, open for writing, between open() and finishWriting().
    QFile& device() { return m_temporary; }
    // All the bytes or false. A write through device() that fails makes the save fail too, even
    // when the caller did not look.
    bool write(const QByteArray& bytes);
    // Flushes, syncs and closes the temporary; commit() does it when not yet done. Many saves
    // prepared at once (a restore) close theirs early so as not to hold a handle each.
    bool finishWriting();
    // Puts the temporary in place of the final name. False with errorString(), the temporary
    // removed and the final name untouched, on any failure.
    bool commit();
    // Finishes writing and leaves the temporary under its name for the caller, who puts it in
    // place itself (a restore, through its journal, across a crash): the save no longer removes
    // it. False as finishWriting().
    bool handOver();
    // Drops the temporary; the final name stays as it was.
    void cancel();

    QString fileName() const { return m_fileName; }
    QString errorString() const { return m_error; }

private:
    enum class State { Closed, Writing, Written, Committed };

    bool fail(const QString& error);
    bool failWriting(int code);
    bool replaceFinalName();
    void removeTemporary();

    QString m_fileName;
    QString m_temporaryName;
    QString m_temporarySuffix;
    SaveFileDevice m_temporary;
    Durability m_durability;
    State m_state = State::Closed;
    QString m_error;
};

// The common case in one call: bytes saved under fileName as SaveFile does.
bool saveFile(const QString& fileName, const QByteArray& bytes, QString* error = nullptr,
              Durability durability = Durability::Synced);

// Empty when fileName may be written (missing or a regular file, not a link), else the Italian
// reason, naming the file, why it is left as it is.
QString refusalToWrite(const QString& fileName);

// A save interrupted by a crash may leave its temporary copy beside the file: the file's name
// followed by "." and six letters or digits. Removes such copies in `folder` of the files
// matching `patterns` ("*.rkd" ...) that are at least `minimumAgeSecs` old (a station of the
// school may be saving right now), but none ending in one of `keptSuffixes` (files another
// writer's journal looks after). Returns the names removed.
QStringList removeStaleTemporaries(const QString& folder, const QStringList& patterns, int minimumAgeSecs = 60,
                                   const QStringList& keptSuffixes = {});

} // namespace platform
