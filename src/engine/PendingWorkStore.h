#pragma once

#include "engine/PendingWork.h"

#include <QString>
#include <QStringList>

#include <optional>

// The station's own folder of work that has not reached the school's files: one file per student
// archive, in the user's data folder (never on the share it waits for), written whole and synced,
// and removed once the work is delivered. It outlives a logout, the program's end, a kill and a
// restart of the station.
class PendingWorkStore {
public:
    explicit PendingWorkStore(QString folder = defaultFolder());

    // "<user's data folder>/Vantorigo/InAttesa".
    static QString defaultFolder();
    const QString& folder() const { return m_folder; }

    // The file of an archive's work: its name and a mark of its folder, so that two data trees
    // with students of the same code never share one.
    QString fileFor(const QString& archive) const;

    // The work waiting for an archive; empty when none. A file that cannot be read as such work
    // is set aside under a name of its own (kept for a technician, never delivered) and *error says so.
    PendingWork read(const QString& archive, QString* error) const;
    // The work of every file waiting, each with its file, oldest first; files set aside as read() does.
    struct Waiting {
        QString file;
        PendingWork work;
    };
    QList<Waiting> all(QStringList* errors) const;
    bool anyWaiting() const;
    bool waiting(const QString& archive) const;

    bool write(const PendingWork& work, QString* error) const;
    bool remove(const QString& archive, QString* error) const;

    // Copies of writes cut short by a crash, older than a minute.
    QStringList sweepTemporaries() const;

private:
    std::optional<PendingWork> readFile(const QString& file, QString* error) const;

    QString m_folder;
};
