/*
 * Decides whether a path may be deleted by comparing it, as text, with the list of data folders.
 * canonicalFolder() brings both sides to the same form, dataRoots() gathers the folders anew on
 * each call, and deletionAllowed() tests prefixes.
 */
#include "toolbox/DeletionGuard.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "platform/AppDirs.h"
#include "platform/PathMap.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// Symbolic links are followed, so a link inside the data tree cannot lead a delete outside it.
QString canonicalFolder(const QString& path) {
    // canonicalFilePath() is empty for a path that does not exist, so the cleaned text is used
    // then. The final slash keeps "/dati/foto2/" from counting as inside "/dati/foto/".
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return platform::PathMap::withTrailingSlash(canonical.isEmpty() ? QDir::cleanPath(path) : canonical);
}

QStringList dataRoots() {
    QStringList roots{platform::PathMap::root(), platform::programFolder()};
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        roots << platform::PathMap::driveFolder(QLatin1Char(letter));
    for (const QString* folder :
         {&installPaths().PathRdb, &installPaths().PathPrg, &installPaths().PathMst, &installPaths().PathAll,
          &installPaths().PathStu, &installPaths().PathSgn, &installPaths().PathFot, &installPaths().PathLib,
          &installPaths().PathCrs, &installPaths().PathVid, &installPaths().PathVrp, &installPaths().PathAud,
          &installPaths().PathHtm, &installPaths().PathBak})
        if (!folder->isEmpty())
            roots << platform::PathMap::toLocal(*folder);
    QStringList canonical;
    // A root of "/" would make every absolute path count as inside.
    for (const QString& root : roots)
        if (QDir::isAbsolutePath(root) && QDir::cleanPath(root) != QLatin1String("/"))
            canonical << canonicalFolder(root);
    return canonical;
}

} // namespace

bool deletionAllowed(const QString& localPath, QString* reason) {
    auto refuse = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (localPath.trimmed().isEmpty())
        return refuse(QStringLiteral("percorso vuoto"));
    if (!QDir::isAbsolutePath(localPath))
        return refuse(QStringLiteral("percorso relativo"));
    const QString target = canonicalFolder(localPath);
    if (target == QLatin1String("/"))
        return refuse(QStringLiteral("radice del disco"));
    bool inside = false;
    for (const QString& root : dataRoots()) {
        // This also catches a target equal to a root. It refuses at once, even if another root
        // contains the target: with roots /dati/ and /dati/foto/, deleting /dati/foto is refused.
        // That is why the loop cannot stop at the first root that matches.
        if (root.startsWith(target))
            return refuse(QStringLiteral("contiene la cartella dati ") + root);
        inside = inside || target.startsWith(root);
    }
    return inside ? true : refuse(QStringLiteral("fuori dalle cartelle dei dati"));
}
