/*
 * Carries out one file operation, planned in full before anything is changed. For all kinds but
 * Rename, run() has plan() collect the copy steps and the sources to remove, with the deletion
 * guard asked about each of the latter. The copies come first and the removals last, so a move
 * that fails or is cancelled while copying still has its sources. fail() stores the message that
 * errorString() returns, and tick() reports progress and turns a cancel into a failure.
 */
#include "toolbox/FileTransfer.h"

#include "toolbox/DeletionGuard.h"
#include "toolbox/FileMask.h"

#include "platform/PathMap.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

constexpr qint64 kCopyBlock = 1 << 20;

// Only the last part is examined; a "*" in a folder name is taken literally.
bool hasWildcard(const QString& path) {
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

} // namespace

// Trailing slashes go because addTree() cuts the source's length off each path and relies on the
// remainder starting with a slash.
FileTransfer::FileTransfer(Kind kind, QString from, QString to)
    : m_kind(kind), m_from(platform::PathMap::withoutTrailingSlash(std::move(from))),
      m_to(platform::PathMap::withoutTrailingSlash(std::move(to))) {}

bool FileTransfer::copyFile(const QString& source, const QString& destination, QString* error, Keep keep) {
    auto failed = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QFile in;
    QString reason;
    if (!platform::openRegularFile(in, source, &reason))
        return failed(QStringLiteral("origine non leggibile: ") + reason);
    platform::SaveFile out(destination);
    if (!out.open())
        return failed(QStringLiteral("destinazione non scrivibile: ") + out.errorString());
    // An empty file skips the loop and is still committed. Each early return leaves before
    // commit(), the call that puts the new file in place.
    while (!in.atEnd()) {
        const QByteArray block = in.read(kCopyBlock);
        if (block.isEmpty() && in.error() != QFileDevice::NoError)
            return failed(QStringLiteral("errore di lettura: ") + in.errorString());
        if (!out.write(block))
            return failed(QStringLiteral("errore di scrittura: ") + out.errorString());
    }
    // Read from the open source and set on the new file before it takes the name, so nothing is
    // changed through the name; a file system without such rights (a stick's) still gets the content.
    struct stat info {};
    // The flush comes first because buffered bytes written after futimens() would change the
    // modification time again.
    if (keep == Keep::ModeAndTime && out.device().flush() && ::fstat(in.handle(), &info) == 0) {
        (void)::fchmod(out.device().handle(), info.st_mode & 0777);
        // UTIME_OMIT leaves the access time alone. The mask 0777 above drops the setuid, setgid
        // and sticky bits.
        const timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
        (void)::futimens(out.device().handle(), times);
    }
    if (!out.commit())
        return failed(QStringLiteral("errore di scrittura: ") + out.errorString());
    return true;
}

bool FileTransfer::fail(const QString& error) {
    m_error = error;
    return false;
}

// Without a progress function the operation cannot be cancelled.
bool FileTransfer::tick(int done, int total) {
    if (!m_progress || m_progress(done, total))
        return true;
    return fail(QStringLiteral("operazione annullata"));
}

// A step with an empty source means "create this folder". Paths keep their part below the source:
// /a/foto/x/1.jpg, copied from /a/foto to /b/foto, becomes /b/foto/x/1.jpg.
void FileTransfer::addTree(const QString& source, const QString& destination, QList<Step>& steps) {
    if (QFileInfo(source).isDir()) {
        steps << Step{QString(), destination}; // the folder itself, also when empty
        QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString target = destination + path.mid(source.size());
            steps << Step{it.fileInfo().isDir() ? QString() : path, target};
        }
    } else {
        steps << Step{source, destination};
    }
}

bool FileTransfer::plan(QList<Step>& steps, QStringList& removals) {
    QStringList sources;
    const bool masked = hasWildcard(m_from);
    if (masked) {
        for (const QFileInfo& info : filesMatching(m_from))
            sources << info.filePath();
    } else if (QFileInfo::exists(m_from)) {
        sources << m_from;
    }
    if (sources.isEmpty())
        return fail(QStringLiteral("nessun file da elaborare: ") + m_from);
    if (m_kind == Kind::Delete || m_kind == Kind::Move) {
        // Every source is checked before any is touched, so a single refusal stops the whole
        // operation.
        for (const QString& source : sources) {
            QString reason;
            if (!deletionAllowed(source, &reason))
                return fail(QStringLiteral("cancellazione rifiutata (%1): %2").arg(reason, source));
        }
        removals = sources;
    }
    if (m_kind == Kind::Copy || m_kind == Kind::Move) {
        // Files of a mask keep their names inside m_to; a single source takes m_to itself as its
        // new path.
        for (const QString& source : sources)
            addTree(source, masked ? m_to + QLatin1Char('/') + QFileInfo(source).fileName() : m_to, steps);
    }
    return true;
}

bool FileTransfer::run() {
    if (m_kind == Kind::Rename) {
        if (!QFileInfo::exists(m_from))
            return fail(QStringLiteral("file inesistente: ") + m_from);
        return QDir().rename(m_from, m_to) ? true : fail(QStringLiteral("rinomina non riuscita: ") + m_from);
    }
    QList<Step> steps;
    QStringList removals;
    if (!plan(steps, removals))
        return false;
    // A move inside one file system is a rename: nothing to copy, nothing to lose.
    if (m_kind == Kind::Move && removals.size() == 1 && !hasWildcard(m_from) && !QFileInfo::exists(m_to) &&
        QDir().mkpath(QFileInfo(m_to).path()) && QDir().rename(m_from, m_to))
        return true;
    // A move also arrives here when the rename above failed, as it does between file systems, and
    // is then done by copying and deleting. Its removals are not counted: a folder with two files
    // makes 3 steps and a total of 3.
    const int total = static_cast<int>(steps.size() + (m_kind == Kind::Delete ? removals.size() : 0));
    int done = 0;
    for (const Step& step : steps) {
        if (!tick(done++, total))
            return false;
        if (step.source.isEmpty()) {
            if (!QDir().mkpath(step.destination))
                return fail(QStringLiteral("cartella non creata: ") + step.destination);
            continue;
        }
        QString error;
        // The parent folder is created here too, since the files of a mask have no folder step of
        // their own.
        if (!QDir().mkpath(QFileInfo(step.destination).path()) || !copyFile(step.source, step.destination, &error))
            return fail(QStringLiteral("%1 - %2").arg(step.source, error));
    }
    for (const QString& source : removals) {
        if (m_kind == Kind::Delete && !tick(done++, total))
            return false;
        // A link to a folder is removed as a link; treating it as a folder would empty the place
        // it points to.
        const bool isDir = QFileInfo(source).isDir() && !QFileInfo(source).isSymLink();
        const bool removed = m_undoable ? QFile::moveToTrash(source)
                             : isDir    ? QDir(source).removeRecursively()
                                        : QFile::remove(source);
        if (!removed)
            return fail(QStringLiteral("cancellazione non riuscita: ") + source);
    }
    // The last call has done equal to total, and its answer still counts.
    return tick(total, total);
}
