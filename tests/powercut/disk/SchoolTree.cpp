/*
 * Builds a school's file tree in memory, repeatable from two numbers, and turns such a tree into a
 * backup file. The bytes come from BackupTree, asked for by seed and size. writeBackupOf puts the
 * tree on disk first, because VtbWriter is given paths, not bytes.
 */
#include "disk/SchoolTree.h"

#include "backup/BackupTree.h"
#include "backup/VtbWriter.h"
#include "disk/FileTreeIo.h"

#include <QFileInfo>

namespace powercut {

namespace {

QByteArray contents(int seed, int size) {
    return BackupTree::contents(seed, size);
}

} // namespace

FileTree schoolTree(int seed, int students) {
    FileTree tree;
    tree.folders = QStringList{QStringLiteral("Allievi"), QStringLiteral("Schede")};
    // Numbers the files across both loops: seed 3 gives 3001 to 3003 to the lists, then 3004 and
    // 3005 to student 1. Neighbouring seeds share no number while n stays below 1000, that is up
    // to 498 students.
    int n = 0;
    for (const char* name : {"Allievi.rec", "Allievi0.Rec", "Allievi1.Rec"})
        tree.files.insert(QStringLiteral("Allievi/") + QLatin1String(name),
                          contents(seed * 1000 + ++n, 900 + 37 * students));
    for (int s = 1; s <= students; ++s) {
        const QString code = QStringLiteral("%1").arg(s, 4, 10, QLatin1Char('0'));
        tree.files.insert(QStringLiteral("Schede/NQA%1.RKD").arg(code), contents(seed * 1000 + ++n, 2000 + 37 * s));
        tree.files.insert(QStringLiteral("Schede/STS%1.RKD").arg(code),
                          contents(seed * 1000 + ++n, 300 + 11 * s * seed));
    }
    return tree;
}

bool writeBackupOf(const FileTree& tree, const QString& workFolder, const QString& file, QString* error) {
    if (!writeTree(tree, workFolder, error))
        return false;
    QList<VtbSource> sources;
    // Sources carry bare names: "Schede/NQA0001.RKD" goes in as "NQA0001.RKD".
    for (const QString& name : tree.files.keys())
        sources.append({workFolder + QLatin1Char('/') + name, QFileInfo(name).fileName()});
    VtbWriter writer;
    if (writer.write(file, sources))
        return true;
    *error = writer.errorString();
    return false;
}

} // namespace powercut
