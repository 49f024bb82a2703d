/*
 * Copies an installer and its signature into a new folder that other users cannot enter, and
 * removes such folders later. Making a copy goes in a fixed order: the base and the folder above
 * it are made private, a folder of its own is created, then both files are copied, and a failure
 * of either takes the folder away again. The two removing functions look just below
 * installerCopiesFolder(), so a copy made below another base is left to its caller.
 */
#include "platform/InstallerCopies.h"

#include "platform/RegularFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr qint64 kLargestSignature = 4096;
constexpr qint64 kBlock = 1 << 20;
const QString kCopyPrefix = QStringLiteral("copy-");

bool fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}

// A folder of ours that nobody else can enter: made when missing, a link or a folder of another
// user is refused.
bool ownPrivateFolder(const QString& folder, QString* error) {
    if (!QDir().mkpath(folder))
        return fail(error, QStringLiteral("impossibile creare la cartella \"%1\"").arg(folder));
    struct stat st {};
    const QByteArray name = QFile::encodeName(folder);
    // lstat does not follow a link, so a link to a folder fails S_ISDIR here although mkpath
    // accepted it.
    if (lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return fail(error, QStringLiteral("la cartella \"%1\" non è una cartella privata dell'utente").arg(folder));
    // The mask takes in the setuid, setgid and sticky bits: 0755 and 02700 are both set back to
    // 0700.
    if ((st.st_mode & 07777) != 0700 && chmod(name.constData(), 0700) != 0)
        return fail(error, QStringLiteral("impossibile rendere privata la cartella \"%1\"").arg(folder));
    return true;
}

bool copyRegularFile(const QString& from, const QString& to, qint64 largest, QString* error) {
    QFile in;
    if (!openRegularFile(in, from, error))
        return false;
    // Refuses a file that is too long before anything is created; the loop below counts again, as
    // the file can grow while it is copied.
    if (in.size() > largest)
        return fail(error, QStringLiteral("il file \"%1\" supera %2 byte").arg(from).arg(largest));
    QFile out(to);
    // NewOnly fails on a name that exists instead of writing over it.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(error, QStringLiteral("impossibile creare \"%1\": %2").arg(to, out.errorString()));
    qint64 copied = 0;
    while (!in.atEnd()) {
        const QByteArray block = in.read(kBlock);
        copied += block.size();
        // An empty block before the end is a failed read, and stopping on it also keeps the loop
        // from running forever. The block that passes the limit is not written.
        if (block.isEmpty() || copied > largest || out.write(block) != block.size())
            return fail(error, QStringLiteral("copia di \"%1\" non riuscita").arg(from));
    }
    // Writes are buffered, so a full disk may show only here.
    if (!out.flush())
        return fail(error, QStringLiteral("copia di \"%1\" non riuscita").arg(from));
    // An installer that runs by itself keeps its executable bit, for its owner only.
    if (QFileInfo(from).isExecutable())
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

} // namespace

QString installerCopiesFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/Vantorigo/updates");
}

QString copyInstallerPrivately(const QString& installer, qint64 largest, QString* error) {
    return copyInstallerInto(installerCopiesFolder(), installer, largest, error);
}

QString copyInstallerInto(const QString& base, const QString& installer, qint64 largest, QString* error) {
    // The folder above comes first: whoever can write to it could swap the base for another
    // folder. Both end with mode 0700.
    if (!ownPrivateFolder(QFileInfo(base).absolutePath(), error) || !ownPrivateFolder(base, error))
        return {};
    // mkdtemp writes the six characters it chose over the X's in this array, so the folder's name
    // is read back from it.
    QByteArray pattern = QFile::encodeName(base + QLatin1Char('/') + kCopyPrefix + QStringLiteral("XXXXXX"));
    // mkdtemp makes a new folder of mode 0700, never an existing one.
    if (!mkdtemp(pattern.data())) {
        fail(error, QStringLiteral("impossibile creare una cartella in \"%1\"").arg(base));
        return {};
    }
    const QString folder = QFile::decodeName(pattern);
    const QString copy = folder + QLatin1Char('/') + QFileInfo(installer).fileName();
    const QString signature = QStringLiteral(".sig");
    if (!copyRegularFile(installer, copy, largest, error) ||
        !copyRegularFile(installer + signature, copy + signature, kLargestSignature, error)) {
        QDir(folder).removeRecursively();
        return {};
    }
    return copy;
}

void removeInstallerCopy(const QString& copy) {
    // For ".../updates/copy-AbC123/x.deb" this is "copy-AbC123", whose parent must be the copies'
    // folder. A path of another shape removes nothing.
    const QFileInfo folder(QFileInfo(copy).absolutePath());
    if (folder.absolutePath() == QFileInfo(installerCopiesFolder()).absoluteFilePath() &&
        folder.fileName().startsWith(kCopyPrefix) && !folder.isSymLink())
        QDir(folder.absoluteFilePath()).removeRecursively();
}

QStringList removeStaleInstallerCopies(qint64 minimumAgeSecs) {
    const QDateTime staleBefore = QDateTime::currentDateTimeUtc().addSecs(-minimumAgeSecs);
    QStringList removed;
    const QDir base(installerCopiesFolder());
    for (const QFileInfo& folder :
         base.entryInfoList({kCopyPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        // A folder's time changes when an entry is added or removed, so the age counts from then.
        // With 3600, one changed 3599 seconds ago stays and one of exactly 3600 goes.
        if (folder.lastModified().toUTC() > staleBefore)
            continue;
        // A folder that could be removed only in part is not reported.
        if (QDir(folder.absoluteFilePath()).removeRecursively())
            removed << folder.absoluteFilePath();
    }
    return removed;
}

} // namespace platform
