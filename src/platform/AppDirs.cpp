/*
 * Works out the program's paths from the running executable, two environment variables and an
 * optional build setting. The other functions build on executablePath, so the override set for
 * tests moves them all unless a variable or the build setting names another place.
 */
#include "platform/AppDirs.h"

#include "platform/PathMap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {
QString& overridePath() {
    static QString p;
    return p;
}
} // namespace

QString executablePath() {
    if (!overridePath().isEmpty())
        return overridePath();
    return QCoreApplication::applicationFilePath();
}

// The cut keeps the slash: "/opt/app/prog" gives "/opt/app/".
QString executableDir() {
    const QString path = executablePath();
    // The system names the executable by a clean absolute path: its folder is what leads to its name.
    if (PathMap::isCleanAbsolute(path))
        return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
    return PathMap::withTrailingSlash(QFileInfo(path).absolutePath());
}

QString moduleDir() {
#ifdef VT_INSTALLED_MODULE_DIR
    return QStringLiteral(VT_INSTALLED_MODULE_DIR "/");
#else
    return executableDir();
#endif
}

// A relative value is ignored, as it would depend on the current folder. Whether the folder exists
// is not checked.
QString programFolder() {
    const QString station = qEnvironmentVariable("VANTORIGO_STATION");
    if (station.isEmpty() || !QFileInfo(station).isAbsolute())
        return executableDir();
    return PathMap::withTrailingSlash(QDir::cleanPath(station));
}

QString programInFolder() {
    return programFolder() + QFileInfo(executablePath()).fileName();
}

void setExecutablePathForTesting(const QString& path) {
    overridePath() = path;
}

// An unset variable gives an empty path, which is no file and so yields an empty result.
QString launcherPath() {
    const QFileInfo launcher(qEnvironmentVariable("VANTORIGO_LAUNCHER"));
    if (!launcher.isAbsolute() || !launcher.isFile() || !launcher.isExecutable())
        return {};
    return launcher.filePath();
}

QString startCommand() {
    const QString launcher = launcherPath();
    return launcher.isEmpty() ? executablePath() : launcher;
}

} // namespace platform
