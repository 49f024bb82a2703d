/*
 * Runs the file functions of rkTools and windowTools on real files in a temporary tree. A name
 * such as C:\Dati\x stands for root/C/Dati/x below tmp, so the tests create files by their real
 * path, call the functions mostly with the Windows form and look at the real path again. Deletion
 * is confined to the data folders by deletionAllowed, and canary files inside and outside them
 * show that refused calls removed nothing.
 */
#include "ToolboxFixture.h"

#include "core/LocalPath.h"
#include "support/FakeClock.h"
#include "toolbox/DeletionGuard.h"
#include "toolbox/TrkTools.h"
#include "toolbox/ui/WindowTools.h"

#include <QTemporaryDir>

#include <sys/file.h>

using ToolsFiles = ToolboxTest;

TEST_F(ToolsFiles, DelDirNeverLeavesTheDataFolders) {
    const QString canary = makeFile("C/Vantorigo/canary.txt");
    QTemporaryDir outside;
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(outside.path() + "/canary.txt").open(QIODevice::WriteOnly);
    const QString previous = QDir::currentPath();
    // The current folder is a data folder with a canary in it, so resolving "" or "." against it
    // would hit real data.
    QDir::setCurrent(tmp.path() + "root/C/Vantorigo");
    // Each of these reaches too far: "C:\Vantorigo\.." climbs back to the drive, and the last
    // entry is the root that holds all drives.
    const QStringList refused = {"", "/", ".", "C:\\", "C:\\Vantorigo\\..", outside.path(), tmp.path() + "root"};
    for (const QString& dir : refused) {
        // The guard is checked first, so a broken guard fails here instead of deleting anything.
        ASSERT_FALSE(deletionAllowed(localPath(dir))) << dir.toStdString();
        EXPECT_FALSE(rkTools.DelDir(dir)) << dir.toStdString();
    }
    // The current folder belongs to the whole process, so it must be put back for the tests that
    // follow.
    QDir::setCurrent(previous);
    EXPECT_TRUE(QFile::exists(canary));
    EXPECT_TRUE(QFile::exists(outside.path() + "/canary.txt"));

    makeFile("C/Vantorigo/Vecchi/sub/a.rkd");
    // A folder below a data folder may go, with its contents and despite the trailing separator,
    // while the canary beside it stays.
    EXPECT_TRUE(rkTools.DelDir("C:\\Vantorigo\\Vecchi\\"));
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "root/C/Vantorigo/Vecchi"));
    EXPECT_TRUE(QFile::exists(canary));
    EXPECT_FALSE(rkTools.DelDir("C:\\Vantorigo\\Vecchi\\")) << "already gone";
}

TEST_F(ToolsFiles, DelDirDoesNotFollowALinkOutOfTheDataFolders) {
    QTemporaryDir outside;
    QFile(outside.path() + "/canary.txt").open(QIODevice::WriteOnly);
    makeFile("C/Vantorigo/keep.txt");
    // The link's own path lies inside the data folders but its target doesn't, so a check of the
    // path text alone would let the outside canary be deleted.
    ASSERT_TRUE(QFile::link(outside.path(), tmp.path() + "root/C/Vantorigo/link"));
    EXPECT_FALSE(rkTools.DelDir("C:\\Vantorigo\\link"));
    EXPECT_TRUE(QFile::exists(outside.path() + "/canary.txt"));
}

TEST_F(ToolsFiles, PurgeFilesCountsWholeCalendarDays) {
    ScopedFakeClock clock(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    struct Case {
        const char* name;
        QDateTime modified;
        bool deleted;
    };
    const QDate today(2026, 3, 15);
    // With a limit of 5 days only the dates count, not the hours. At 10:00 on 15 March, a.log from
    // 10 March 23:59 is less than four and a half days old and is deleted, while d.log from 11
    // March 00:01 is barely ten hours short of four full days more recent than the limit allows
    // and is kept. A date in the future is kept as well.
    const Case cases[] = {
        {"a.log", QDateTime(today.addDays(-5), QTime(23, 59)), true},
        {"b.log", QDateTime(today.addDays(-5), QTime(0, 0)), true},
        {"c.log", QDateTime(today.addDays(-30), QTime(12, 0)), true},
        {"d.log", QDateTime(today.addDays(-4), QTime(0, 1)), false},
        {"e.log", QDateTime(today.addDays(-4), QTime(23, 59)), false},
        {"f.log", QDateTime(today.addDays(1), QTime(8, 0)), false},
    };
    for (const Case& c : cases)
        setModified(makeFile(QStringLiteral("C/Vantorigo/ErrorLog/") + c.name), c.modified);
    const QString old = makeFile("C/Vantorigo/ErrorLog/old.txt");
    setModified(old, QDateTime(today.addDays(-50), QTime(1, 0)));
    // A folder whose name fits the pattern must neither be removed nor raise the count of 3.
    QDir().mkpath(tmp.path() + "root/C/Vantorigo/ErrorLog/folder.log");

    EXPECT_EQ(rkTools.PurgeFiles("C:\\Vantorigo\\ErrorLog\\*.log", 5, false), 3);
    for (const Case& c : cases)
        EXPECT_EQ(!QFile::exists(tmp.path() + "root/C/Vantorigo/ErrorLog/" + c.name), c.deleted) << c.name;
    EXPECT_TRUE(QFile::exists(old));
    EXPECT_TRUE(QFileInfo(tmp.path() + "root/C/Vantorigo/ErrorLog/folder.log").isDir());
}

TEST_F(ToolsFiles, PurgeFilesLeavesFilesOutsideTheDataFoldersAlone) {
    ScopedFakeClock clock;
    QTemporaryDir outside;
    const QString file = outside.path() + "/old.log";
    QFile(file).open(QIODevice::WriteOnly);
    // The file is far older than 5 days, so only its location can save it. The refusal shows as
    // -1, which can't be mistaken for a count.
    setModified(file, clock.clock.now().addDays(-100));
    EXPECT_EQ(rkTools.PurgeFiles(outside.path() + "/*.log", 5, true), -1);
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(ToolsFiles, FileDeleteRawNeedsAMatchAndDeletesEveryOne) {
    // Without a match the result is false, not an empty success.
    EXPECT_FALSE(rkTools.FileDeleteRaw("C:\\Tmp\\*.tmp"));
    const QString a = makeFile("C/Tmp/a.TMP");
    const QString hidden = makeFile("C/Tmp/.b.tmp");
    const QString keep = makeFile("C/Tmp/c.txt");
    // Upper case, a leading dot or a missing write permission must not keep a matching file from
    // being deleted.
    QFile(a).setPermissions(QFileDevice::ReadOwner);
    EXPECT_TRUE(rkTools.FileDeleteRaw("C:\\Tmp\\*.tmp"));
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_FALSE(QFile::exists(hidden));
    EXPECT_TRUE(QFile::exists(keep));
}

TEST_F(ToolsFiles, FileCopyReportsFailuresAndReplacesTheTarget) {
    const QString source = makeFile("C/Dati/master.rkd", "nuovo contenuto");
    const QString target = makeFile("C/Copie/master.rkd", "vecchio");
    // The target already exists here: a missing source must be noticed before the old content is
    // touched.
    EXPECT_FALSE(rkTools.sFileCopy("C:\\Dati\\manca.rkd", "C:\\Copie\\master.rkd"));
    EXPECT_EQ(readAll(target), "vecchio");
    // A missing target folder makes the copy fail.
    EXPECT_FALSE(rkTools.sFileCopy(source, tmp.path() + "root/C/Nessuna/Cartella/x.rkd"));
    EXPECT_TRUE(rkTools.sFileCopy("C:\\Dati\\MASTER.RKD", "C:\\Copie\\master.rkd"));
    EXPECT_EQ(readAll(target), "nuovo contenuto");
}

TEST_F(ToolsFiles, SizesAndListingsOfATree) {
    makeFile("C/Alb/uno.jpg", "12345");
    makeFile("C/Alb/Sub/due.jpg", "123");
    makeFile("C/Alb/.nascosto", "12");
    makeFile("C/Alb/.cache/tre.jpg", "1");
    // The pattern ignores case and stays in the given folder: uno.jpg counts with 5 bytes,
    // Sub/due.jpg doesn't.
    EXPECT_EQ(rkTools.GetFileSize("C:\\Alb\\*.JPG"), 5);
    EXPECT_EQ(rkTools.GetFileSize("C:\\Alb\\manca.jpg"), 0);
    // The folder size includes hidden entries: 5 + 3 + 2 + 1 = 11.
    EXPECT_EQ(rkTools.FolderSize("C:\\Alb"), 11);

    QStringList files;
    qint64 total = 0;
    rkTools.GetFilesFromDirectory("C:\\Alb", files, total);
    const QString alb = tmp.path() + "root/C/Alb";
    // The listing descends into Sub but skips .nascosto and all of .cache, so its total is 5 + 3 =
    // 8.
    EXPECT_EQ(files, QStringList({alb + "/Sub/due.jpg", alb + "/uno.jpg"}));
    EXPECT_EQ(total, 8);
}

TEST_F(ToolsFiles, FileExistenceAndUse) {
    const QString file = makeFile("C/Dati/Allievi.rec");
    EXPECT_TRUE(rkTools.rkFileExists("C:\\DATI\\allievi.REC"));
    EXPECT_FALSE(rkTools.rkFileExists("C:\\Dati"));
    EXPECT_FALSE(rkTools.rkFileExists(""));
    EXPECT_FALSE(rkTools.IsFileInUse("C:\\Dati\\manca.rec"));
    EXPECT_FALSE(rkTools.IsFileInUse(file));
    QFile holder(file);
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
    // An flock lock belongs to the open file, not to the process, so holder can block the probe
    // from within the same test. It must stay open until the check, because closing it gives up
    // the lock.
    ASSERT_EQ(::flock(holder.handle(), LOCK_EX), 0);
    EXPECT_TRUE(rkTools.IsFileInUse(file));
}

TEST_F(ToolsFiles, ShellOperationsCopyMoveRenameAndDelete) {
    makeFile("C/Da/a.txt", "A");
    makeFile("C/Da/Sub/b.txt", "B");
    const QString root = tmp.path() + "root/C/";
    EXPECT_TRUE(rkTools.CopyDir("C:\\Da", "C:\\Copia"));
    EXPECT_EQ(readAll(root + "Copia/Sub/b.txt"), "B");
    // These steps build on each other. Operation 2 with a wildcard brings a.txt but not Sub into
    // the new folder Solo, 4 then renames that file, and 3 removes a whole tree without needing a
    // target.
    EXPECT_TRUE(windowTools.FileOperation("C:\\Da\\*.txt", "C:\\Solo", 2));
    EXPECT_TRUE(QFile::exists(root + "Solo/a.txt"));
    EXPECT_FALSE(QFile::exists(root + "Solo/Sub"));
    EXPECT_TRUE(windowTools.FileOperation("C:\\Solo\\a.txt", "C:\\Solo\\z.txt", 4));
    EXPECT_EQ(readAll(root + "Solo/z.txt"), "A");
    EXPECT_TRUE(rkTools.MoveDir("C:\\Copia", "C:\\Spostata"));
    EXPECT_FALSE(QFile::exists(root + "Copia"));
    EXPECT_EQ(readAll(root + "Spostata/a.txt"), "A");
    EXPECT_TRUE(windowTools.FileOperation("C:\\Spostata", "", 3));
    EXPECT_FALSE(QFile::exists(root + "Spostata"));
    EXPECT_FALSE(windowTools.FileOperation("C:\\Manca\\*.*", "C:\\Solo", 1));
}

TEST_F(ToolsFiles, SpecialFoldersComeWithoutTrailingSeparator) {
    EXPECT_EQ(rkTools.GetAllUsersComDocDataPath(), tmp.path() + "root/C/Users/Public/Documents");
    EXPECT_EQ(rkTools.GetAllUsersComAppDataPath(), tmp.path() + "root/C/ProgramData");
    // These two follow the XDG variables of the environment, while the two above lie on the mapped
    // drive C.
    EXPECT_EQ(rkTools.GetNoRoamLocalAppDataPath(), qEnvironmentVariable("XDG_DATA_HOME"));
    EXPECT_EQ(rkTools.GetRoamingUserAppDataPath(), qEnvironmentVariable("XDG_CONFIG_HOME"));
}
