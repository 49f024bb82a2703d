#include "core/Log.h"

#include "platform/AppDirs.h"
#include "platform/Clock.h"
#include "platform/RegularFile.h"
#include "platform/SoundCue.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTime>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    return platform::programFolder() + QStringLiteral("ErrorLog/");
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

// A day's file that is one name of a regular file and no other, so that a line goes nowhere else.
bool soleNameOfAFile(int handle) {
    struct stat info {};
    return ::fstat(handle, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1;
}

// Puts a new empty file in place of `fileName` in one step: a hard link, a symbolic link or a
// FIFO under the day's name is dropped as a name, and whatever it led to stays as it was.
bool replaceWithFreshFile(const QString& fileName) {
    const QByteArray name = QFile::encodeName(fileName);
    const QByteArray fresh = name + ".nuovo";
    ::unlink(fresh.constData()); // left by an interrupted start; a link goes, not its target
    const int fd = ::open(fresh.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    ::close(fd);
    if (::rename(fresh.constData(), name.constData()) == 0)
        return true;
    ::unlink(fresh.constData());
    return false;
}

// The day's log stays open between lines: opening it for each line cost more than the line.
// It is opened again when the day or the folder changes, when someone removed the file, or when
// its file got another name meanwhile.
QFile* openLogFile(const QString& fileName, const QDateTime& now) {
    static QFile file;
    if (file.isOpen() && file.fileName() == fileName && QFile::exists(fileName) && soleNameOfAFile(file.handle()))
        return &file;
    file.close();
    // A folder or file that cannot be written loses the line: logging must never break its caller.
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
        return nullptr;
    if (platform::openRegularFileForAppend(file, fileName) && soleNameOfAFile(file.handle()))
        return &file;
    file.close();
    // Only a name that leads elsewhere is replaced; a file that may not be written stays as it is.
    struct stat info {};
    const bool elsewhere = ::lstat(QFile::encodeName(fileName).constData(), &info) == 0 && !S_ISDIR(info.st_mode) &&
                           (!S_ISREG(info.st_mode) || info.st_nlink > 1);
    if (!elsewhere || !replaceWithFreshFile(fileName) || !platform::openRegularFileForAppend(file, fileName))
        return nullptr;
    const QString why = S_ISLNK(info.st_mode)   ? QStringLiteral("era un collegamento simbolico")
                        : S_ISREG(info.st_mode) ? QStringLiteral("aveva un altro nome (collegamento fisico)")
                                                : QStringLiteral("non era un file ordinario");
    const QString note =
        logwriter::formatLine(now.time(), logwriter::defaultTag(3),
                              QStringLiteral("WriteLog() > Il file \"") + fileName + QStringLiteral("\" ") + why +
                                  QStringLiteral(": è stato iniziato un file nuovo."));
    file.write((note + QStringLiteral("\r\n")).toUtf8());
    return &file;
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
    QFile* file = openLogFile(logwriter::logFileFor(now.date()), now);
    if (!file) {
        PlayBeep(1);
        return;
    }
    const QByteArray line = (logwriter::formatLine(now.time(), lineTag, text) + QStringLiteral("\r\n")).toUtf8();
    if (file->write(line) != line.size())
        PlayBeep(1);
}
