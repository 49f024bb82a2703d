#include "backup/BackupRestore.h"

#include "backup/BackupFiles.h"
#include "backup/RestoreJournal.h"
#include "backup/VtbReader.h"
#include "platform/DiskSync.h"
#include "platform/OrderedWorkers.h"
#include "platform/PathMap.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>
#include <memory>
#include <vector>

BackupRestore::BackupRestore(int workers) : m_workers(qMax(1, workers)) {}

bool BackupRestore::checkNames(const QList<VtbEntry>& entries, QString* error) {
    QSet<QString> seen;
    for (const VtbEntry& e : entries) {
        QString canonical;
        if (restoreFolderOf(e.name, &canonical) == BackupFolder::None) {
            if (error)
                *error = QStringLiteral("nome di file non ammesso in un backup: \"%1\"").arg(e.name);
            return false;
        }
        if (seen.contains(canonical)) {
            if (error)
                *error = QStringLiteral("il file \"%1\" compare due volte").arg(e.name);
            return false;
        }
        seen.insert(canonical);
    }
    return true;
}

bool BackupRestore::check(const QString& fileName) {
    m_fileName = fileName;
    m_checked = false;
    // The streams are checked as they are written beside their targets: inflating them all here
    // first would inflate the whole backup twice.
    VtbReader reader;
    const bool read = reader.list(fileName);
    m_entries = reader.entries();
    if (!read) {
        m_error = reader.errorString();
        return false;
    }
    if (!checkNames(m_entries, &m_error))
        return false;
    m_checked = true;
    return true;
}

// The folder itself, or the nearest one above it that exists (a restore may create its folders).
QString BackupRestore::existingFolderOf(const QString& folder) {
    QFileInfo existing(folder);
    while (!existing.isDir() && !existing.isRoot())
        existing.setFile(existing.absolutePath());
    return existing.absoluteFilePath();
}

qint64 BackupRestore::availableBytes(const QString& folder) {
    const QStorageInfo storage(folder);
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

// Every new file is staged beside the old one, which goes only at the rename: each file system
// must hold all the files restored onto it, and keep a reserve.
bool BackupRestore::roomFor(const QList<Target>& targets, const QStringList& folders) {
    QHash<QString, quint64> bytesInto;
    for (const Target& t : targets)
        bytesInto[QFileInfo(t.path).absolutePath()] += t.entry.size;
    struct Need {
        QString folder;
        quint64 bytes = 0;
    };
    QHash<QByteArray, Need> perDevice;
    for (const QString& folder : folders) {
        const QString existing = existingFolderOf(folder);
        Need& need = perDevice[QStorageInfo(existing).device()];
        if (need.folder.isEmpty())
            need.folder = existing;
        need.bytes += bytesInto.value(folder);
    }
    for (const Need& need : std::as_const(perDevice)) {
        const qint64 available = freeSpace ? freeSpace(need.folder) : availableBytes(need.folder);
        if (available >= 0 && need.bytes + quint64(kFreeSpaceReserve) > quint64(available)) {
            m_error = QStringLiteral("spazio insufficiente in \"%1\": il ripristino richiede %2 MB, liberi %3 MB")
                          .arg(need.folder)
                          .arg((need.bytes + quint64(kFreeSpaceReserve)) >> 20)
                          .arg(available >> 20);
            return false;
        }
    }
    return true;
}

QString BackupRestore::stage(QFile& container, const Target& target, platform::SaveFile& save) {
    if (!save.open())
        return save.errorString();
    QString error;
    switch (VtbReader::extract(container, target.entry, save.device(), &error)) {
    case VtbReader::Outcome::Extracted:
        break;
    case VtbReader::Outcome::Damaged:
        return QStringLiteral("\"%1\" è danneggiato nel backup: %2").arg(target.entry.name, error);
    case VtbReader::Outcome::NotWritten:
        return QStringLiteral("\"%1\" non si scrive: %2").arg(RestoreJournal::stagedName(target.path), error);
    }
    return save.finishWriting() ? QString() : save.errorString();
}

bool BackupRestore::restore(const QString& studentsFolder, const QString& archivesFolder) {
    if (!m_checked) {
        m_error = QStringLiteral("backup non verificato");
        return false;
    }
    // Archives first and the students list last, so that the list never names students whose
    // files are still the old ones for longer than the renames take.
    QList<Target> targets;
    QList<Target> listFiles;
    for (const VtbEntry& e : m_entries) {
        QString canonical;
        const bool toStudents = restoreFolderOf(e.name, &canonical) == BackupFolder::Students;
        const QString folder = toStudents ? studentsFolder : archivesFolder;
        const Target t{e, platform::PathMap::resolveFile(folder, canonical)};
        (toStudents ? listFiles : targets).append(t);
    }
    targets += listFiles;

    // A restore cut short earlier is finished (or undone) before this one stages anything under
    // the same names; the caller holds the list's lock, as that restore did.
    if (QFileInfo::exists(RestoreJournal::fileName(studentsFolder))) {
        const RestoreRecovery earlier = finishInterruptedRestore(studentsFolder, archivesFolder);
        if (earlier.outcome == RestoreRecovery::Outcome::Failed) {
            m_error = QStringLiteral("un ripristino precedente interrotto non si conclude: ") + earlier.error;
            return false;
        }
    }
    // Every name is looked at before anything is written: one that is not a regular file (a link
    // that would carry a student's file out of the tree, a folder, a device) refuses the whole
    // restore, and the tree stays as it was.
    for (const Target& t : targets) {
        const QString refusal = platform::refusalToWrite(t.path);
        if (!refusal.isEmpty()) {
            m_error = refusal;
            return false;
        }
        // An old file a restore given up left aside may be a student's only copy: never replaced.
        if (const QString aside = RestoreJournal::asideName(t.path);
            QFileInfo(aside).exists() || QFileInfo(aside).isSymLink()) {
            m_error = QString::fromUtf8("\"%1\" è rimasto da un ripristino precedente: spostarlo altrove prima di "
                                        "ripristinare")
                          .arg(aside);
            return false;
        }
    }
    QStringList folders; // each once, in the order of their first file
    for (const Target& t : targets)
        if (const QString folder = QFileInfo(t.path).absolutePath(); !folders.contains(folder))
            folders << folder;
    if (!roomFor(targets, folders))
        return false;
    for (const QString& folder : std::as_const(folders)) {
        if (!QDir().mkpath(folder)) {
            m_error = QStringLiteral("impossibile creare la cartella \"%1\"").arg(folder);
            return false;
        }
    }

    // One sync of the file systems once every file is written, and one of the folders after the
    // renames: a sync per file waits for the disk as many times as the school has files.
    platform::FileSystemSync durability(folders);
    // A save not handed over removes its copy: any return before the journal leaves no staged
    // file behind.
    const int total = int(targets.size());
    std::vector<std::unique_ptr<platform::SaveFile>> staged;
    staged.reserve(size_t(total));
    for (const Target& t : targets)
        staged.push_back(std::make_unique<platform::SaveFile>(t.path, RestoreJournal::stagedSuffix(),
                                                              platform::Durability::Unsynced));
    // Each worker reads the container through a handle of its own.
    std::vector<std::unique_ptr<QFile>> containers;
    for (int i = 0; i < std::min(m_workers, total); ++i)
        if (!platform::openRegularFile(*containers.emplace_back(std::make_unique<QFile>()), m_fileName, &m_error))
            return false;
    {
        // The files are staged by several workers, as inflating is most of the work; the first
        // failure stops them all and fails the whole restore.
        OrderedWorkers workers(int(containers.size()), total, total, [&](int index, int worker) {
            return stage(*containers[size_t(worker)], targets[index], *staged[size_t(index)]);
        });
        for (int i = 0; i < total; ++i) {
            if (const QString error = workers.waitFor(i); !error.isEmpty()) {
                m_error = error;
                return false;
            }
            if (progress)
                progress(i + 1, total);
        }
    }
    if (QString error; !durability.sync(&error)) {
        m_error = QStringLiteral("i file ripristinati non raggiungono il disco: %1").arg(error);
        return false;
    }

    // From the journal on, a kill or a power cut leaves a restore the next start finishes.
    QList<RestoreJournal::File> files;
    for (const Target& t : targets) {
        RestoreJournal::File file;
        // The spelling found in the folder: the next start finds the files under the same names.
        file.folder = restoreFolderOf(t.entry.name);
        file.name = QFileInfo(t.path).fileName();
        file.size = t.entry.size;
        files.append(file);
    }
    RestoreJournal journal(studentsFolder, archivesFolder);
    if (!journal.record(files)) {
        m_error = QStringLiteral("il ripristino non si registra: ") + journal.errorString();
        return false;
    }
    for (const auto& save : staged)
        save->handOver();
    if (!journal.forward()) {
        const QString why = journal.errorString();
        m_error = journal.back() ? QStringLiteral("ripristino non riuscito, archivi rimasti come prima: ") + why
                                 : QStringLiteral("ripristino incompleto, sarà concluso al prossimo avvio: %1 (%2)")
                                       .arg(why, journal.errorString());
        return false;
    }
    // The old files were only moved aside: freeing their blocks, the slowest part of replacing a
    // file, is left until all are in place and done several at once.
    OrderedWorkers discard(m_workers, total, total, [&](int index, int) {
        QFile::remove(RestoreJournal::asideName(targets[index].path));
        return QString();
    });
    for (int i = 0; i < total; ++i)
        discard.waitFor(i);
    if (!journal.finish()) {
        m_error = QStringLiteral("ripristino completato, ma: ") + journal.errorString();
        return false;
    }
    return true;
}
