#include "backup/BackupRestore.h"

#include "backup/BackupFiles.h"
#include "backup/VtbReader.h"
#include "platform/PathMap.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct Target {
    VtbEntry entry;
    QString path;
    QString staged;
};

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes one entry under its temporary name; the failure's text, empty on success.
QString stage(QFile& container, const Target& t) {
    QFile::remove(t.staged);
    QFile out(t.staged);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return out.errorString();
    QString error;
    if (!VtbReader::extract(container, t.entry, out, &error))
        return error;
    if (!out.flush() || ::fsync(out.handle()) != 0)
        return out.errorString();
    return {};
}

void removeStaged(const QList<Target>& targets) {
    for (const Target& t : targets)
        QFile::remove(t.staged);
}

} // namespace

QString BackupRestore::stagedName(const QString& target) {
    return target + QStringLiteral(".vtbrst");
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
    VtbReader reader;
    const bool read = reader.check(fileName);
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
        if (!QDir().mkpath(folder)) {
            m_error = QStringLiteral("impossibile creare la cartella \"%1\"").arg(folder);
            return false;
        }
        Target t{e, platform::PathMap::resolveFile(folder, canonical), {}};
        t.staged = stagedName(t.path);
        (toStudents ? listFiles : targets).append(t);
    }
    targets += listFiles;

    QList<Target> staged;
    for (const Target& t : targets) {
        staged.append(t);
        const QString error = stage(container, t);
        if (!error.isEmpty()) {
            removeStaged(staged);
            m_error = QStringLiteral("\"%1\" non si scrive: %2").arg(t.staged, error);
            return false;
        }
        if (progress)
            progress(int(staged.size()), int(targets.size()));
    }

    for (qsizetype i = 0; i < targets.size(); ++i) {
        const Target& t = targets[i];
        if (std::rename(QFile::encodeName(t.staged).constData(), QFile::encodeName(t.path).constData()) != 0) {
            removeStaged(targets.mid(i));
            m_error = QStringLiteral("ripristino incompleto: \"%1\" non sostituisce \"%2\" (%3 file su %4 già "
                                     "ripristinati)")
                          .arg(t.staged, t.path)
                          .arg(i)
                          .arg(targets.size());
            return false;
        }
    }
    syncFolder(archivesFolder);
    syncFolder(studentsFolder);
    return true;
}
