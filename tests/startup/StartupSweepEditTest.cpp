#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "startup/StartupSweep.h"
#include "students/StudentFilesChange.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

void put(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray get(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A student's edit killed before its journal leaves its new contents beside the files and a
// replaced archive moved aside: the program's start undoes it, the tree as it was.
TEST(StartupSweep, AnEditCutShortBeforeItsJournalIsUndoneAtTheNextStart) {
    ResetGlobalsForTesting();
    TestFolder tree;
    installPaths().PathStu = tree.path() + QStringLiteral("Allievi/");
    installPaths().PathAll = tree.path() + QStringLiteral("Schede/");
    QDir().mkpath(installPaths().PathStu);
    QDir().mkpath(installPaths().PathAll);
    put(installPaths().PathStu + "Allievi.rec", "elenco");
    put(installPaths().PathStu + "Allievi.rec.vt-new", "elenco modificato");
    put(installPaths().PathAll + "NQA0002.RKD", "archivio della nuova categoria");
    put(installPaths().PathAll + "NQA0002.RKD.vt-old", "archivio");

    sweepLeftovers({installPaths().PathStu, installPaths().PathAll}, installPaths().PathStu, installPaths().PathAll);

    EXPECT_EQ(get(installPaths().PathStu + "Allievi.rec"), "elenco");
    EXPECT_EQ(get(installPaths().PathAll + "NQA0002.RKD"), "archivio");
    EXPECT_EQ(QDir(installPaths().PathStu).entryList(QDir::Files), QStringList({"Allievi.rec"}));
    EXPECT_EQ(QDir(installPaths().PathAll).entryList(QDir::Files), QStringList({"NQA0002.RKD"}));
    ResetGlobalsForTesting();
}
