#include "platform/AudioOutputProbe.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

bool isSocket(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // QFileInfo names no socket type: an existing entry that is neither a file nor a folder.
    return info.exists() && !info.isFile() && !info.isDir();
}

bool namedServerReachable(const QString& server) {
    // "unix:/path", a bare path, or a network address, possibly several separated by blanks.
    for (const QString& entry : server.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString path = entry;
        if (path.startsWith(QLatin1String("unix:")))
            path = path.mid(5);
        else if (!path.startsWith(QLatin1Char('/')))
            return true;
        if (isSocket(path))
            return true;
    }
    return false;
}

} // namespace

AudioOutputPlaces sessionAudioOutputPlaces() {
    return {qEnvironmentVariable("PULSE_SERVER"), qEnvironmentVariable("XDG_RUNTIME_DIR")};
}

bool audioOutputPresent(const AudioOutputPlaces& places) {
    if (!places.pulseServer.isEmpty() && namedServerReachable(places.pulseServer))
        return true;
    return !places.runtimeFolder.isEmpty() &&
           isSocket(QDir(places.runtimeFolder).filePath(QStringLiteral("pulse/native")));
}

} // namespace platform
