/*
 * Finds, measures, copies, moves and deletes files and folders. Paths from callers pass through
 * localPath before the disk is touched, and whole-folder work and copies are done by FileTransfer.
 * FileDeleteRaw and PurgeFiles delete through removeGuarded, which asks deletionAllowed first, and
 * DelDir asks the same question for a folder. Failures come back as false, 0 or -1, in several
 * cases with a log line.
 */
#include "toolbox/ToolsFiles.h"

#include "core/LocalPath.h"
#include "core/Log.h"
#include "platform/Clock.h"
#include "platform/PathMap.h"
#include "platform/RegularFile.h"
#include "toolbox/DeletionGuard.h"
#include "toolbox/FileMask.h"
#include "toolbox/FileTransfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/file.h>

namespace {

// The files a mask or a plain file name gives.
QFileInfoList filesOf(const QString& maskOrFile) {
    // An existing file is taken literally before the text is tried as a mask, so a file with mask
    // characters in its own name is still found as itself.
    const QString local = localPath(maskOrFile);
    const QFileInfo plain(local);
    if (plain.isFile())
        return {plain};
    return filesMatching(local);
}

// Deletes one file if deletionAllowed agrees. A refusal is logged here; a removal that fails is
// only reported through error, so a caller that wants it logged must pass error and log it.
bool removeGuarded(const QFileInfo& file, const QString& caller, QString* error = nullptr) {
    QString reason;
    if (!deletionAllowed(file.absoluteFilePath(), &reason)) {
        WriteLog(QString(), 2,
                 QStringLiteral("UrkUtils/%1() > Cancellazione rifiutata: %2 - File: %3")
                     .arg(caller, reason, file.absoluteFilePath()));
        if (error)
            *error = reason;
        return false;
    }
    QFile f(file.absoluteFilePath());
    // Adds the owner's write permission to those the file has. The result is not checked, since
    // remove() below decides, and a file that cannot be removed keeps the added permission.
    f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
    if (f.remove())
        return true;
    if (error)
        *error = f.errorString();
    return false;
}

// Resolves "." and ".." and doubled slashes as well, so callers can append "/" and a name.
QString trimmedFolder(const QString& path) {
    return platform::PathMap::withoutTrailingSlash(QDir::cleanPath(path));
}

} // namespace

bool TrkToolsFiles::rkFileExists(const QString& FileName) {
    return !FileName.isEmpty() && QFileInfo(localPath(FileName)).isFile();
}

bool TrkToolsFiles::IsFileInUse(const QString& fName) {
    const QString local = localPath(fName);
    // A missing file, or a folder, counts as not in use, while a file that exists but cannot be
    // opened for update counts as in use.
    if (!QFileInfo(local).isFile())
        return false;
    QFile file;
    if (!platform::openRegularFileForUpdate(file, local))
        return true;
    // Linux does not refuse a second opener; a program that wants the file to itself locks it.
    const bool locked = ::flock(file.handle(), LOCK_EX | LOCK_NB) != 0;
    // The test had to take the lock itself, so it is released at once. The answer holds only for
    // that moment; another program may lock the file right after.
    if (!locked)
        ::flock(file.handle(), LOCK_UN);
    return locked;
}

bool TrkToolsFiles::sFileCopy(const QString& FSrc, const QString& FDst) {
    QString error;
    const bool copied = FileTransfer::copyFile(localPath(FSrc), localPath(FDst), &error);
    if (!copied)
        WriteLog(QString(), 2,
                 QStringLiteral("UrkUtils/sFileCopy() > Errore: copia non riuscita - Origine: %1 - Destinazione: %2 - "
                                "Eccezione: %3")
                     .arg(FSrc, FDst, error));
    // Lets waiting events run after each copy, so windows stay alive during a long series.
    // Handlers may therefore run before this call returns, and the caller must cope with that.
    QCoreApplication::processEvents();
    return copied;
}

qint64 TrkToolsFiles::GetFileSize(const QString& S) {
    const QFileInfoList files = filesOf(S);
    // 0 can mean an empty file or no match; rkFileExists tells them apart for a plain name.
    return files.isEmpty() ? 0 : files.first().size();
}

// Stops at the first file that cannot be deleted, and those before it stay deleted. If the second
// of three is refused, the first is gone, the third untouched and the result false. No match is
// false too.
bool TrkToolsFiles::FileDeleteRaw(const QString& fww) {
    const QFileInfoList files = filesOf(fww);
    for (const QFileInfo& file : files)
        if (!removeGuarded(file, QStringLiteral("FileDeleteRaw")))
            return false;
    return !files.isEmpty();
}

bool TrkToolsFiles::FileDeleteRB(const QString& AFileName) {
    const QString local = localPath(AFileName);
    // Takes one plain file only: masks are not expanded and folders are refused.
    return QFileInfo(local).isFile() && QFile::moveToTrash(local);
}

qint64 TrkToolsFiles::FolderSize(const QString& Folder) {
    qint64 total = 0;
    // Counts hidden files and all levels below, but does not descend into linked folders. A folder
    // that does not exist gives 0.
    QDirIterator it(localPath(Folder), QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

// Appends to AFileList and adds to ATotalSize without resetting them, which the recursion relies
// on; the caller must start with an empty list and 0. Files of subfolders come before the folder's
// own.
void TrkToolsFiles::GetFilesFromDirectory(const QString& ADirectory, QStringList& AFileList, qint64& ATotalSize) {
    const QString folder = trimmedFolder(localPath(ADirectory));
    const QDir dir(folder);
    // Hidden and read-only folders are left out, and links to folders are not followed.
    const QFileInfoList subfolders =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& sub : subfolders)
        if (sub.isWritable())
            GetFilesFromDirectory(sub.filePath(), AFileList, ATotalSize);
    // Hidden files are not listed, so the total can be smaller than what FolderSize gives for the
    // same folder.
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        AFileList << folder + QLatin1Char('/') + file.fileName();
        ATotalSize += file.size();
    }
}

int TrkToolsFiles::PurgeFiles(const QString& AFileMask, int AOlderThanDays, bool AFailOnError) {
    // Read once, so a purge running past midnight judges all files by the same day.
    const QDate today = platform::clock().now().date();
    int handled = 0;
    for (const QFileInfo& file : filesMatching(localPath(AFileMask))) {
        // Compares calendar days, not hours. With AOlderThanDays 7, a file last changed 7 days ago
        // is deleted and one of 6 days ago stays; a file dated in the future gives a negative
        // count and stays for any limit from 0 up.
        if (file.lastModified().date().daysTo(today) < AOlderThanDays)
            continue;
        QString error;
        const bool removed = removeGuarded(file, QStringLiteral("PurgeFiles"), &error);
        // Counted before the result is looked at, so without AFailOnError the returned number
        // includes files that could not be deleted.
        ++handled;
        if (!removed && AFailOnError) {
            WriteLog(QString(), 2,
                     QStringLiteral("PurgFiles(): file") + file.absolutePath() + QLatin1Char('/') + file.fileName() +
                         QStringLiteral("non cancellato") + QLatin1Char('\n') + error);
            return -1;
        }
    }
    return handled;
}

bool TrkToolsFiles::CopyDir(const QString& fromDir, const QString& toDir) {
    return FileTransfer(FileTransfer::Kind::Copy, localPath(fromDir), localPath(toDir)).run();
}

bool TrkToolsFiles::MoveDir(const QString& fromDir, const QString& toDir) {
    return FileTransfer(FileTransfer::Kind::Move, localPath(fromDir), localPath(toDir)).run();
}

bool TrkToolsFiles::DelDir(const QString& dir) {
    // The slash goes first, so that the guard judges exactly the path that is then deleted.
    const QString local = platform::PathMap::withoutTrailingSlash(localPath(dir));
    QString reason;
    if (!deletionAllowed(local, &reason)) {
        WriteLog(QString(), 2,
                 QStringLiteral("UrkUtils/DelDir() > Cancellazione rifiutata: %1 - Cartella: %2").arg(reason, dir));
        return false;
    }
    FileTransfer transfer(FileTransfer::Kind::Delete, local, QString());
    if (transfer.run())
        return true;
    WriteLog(QString(), 2,
             QStringLiteral("UrkUtils/DelDir() > Errore: %1 - Cartella: %2").arg(transfer.errorString(), dir));
    return false;
}

QString TrkToolsFiles::GetNoRoamLocalAppDataPath() {
    // The generic locations carry no program name, so callers must add their own subfolder.
    return trimmedFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString TrkToolsFiles::GetRoamingUserAppDataPath() {
    return trimmedFolder(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString TrkToolsFiles::GetAllUsersComDocDataPath() {
    return trimmedFolder(platform::PathMap::toLocal(QStringLiteral("C:\\Users\\Public\\Documents")));
}

QString TrkToolsFiles::GetAllUsersComAppDataPath() {
    return trimmedFolder(platform::PathMap::toLocal(QStringLiteral("C:\\ProgramData")));
}
