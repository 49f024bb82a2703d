/*
 * Keeps a student's archive and history under free names beside the originals, by renaming or by
 * copying. Both entry points share one routine, which takes the way to keep a file and the
 * matching way to undo it, and sets the success flag last.
 */
#include "students/ArchiviMessiDaParte.h"

#include "dataset/DataPacket.h"
#include "platform/Clock.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"
#include "students/QuizFiles.h"

#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>

namespace {

// Keeps `from` under `to`; false with the reason in error.
using Keeper = std::function<bool(const QString& from, const QString& to, QString& error)>;

bool move(const QString& from, const QString& to, QString& error) {
    QFile file(from);
    if (file.rename(to))
        return true;
    error = file.errorString();
    return false;
}

bool copy(const QString& from, const QString& to, QString& error) {
    // A file that cannot be read, or exceeds the size limit, leaves nothing written.
    const std::optional<QByteArray> bytes = platform::readRegularFile(from, datapacket::kMaxFileSize, &error);
    return bytes && platform::saveFile(to, *bytes, &error);
}

// The archive, and the history when there is one, kept under "<name>.<label>-<stamp>"; when the
// history cannot follow, the archive's keeping is undone, so that both or neither are aside.
ArchiviMessiDaParte keepAside(int code, const QString& label, const Keeper& keep, const Keeper& undo) {
    const QString archive = GetNameArkAllievo(code);
    const QString history = GetNameArkStorico(code);
    ArchiviMessiDaParte kept;
    const QString archiveAside = asideName(archive, label);
    if (!keep(archive, archiveAside, kept.errore))
        return kept;
    if (QFileInfo::exists(history)) {
        const QString historyAside = asideName(history, label);
        if (!keep(history, historyAside, kept.errore)) {
            // The undo's own error is dropped, so the caller is told why the history could not be
            // kept.
            QString ignored;
            undo(archiveAside, archive, ignored);
            return kept;
        }
        kept.storico = historyAside;
    }
    kept.archivio = archiveAside;
    kept.riuscito = true;
    return kept;
}

} // namespace

QString asideName(const QString& name, const QString& label) {
    const QString stamped = name + QLatin1Char('.') + label + QLatin1Char('-') +
                            platform::clock().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = stamped;
    // exists() follows links, so a broken link needs the second test. With the plain name and "-2"
    // taken, the result ends in "-3".
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = stamped + QLatin1Char('-') + QString::number(n);
    return candidate;
}

// A rename is undone by renaming back, so move serves for both.
ArchiviMessiDaParte MettiDaParteArchiviAllievo(int codice) {
    return keepAside(codice, QStringLiteral("bad"), move, move);
}

ArchiviMessiDaParte copyStudentArchivesAside(int code) {
    // The original never left its place, so undoing only removes the copy.
    const Keeper dropCopy = [](const QString& aside, const QString&, QString&) { return QFile::remove(aside); };
    return keepAside(code, QStringLiteral("old"), copy, dropCopy);
}
