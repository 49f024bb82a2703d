#include "backup/BackupRestore.h"

#include "backup/BackupFiles.h"
#include "backup/VtbReader.h"
#include "platform/DiskSync.h"
#include "platform/PathMap.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStorageInfo>

#include <memory>
#include <vector>

namespace {

const QString kStagedSuffix = QStringLiteral(".vtbrst");

} // namespace

QString BackupRestore::stagedName(const QString& target) {
    return target + kStagedSuffix;
}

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
QString BackupRestore::existingFolderOf(const QString& path) {
    QFileInfo folder(QFileInfo(path).absolutePath());
    while (!folder.isDir() && !folder.isRoot())
        folder.setFile(folder.absolutePath());
    return folder.absoluteFilePath();
}

qint64 BackupRestore::availableBytes(const QString& folder) {
    const QStorageInfo storage(folder);
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

// Every new file is staged beside the old one, which goes only at the rename: each file system
// must hold all the files restored onto it, and keep a reserve.
bool BackupRestore::roomFor(const QList<Target>& targets) {
    struct Need {
        QString folder;
        quint64 bytes = 0;
    };
    QHash<QByteArray, Need> perDevice;
    for (const Target& t : targets) {
        const QString folder = existingFolderOf(t.path);
        Need& need = perDevice[QStorageInfo(folder).device()];
        if (need.folder.isEmpty())
            need.folder = folder;
        need.bytes += t.entry.size;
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

bool BackupRestore::restore(const QString& studentsFolder, const QString& archivesFolder) {
    if (!m_checked) {
        m_error = QStringLiteral("backup non verificato");
        return false;
    }
    QFile container;
    if (!platform::openRegularFile(container, m_fileName, &m_error))
        return false;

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

    // Every name is looked at before anything is written: one that is not a regular file (a link
    // that would carry a student's file out of the tree, a folder, a device) refuses the whole
    // restore, and the tree stays as it was.
    for (const Target& t : targets) {
        const QString refusal = platform::refusalToWrite(t.path);
        if (!refusal.isEmpty()) {
            m_error = refusal;
            return false;
        }
    }
    if (!roomFor(targets))
        return false;
    for (const Target& t : targets) {
        const QString folder = QFileInfo(t.path).absolutePath();
        if (!QDir().mkpath(folder)) {
            m_error = QStringLiteral("impossibile creare la cartella \"%1\"").arg(folder);
            return false;
        }
    }

    // One sync of the file systems once every file is written, and one after the renames: a sync
    // per file waits for the disk as many times as the school has files.
    QStringList folders;
    for (const Target& t : targets)
        if (const QString folder = QFileInfo(t.path).absolutePath(); !folders.contains(folder))
            folders << folder;
    platform::FileSystemSync durability(folders);
    std::vector<std::unique_ptr<platform::SaveFile>> staged; // a save not committed removes its copy
    for (const Target& t : targets) {
        auto& save = *staged.emplace_back(
            std::make_unique<platform::SaveFile>(t.path, kStagedSuffix, platform::Durability::Unsynced));
        QString error;
        if (!save.open()) {
            m_error = save.errorString();
            return false;
        }
        if (!VtbReader::extract(container, t.entry, save.device(), &error)) {
            m_error = save.device().error() != QFileDevice::NoError
                          ? QStringLiteral("\"%1\" non si scrive: %2").arg(stagedName(t.path), save.device().errorString())
                          : QStringLiteral("\"%1\" è danneggiato nel backup: %2").arg(t.entry.name, error);
            return false;
        }
        if (!save.finishWriting()) {
            m_error = save.errorString();
            return false;
        }
        if (progress)
            progress(int(staged.size()), int(targets.size()));
    }
    if (QString error; !durability.sync(&error)) {
        m_error = QStringLiteral("i file ripristinati non raggiungono il disco: %1").arg(error);
        return false;
    }

    for (size_t i = 0; i < staged.size(); ++i) {
        if (!staged[i]->commit()) {
            m_error = QStringLiteral("ripristino incompleto: \"%1\" non sostituisce \"%2\" (%3 file su %4 già "
                                     "ripristinati): %5")
                          .arg(stagedName(targets[qsizetype(i)].path), targets[qsizetype(i)].path)
                          .arg(i)
                          .arg(targets.size())
                          .arg(staged[i]->errorString());
            return false;
        }
    }
    // The files are in place either way; a sync that fails here loses only the guarantee against
    // a power cut in the next moments.
    durability.sync(nullptr);
    return true;
}
