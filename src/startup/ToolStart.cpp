/*
 * Points a command-line tool at a set of student and archive folders and clears leftovers there
 * before it works on the data. The paths are set first, then the sweep runs, and its restore
 * notices go to the error stream.
 */
#include "startup/ToolStart.h"

#include "core/InstallPaths.h"
#include "startup/StartupSweep.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

void startToolOnFolders(const QString& tool, const QString& studentsFolder, const QString& archivesFolder,
                        QTextStream& err) {
    installPaths().PathStu = studentsFolder;
    installPaths().PathAll = archivesFolder;
    const SweepReport report = sweepLeftovers({studentsFolder, archivesFolder}, studentsFolder, archivesFolder);
    for (const QString& line : report.restoreNotice)
        err << tool << ": " << line << '\n';
}

bool startToolOnTreeOf(const QString& tool, const QString& file, QTextStream& err) {
    const QDir folder = QFileInfo(file).absoluteDir();
    if (folder.dirName() != QLatin1String("Allievi") && folder.dirName() != QLatin1String("Schede"))
        return false;
    // For "D:/Dati/Schede/x.rkd" the tree is "D:/Dati/". A false return leaves the install paths
    // unchanged and sweeps nothing.
    const QString tree = QFileInfo(folder.absolutePath()).absolutePath() + QLatin1Char('/');
    if (!QFileInfo(tree + QStringLiteral("Allievi")).isDir())
        return false;
    startToolOnFolders(tool, tree + QStringLiteral("Allievi/"), tree + QStringLiteral("Schede/"), err);
    return true;
}
