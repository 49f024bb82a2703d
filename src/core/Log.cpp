#include "core/Log.h"

#include "platform/AppDirs.h"
#include "platform/Clock.h"
#include "platform/RegularFile.h"
#include "platform/SoundCue.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTime>

std::uint8_t ModoLogging = 1;
std::uint8_t ModoBeep = 1;

namespace logwriter {

QString defaultTag(int level) {
    switch (level) {
    case 3:
        return QStringLiteral(">ALERTS:");
    case 4:
    case 5:
        return QStringLiteral(">STATUS:");
    default:
        return QStringLiteral(">ERRORE:");
    }
}

QString logFolder() {
    return platform::executableDir() + QStringLiteral("ErrorLog/");
}

QString logFileFor(const QDate& day) {
    return logFolder() + day.toString(QStringLiteral("yyyyMMdd")) + ".log";
}

QString formatLine(const QTime& time, const QString& tag, const QString& text) {
    return time.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + tag.leftJustified(8) + QLatin1Char(' ') +
           text;
}

} // namespace logwriter

void PlayBeep(int level) {
    if (ModoBeep == 0)
        return;
    auto& cue = platform::soundCue();
    using S = platform::SoundCue::SystemSound;
    if (ModoBeep == 1) {
        switch (level) {
        case 1:
            cue.tone(440, 25);
            break;
        case 4:
            cue.tone(1760, 5);
            break;
        case 7:
            cue.tone(1000, 10);
            break;
        case 8:
            cue.tone(5000, 3);
            break;
        default:
            break;
        }
        return;
    }
    switch (level) {
    case 1:
        cue.systemSound(S::Stop);
        break;
    case 4:
        cue.systemSound(S::Information);
        break;
    case 7:
        cue.systemSound(S::Exclamation);
        break;
    case 8:
        cue.systemSound(S::Default);
        break;
    default:
        break;
    }
}

namespace {

// The day's log stays open between lines: opening it for each line cost more than the line.
// It is opened again when the day or the folder changes, or when someone removed the file.
QFile* openLogFile(const QString& fileName) {
    static QFile file;
    if (file.isOpen() && file.fileName() == fileName && QFile::exists(fileName))
        return &file;
    file.close();
    // A folder or file that cannot be written loses the line: logging must never break its caller.
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
        return nullptr;
    return platform::openRegularFileForAppend(file, fileName) ? &file : nullptr;
}

} // namespace

void WriteLog(const QString& tag, int level, const QString& text) {
    const QString lineTag = tag.isEmpty() ? logwriter::defaultTag(level) : tag;
    PlayBeep(level);
    const bool wanted = ModoLogging == 2 || (ModoLogging != 0 && level >= 1 && level <= 3);
    if (!wanted)
        return;
    const QDateTime now = platform::clock().now();
    static QMutex fileLock; // lines come from worker threads too
    const QMutexLocker locked(&fileLock);
    QFile* file = openLogFile(logwriter::logFileFor(now.date()));
    if (!file) {
        PlayBeep(1);
        return;
    }
    const QByteArray line = (logwriter::formatLine(now.time(), lineTag, text) + QStringLiteral("\r\n")).toUtf8();
    if (file->write(line) != line.size())
        PlayBeep(1);
}
