/*
 * Saves a file so that its name leads to either the old content or the whole new one: bytes go to
 * a temporary file beside it, which takes the final name once they are written. A SaveFile goes
 * from Closed to Writing in open(), to Written in finishWriting() and to Committed in commit() or
 * handOver(); a failed finish or commit returns it to Closed and removes the temporary. The device
 * remembers a write error, so it fails the save even if the caller ignored it.
 */
#include "platform/SaveFile.h"

#include "platform/DiskSync.h"
#include "platform/NetworkFolder.h"
#include "platform/SystemErrorText.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QByteArray nativeName(const QString& name) {
    return QFile::encodeName(name);
}

// What a name that is not a regular file is, for the refusal; empty for a regular file.
QString notRegularKind(mode_t mode) {
    if (S_ISREG(mode))
        return {};
    if (S_ISLNK(mode))
        return QStringLiteral("è un collegamento simbolico");
    if (S_ISDIR(mode))
        return QStringLiteral("è una cartella");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("è un dispositivo");
    if (S_ISFIFO(mode))
        return QStringLiteral("è una coda FIFO");
    return QStringLiteral("non è un file ordinario");
}

QString refusal(const QString& fileName, const QString& kind) {
    return QStringLiteral("\"%1\" %2, non un file ordinario: non viene scritto e resta com'è").arg(fileName, kind);
}

void syncFolderOf(const QString& fileName) {
    syncFolderEntries({QFileInfo(fileName).absolutePath()});
}

// A dot and six of 62 letters and digits, such as ".aB3xY9"; removeStaleTemporaries() recognises
// this shape, so the two must change together. The - 1 leaves out the string's closing NUL.
QString randomSuffix() {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix = QStringLiteral(".");
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return suffix;
}

// File systems without the two-name forms of rename (network shares) answer one of these.
bool unsupported(int code) {
    return code == EINVAL || code == ENOSYS || code == EOPNOTSUPP;
}

} // namespace

// The first failure is kept, as later ones are often its consequences. Zero means no failure, so
// an error without a code is stored as EIO.
void SaveFileDevice::noteFailure(int code) {
    if (m_failure == 0)
        m_failure = code == 0 ? EIO : code;
}

qint64 SaveFileDevice::writeData(const char* data, qint64 length) {
    // Cleared so that a short write which sets no code is not blamed on an older error.
    errno = 0;
    const qint64 written = QFile::writeData(data, length);
    // Read at once: nothing between the failed system call and here sets it again.
    if (written != length)
        noteFailure(errno);
    return written;
}

QString refusalToWrite(const QString& fileName) {
    struct stat info {};
    if (::lstat(nativeName(fileName).constData(), &info) != 0)
        return {}; // missing, or unreachable: the save itself reports what goes wrong
    const QString kind = notRegularKind(info.st_mode);
    return kind.isEmpty() ? QString() : refusal(fileName, kind);
}

SaveFile::SaveFile(QString fileName, QString temporarySuffix, Durability durability)
    : m_fileName(std::move(fileName)), m_temporarySuffix(std::move(temporarySuffix)), m_durability(durability) {}

SaveFile::~SaveFile() {
    if (m_state != State::Committed)
        cancel();
}

// Returns false so that callers can record the error and leave in one statement.
bool SaveFile::fail(const QString& error) {
    m_error = error;
    return false;
}

bool SaveFile::failWriting(int code) {
    return fail(QStringLiteral("impossibile scrivere \"%1\": %2").arg(m_fileName, systemErrorText(code, m_fileName)));
}

bool SaveFile::open() {
    if (m_state != State::Closed)
        return fail(QStringLiteral("salvataggio di \"%1\" già avviato").arg(m_fileName));
    if (m_fileName.isEmpty())
        return fail(QStringLiteral("nome del file non indicato"));
    struct stat existing {};
    const bool exists = ::lstat(nativeName(m_fileName).constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return fail(refusal(m_fileName, notRegularKind(existing.st_mode)));

    int fd = -1;
    // A random name already taken gives EEXIST and another draw, up to 100; a fixed suffix gets
    // one attempt, since the next would use the same name.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        m_temporaryName = m_fileName + (m_temporarySuffix.isEmpty() ? randomSuffix() : m_temporarySuffix);
        const QByteArray name = nativeName(m_temporaryName);
        if (!m_temporarySuffix.isEmpty())
            ::unlink(name.constData()); // a fixed name left by an interrupted run; a link goes, not its target
        // O_EXCL makes the open fail unless it creates the file itself, so bytes never land in
        // something already under that name.
        fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || !m_temporarySuffix.isEmpty()))
            break;
    }
    if (fd < 0) {
        // Taken before anything else can change errno.
        const int code = errno;
        m_temporaryName.clear();
        return failWriting(code);
    }
    // The final name will lead to a new file, which would otherwise get default permissions: a
    // target with mode 0640 keeps 0640.
    if (exists)
        (void)::fchmod(fd, existing.st_mode & 07777);
    m_temporary.setFileName(m_temporaryName);
    // The same device serves a save opened again after a failure; the old error must not fail the
    // new one.
    m_temporary.forgetFailure();
    if (!m_temporary.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        const int code = errno;
        ::close(fd);
        removeTemporary();
        return failWriting(code);
    }
    m_state = State::Writing;
    return true;
}

bool SaveFile::write(const QByteArray& bytes) {
    if (m_state != State::Writing)
        return fail(QStringLiteral("salvataggio di \"%1\" non aperto").arg(m_fileName));
    // After a failure the state stays Writing; finishWriting() later finds the noted code and
    // refuses the save.
    if (m_temporary.write(bytes) == bytes.size())
        return true;
    return failWriting(m_temporary.failure());
}

// Returns true at once when already Written, so commit() or handOver() may follow an earlier call.
bool SaveFile::finishWriting() {
    if (m_state == State::Written)
        return true;
    if (m_state != State::Writing)
        return fail(QStringLiteral("salvataggio di \"%1\" non aperto").arg(m_fileName));
    // A write that failed earlier counts even when its caller went on: its bytes are missing.
    if (m_temporary.failure() == 0) {
        // Flush comes before fsync, which covers just what the system has received: bytes still in
        // Qt's buffer would be missed.
        errno = 0;
        if (!m_temporary.flush())
            m_temporary.noteFailure(errno);
        else if (m_durability == Durability::Synced && ::fsync(m_temporary.handle()) != 0)
            m_temporary.noteFailure(errno);
    }
    const int failure = m_temporary.failure();
    m_temporary.close();
    if (failure != 0) {
        removeTemporary();
        m_state = State::Closed;
        return failWriting(failure);
    }
    m_state = State::Written;
    return true;
}

bool SaveFile::commit() {
    if (!finishWriting())
        return false;
    // On failure the temporary goes and the save is Closed, so open() may start it afresh.
    if (!replaceFinalName()) {
        removeTemporary();
        m_state = State::Closed;
        return false;
    }
    m_state = State::Committed;
    // The new name is recorded in the folder, which syncing the file's own bytes does not cover.
    if (m_durability == Durability::Synced)
        syncFolderOf(m_fileName);
    return true;
}

bool SaveFile::handOver() {
    if (!finishWriting())
        return false;
    // The finished file stays under its temporary name; forgetting that name and becoming
    // Committed keeps cancel() and the destructor from deleting it.
    m_temporaryName.clear();
    m_state = State::Committed;
    return true;
}

// Renames without replacing when the final name is free, swaps when a regular file has it, and
// falls back to plain rename where the flags are unsupported.
bool SaveFile::replaceFinalName() {
    const QByteArray temporary = nativeName(m_temporaryName);
    const QByteArray final = nativeName(m_fileName);
    // A few rounds: the name may appear or go between the look and the rename.
    for (int round = 0; round < 3; ++round) {
        struct stat info {};
        if (::lstat(final.constData(), &info) != 0) {
            if (errno != ENOENT)
                return failWriting(errno);
            if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, final.constData(), RENAME_NOREPLACE) == 0)
                return true;
            // Something took the name since the look; the next round examines it and goes the swap
            // way.
            if (errno == EEXIST)
                continue;
            if (!unsupported(errno))
                break;
            return ::rename(temporary.constData(), final.constData()) == 0 || failWriting(errno);
        }
        if (!S_ISREG(info.st_mode))
            return fail(refusal(m_fileName, notRegularKind(info.st_mode)));
        // Swapped, not overwritten: what was under the final name is now under the temporary
        // name, where it is looked at before it goes.
        if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, final.constData(), RENAME_EXCHANGE) == 0) {
            struct stat old {};
            if (::lstat(temporary.constData(), &old) == 0 && S_ISREG(old.st_mode)) {
                ::unlink(temporary.constData());
                return true;
            }
            // Planted after the look: put back where it was, untouched.
            ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, final.constData(), RENAME_EXCHANGE);
            // After the swap back the temporary name holds this save's own bytes again, and those
            // are what commit() removes.
            return fail(refusal(m_fileName, notRegularKind(old.st_mode)));
        }
        if (errno == ENOENT)
            continue;
        if (!unsupported(errno))
            break;
        return ::rename(temporary.constData(), final.constData()) == 0 || failWriting(errno);
    }
    // Also reached after three lost rounds, with errno still EEXIST or ENOENT from the last
    // rename.
    return failWriting(errno);
}

void SaveFile::cancel() {
    if (m_state == State::Committed)
        return;
    m_temporary.close();
    removeTemporary();
    m_state = State::Closed;
}

void SaveFile::removeTemporary() {
    if (!m_temporaryName.isEmpty())
        ::unlink(nativeName(m_temporaryName).constData());
    // An empty name makes a second call harmless.
    m_temporaryName.clear();
}

bool saveFile(const QString& fileName, const QByteArray& bytes, QString* error, Durability durability) {
    SaveFile file(fileName, {}, durability);
    // Stops at the first step that fails, whose text becomes *error; the destructor then clears
    // up.
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

QStringList removeStaleTemporaries(const QString& folder, const QStringList& patterns, int minimumAgeSecs,
                                   const QStringList& keptSuffixes) {
    static const QRegularExpression temporarySuffix(QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    QStringList filters;
    for (const QString& pattern : patterns)
        filters << pattern + QStringLiteral(".??????");
    // With 3600, files changed within the last hour stay, as a save under way may still own them.
    const QDateTime staleBefore = QDateTime::currentDateTimeUtc().addSecs(-minimumAgeSecs);
    QStringList removed;
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(filters, QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        // The filter's six question marks accept any characters: "a.dat.ab-cde" is listed but
        // dropped here.
        if (!temporarySuffix.match(entry.fileName()).hasMatch() || entry.lastModified().toUTC() > staleBefore)
            continue;
        // A real ending can have the same shape, such as ".backup"; listing it in keptSuffixes
        // spares it.
        if (std::any_of(keptSuffixes.begin(), keptSuffixes.end(),
                        [&](const QString& suffix) { return entry.fileName().endsWith(suffix); }))
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            removed << entry.fileName();
    }
    return removed;
}

} // namespace platform
