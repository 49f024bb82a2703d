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

#include <algorithm>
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

namespace {

// A number of the clock's date or time with leading zeros up to `width` digits; the log writes
// several per line, where a formatted date or time cost more than the rest of the line.
void appendDigits(QString& out, int value, int width) {
    char digits[16];
    int start = sizeof digits;
    unsigned rest = static_cast<unsigned>(std::max(value, 0));
    do {
        digits[--start] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest > 0 || int(sizeof digits) - start < width);
    out += QLatin1String(digits + start, int(sizeof digits) - start);
}

} // namespace

QString logFileFor(const QDate& day) {
    QString name = logFolder();
    if (day.isValid()) {
        appendDigits(name, day.year(), 4);
        appendDigits(name, day.month(), 2);
        appendDigits(name, day.day(), 2);
    }
    return name + QStringLiteral(".log");
}

QString formatLine(const QTime& time, const QString& tag, const QString& text) {
    QString line;
    line.reserve(18 + tag.size() + text.size());
    if (time.isValid()) {
        appendDigits(line, time.hour(), 2);
        line += QLatin1Char(':');
        appendDigits(line, time.minute(), 2);
        line += QLatin1Char(':');
        appendDigits(line, time.second(), 2);
    }
    line += QLatin1Char(' ');
    line += tag.leftJustified(8);
    line += QLatin1Char(' ');
    line += text;
    return line;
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
bool soleNameOfAFile(int handle, struct stat* info) {
    return ::fstat(handle, info) == 0 && S_ISREG(info->st_mode) && info->st_nlink == 1;
}

bool soleNameOfAFile(int handle) {
    struct stat info {};
    return soleNameOfAFile(handle, &info);
}

// The open file is still the one the day's name leads to, and that name is its only one.
bool stillTheDaysFile(int handle, const QString& fileName) {
    struct stat open {};
    struct stat named {};
    return soleNameOfAFile(handle, &open) && ::lstat(QFile::encodeName(fileName).constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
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

// A process killed inside a line's write can leave that line cut: the kernel stops copying a
// write that spans pages once a fatal signal is pending. The next line then starts on a line of
// its own instead of running on from the cut one. The handle was opened for writing only, so the
// last byte is read through a second opening of the same file.
void endCutLine(QFile& file, const QString& fileName) {
    struct stat written {};
    if (::fstat(file.handle(), &written) != 0 || written.st_size == 0)
        return;
    const int reader = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (reader < 0)
        return;
    struct stat opened {};
    char last = '\n';
    const bool same =
        ::fstat(reader, &opened) == 0 && opened.st_dev == written.st_dev && opened.st_ino == written.st_ino;
    if (same && ::pread(reader, &last, 1, written.st_size - 1) != 1)
        last = '\n';
    ::close(reader);
    if (last != '\n')
        file.write(last == '\r' ? "\n" : "\r\n");
}

// The day's log stays open between lines: opening it for each line cost more than the line.
// It is opened again when the day or the folder changes, when someone removed, replaced or
// renamed the file, or when its file got another name meanwhile. The name is kept apart: a file
// opened on a handle forgets the name it was given.
QFile* openLogFile(const QString& fileName, const QDateTime& now) {
    static QFile file;
    static QString openName;
    if (file.isOpen() && openName == fileName && stillTheDaysFile(file.handle(), fileName))
        return &file;
    file.close();
    openName.clear();
    // A folder or file that cannot be written loses the line: logging must never break its caller.
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
        return nullptr;
    if (platform::openRegularFileForAppend(file, fileName) && soleNameOfAFile(file.handle())) {
        openName = fileName;
        endCutLine(file, fileName);
        return &file;
    }
    file.close();
    // Only a name that leads elsewhere is replaced; a file that may not be written stays as it is.
    struct stat info {};
    const bool elsewhere = ::lstat(QFile::encodeName(fileName).constData(), &info) == 0 && !S_ISDIR(info.st_mode) &&
                           (!S_ISREG(info.st_mode) || info.st_nlink > 1);
    if (!elsewhere || !replaceWithFreshFile(fileName) || !platform::openRegularFileForAppend(file, fileName))
        return nullptr;
    openName = fileName;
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
