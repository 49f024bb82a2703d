#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

// The students and archives folders of a data tree, file by file, for the kill tests: what a
// killed writer left is compared whole with the tree before and after it.
namespace datatree {

using Tree = QMap<QString, QByteArray>; // file name under the tree: bytes

inline const QStringList kFolders = {QStringLiteral("Allievi/"), QStringLiteral("Schede/")};

// Everything but the list's lock, which a killed writer leaves behind for the next to take over.
inline Tree read(const QString& root) {
    Tree tree;
    for (const QString& folder : kFolders)
        for (const QString& name : QDir(root + folder).entryList(QDir::Files | QDir::System | QDir::Hidden)) {
            if (name == QLatin1String("Allievi.lck"))
                continue;
            QFile file(root + folder + name);
            tree.insert(folder + name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<illeggibile>"));
        }
    return tree;
}

inline void write(const QString& root, const Tree& tree) {
    for (const QString& folder : kFolders) {
        QDir(root + folder).removeRecursively();
        QDir().mkpath(root + folder);
    }
    for (auto it = tree.begin(); it != tree.end(); ++it) {
        QFile file(root + it.key());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(it.value()), it.value().size());
    }
}

} // namespace datatree
