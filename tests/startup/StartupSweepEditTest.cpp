#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "startup/StartupSweep.h"
#include "students/StudentFilesChange.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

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

// A writer killed while holding a student's lock leaves its file behind; the next start lets go
// of it, as a writer of that student would take it over. Anything else under such a name stays.
TEST(StartupSweep, AStudentsLockWhoseHolderIsGoneIsLetGoAtTheNextStart) {
    TestFolder tree;
    const QString stu = tree.path() + QStringLiteral("Allievi/");
    const QString all = tree.path() + QStringLiteral("Schede/");
    QDir().mkpath(stu);
    QDir().mkpath(all);
    put(all + "NQA0002.RKD", "archivio");
    // A lock file as its holder writes it: process, program, host; that process long gone.
    put(all + "NQA0002.lck", "2147483646\nvt-students\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    ASSERT_EQ(QFile::link(all + "NQA0002.RKD", all + "VTK0003.lck"), true);

    const SweepReport report = sweepLeftovers({stu, all}, stu, all);

    EXPECT_EQ(QDir(all).entryList(QDir::Files | QDir::System), QStringList({"NQA0002.RKD", "VTK0003.lck"}));
    EXPECT_TRUE(report.removed.join('\n').contains("NQA0002.lck")) << qPrintable(report.removed.join('\n'));
    EXPECT_EQ(get(all + "NQA0002.RKD"), "archivio");
}
