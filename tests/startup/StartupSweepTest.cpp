#include "backup/BackupTree.h"

#include "backup/BackupRestore.h"
#include "backup/RestoreJournal.h"
#include "backup/VtbWriter.h"
#include "platform/InstallerCopies.h"
#include "startup/StartupSweep.h"
#include "students/StudentsListLock.h"
#include "support/FileTimes.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

// A restore killed while it stages its files (a power cut, a kill) leaves their copies and the
// students list's lock, an update its private copy; the next start of the program clears them and
// the tree is as it was.
TEST(StartupSweep, ARestoreKilledMidwayLeavesNothingAfterTheNextStart) {
    BackupTree tree;
    QList<VtbSource> sources;
    for (const char* name : {"Allievi.rec", "NQA0001.RKD", "STS0001.RKD", "NQA0002.RKD"}) {
        sources.append({tree.dir.path() + "/src/" + name, name});
        BackupTree::put(sources.last().path, "nel backup " + QByteArray(name));
    }
    const QString file = tree.dir.path() + "/b.vtb";
    ASSERT_TRUE(VtbWriter().write(file, sources));
    BackupTree::put(tree.stu + "Allievi.rec", "lista");
    BackupTree::put(tree.all + "NQA0001.RKD", "archivio");
    const QMap<QString, QByteArray> before = tree.snapshot();

    const pid_t restorer = fork();
    if (restorer == 0) {
        BackupRestore restore;
        restore.progress = [](int done, int) {
            if (done == 2)
                _exit(0); // killed after its second file
        };
        StudentsListLock lock(tree.stu);
        if (restore.check(file) && lock.acquire())
            restore.restore(tree.stu, tree.all);
        _exit(1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(restorer, &status, 0), restorer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the restore stopped mid-way";
    // The first two files are staged; the other workers may have staged more meanwhile.
    QStringList copies;
    for (const QString& folder : {tree.stu, tree.all})
        for (const QFileInfo& copy : QDir(folder).entryInfoList({"*.vtbrst"}, QDir::Files | QDir::Hidden))
            copies << copy.absoluteFilePath();
    for (const char* first : {"NQA0001.RKD", "STS0001.RKD"})
        ASSERT_TRUE(copies.contains(RestoreJournal::stagedName(tree.all + first))) << qPrintable(copies.join('\n'));
    ASSERT_TRUE(QFileInfo(StudentsListLock::fileName(tree.stu)).isFile());

    // An update started by an earlier run left its private copy too.
    BackupTree::put(tree.dir.path() + "/vantorigo_9.99.999_amd64.deb", "setup");
    BackupTree::put(tree.dir.path() + "/vantorigo_9.99.999_amd64.deb.sig", "firma");
    const QString installer = platform::copyInstallerPrivately(tree.dir.path() + "/vantorigo_9.99.999_amd64.deb", 100);
    ASSERT_FALSE(installer.isEmpty());

    // The program starts again a while later.
    const QDateTime twoHoursAgo = QDateTime::currentDateTime().addSecs(-7200);
    for (const QString& old : copies + QStringList{QFileInfo(installer).absolutePath()})
        ASSERT_TRUE(setFileTimes(old, twoHoursAgo, twoHoursAgo));
    const SweepReport report = sweepLeftovers({tree.stu, tree.all}, tree.stu, tree.all);
    EXPECT_EQ(report.removed.size(), 1) << qPrintable(report.removed.join('\n'));
    EXPECT_FALSE(report.restore.isEmpty());
    EXPECT_FALSE(report.restoreNotice.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(installer));
    EXPECT_EQ(tree.snapshot(), before);
    StudentsListLock next(tree.stu, 0);
    EXPECT_TRUE(next.acquire()) << qPrintable(next.errorString());
}

// A restore that cannot be finished (the list saved again under its name meanwhile) keeps its old
// files moved aside and its staged ones for the teacher to look into: they have the form of an
// interrupted save's copies, and the sweep of those takes none of them, however old.
TEST(StartupSweep, AStuckRestoresAsideAndStagedFilesAreSparedHoweverOld) {
    BackupTree tree;
    const QString list = tree.stu + "Allievi.rec";
    const QString archive = tree.all + "NQA0001.RKD";
    const QList<std::pair<QString, QByteArray>> files = {{list, "elenco vecchio"},
                                                         {archive, "archivio vecchio"},
                                                         {RestoreJournal::stagedName(list), "elenco nuovo"},
                                                         {RestoreJournal::stagedName(archive), "archivio nuovo"}};
    const QDateTime lastMonth = QDateTime::currentDateTime().addDays(-30);
    for (const auto& [path, bytes] : files) {
        BackupTree::put(path, bytes);
        ASSERT_TRUE(setFileTimes(path, lastMonth, lastMonth));
    }
    RestoreJournal journal(tree.stu, tree.all);
    ASSERT_TRUE(journal.record(
        {{BackupFolder::Archives, "NQA0001.RKD", false, 14}, {BackupFolder::Students, "Allievi.rec", false, 12}}))
        << qPrintable(journal.errorString());
    for (const QString& target : {list, archive})
        ASSERT_TRUE(QFile::rename(target, RestoreJournal::asideName(target)));
    BackupTree::put(list, "elenco salvato dopo");
    const QMap<QString, QByteArray> before = tree.snapshot();

    const SweepReport report = sweepLeftovers({tree.stu, tree.all}, tree.stu, tree.all);

    EXPECT_TRUE(report.restore.startsWith("Ripristino interrotto non concluso")) << qPrintable(report.restore);
    EXPECT_EQ(report.removed, QStringList());
    EXPECT_EQ(tree.snapshot(), before);
}

// Another station may be saving over the share right now: a save's temporary younger than a
// minute stays, an older one goes, in every data folder swept.
TEST(StartupSweep, ASavesTemporaryGoesOnlyOnceAMinuteOld) {
    BackupTree tree;
    struct Case {
        QString path;
        int ageSecs;
        bool removed;
    };
    const Case cases[] = {
        {tree.stu + "Allievi.rec.Ab12Cd", 20, false}, {tree.stu + "Allievi.rec.Zz98Yy", 120, true},
        {tree.all + "NQA0001.RKD.q1w2e3", 40, false}, {tree.all + "NQA0001.RKD.x9Y8z7", 120, true},
        {tree.bak + "Backup.vtb.k3j4h5", 40, false},  {tree.bak + "Backup.vtb.m6n7b8", 3600, true},
    };
    for (const Case& c : cases) {
        BackupTree::put(c.path, "dati personali");
        const QDateTime written = QDateTime::currentDateTime().addSecs(-c.ageSecs);
        ASSERT_TRUE(setFileTimes(c.path, written, written));
    }

    const SweepReport report = sweepLeftovers({tree.stu, tree.all, tree.bak}, tree.stu, tree.all);

    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(c.path), !c.removed) << qPrintable(c.path) << " " << c.ageSecs << " s";
    EXPECT_EQ(report.removed.size(), 3) << qPrintable(report.removed.join('\n'));
}
