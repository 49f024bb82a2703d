/*
 * Moves a FileTree between the real disk and memory, and compares the files of two trees.
 * readTree() and writeTree() use the same relative paths and nanosecond times, so a tree written
 * can be read back and compared. dataFilesOf() drops the files that do not count before
 * differences() puts the rest into words.
 */
#include "disk/FileTreeIo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include "backup/RestoreJournal.h"

#include <sys/stat.h>

namespace powercut {

FileTree readTree(const QString& folder) {
    FileTree tree;
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        const QString path = root.relativeFilePath(entry.absoluteFilePath());
        if (entry.isDir()) {
            tree.folders << path;
            continue;
        }
        QFile file(entry.absoluteFilePath());
        // A file that cannot be opened stays in the tree with a marker as its bytes, so that a
        // comparison shows it as changed, not as missing.
        tree.files.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
        struct stat info {};
        if (::stat(QFile::encodeName(entry.absoluteFilePath()).constData(), &info) == 0)
            tree.times.insert(path, qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec);
    }
    tree.folders.sort();
    return tree;
}

// Stops at the first failure, with the folder partly filled. The folders are made first because
// opening a file does not create its parent.
bool writeTree(const FileTree& tree, const QString& folder, QString* error) {
    QDir(folder).removeRecursively();
    const QDir root(folder);
    bool ok = root.mkpath(QStringLiteral("."));
    for (const QString& sub : tree.folders)
        ok = ok && root.mkpath(sub);
    for (auto it = tree.files.cbegin(); ok && it != tree.files.cend(); ++it) {
        QFile file(root.filePath(it.key()));
        // Flushed before the time is set: bytes still buffered would reach the file at close and
        // move its time on again.
        ok = file.open(QIODevice::WriteOnly) && file.write(it.value()) == it.value().size() && file.flush();
        const qint64 time = tree.times.value(it.key());
        // The access time is left alone. The nanoseconds are split for the call: 1500000000
        // becomes 1 s and 500000000 ns.
        const struct timespec times[2] = {{0, UTIME_OMIT}, {time / 1000000000, time % 1000000000}};
        if (ok && time != 0)
            ok = ::futimens(file.handle(), times) == 0;
        if (!ok)
            *error = QStringLiteral("\"%1\": %2").arg(file.fileName(), file.errorString());
    }
    if (!ok && error->isEmpty())
        *error = QStringLiteral("folders of \"%1\" not made").arg(folder);
    return ok;
}

} // namespace powercut

namespace powercut {

QMap<QString, QByteArray> dataFilesOf(const FileTree& tree) {
    // Matches a dot and exactly six letters or digits at the end: "a.k3Xz9Q" but not "a.json".
    static const QRegularExpression temporary(QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    const QStringList restoreFiles = RestoreJournal::leftoverSuffixes();
    QMap<QString, QByteArray> files;
    for (auto it = tree.files.cbegin(); it != tree.files.cend(); ++it) {
        // A restore suffix overrides the six-character pattern, but not the ".lck" ending.
        const bool restoreFile = std::any_of(restoreFiles.begin(), restoreFiles.end(),
                                             [&](const QString& suffix) { return it.key().endsWith(suffix); });
        if (it.key().endsWith(QLatin1String(".lck")) || (temporary.match(it.key()).hasMatch() && !restoreFile))
            continue;
        files.insert(it.key(), it.value());
    }
    return files;
}

QString differences(const QMap<QString, QByteArray>& now, const QMap<QString, QByteArray>& expected) {
    QStringList missing, extra, changed;
    // Each name lands in one list at most. Equal maps still give the three labels, so test the
    // maps and not this text for emptiness.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        if (!now.contains(it.key()))
            missing << it.key();
        else if (now.value(it.key()) != it.value())
            changed << it.key();
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (!expected.contains(it.key()))
            extra << it.key();
    return QStringLiteral("missing: %1; in excess: %2; other bytes: %3")
        .arg(missing.join(QLatin1Char(' ')), extra.join(QLatin1Char(' ')), changed.join(QLatin1Char(' ')));
}

} // namespace powercut
