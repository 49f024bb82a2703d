#include "BackupTree.h"

#include "backup/VtbWriter.h"
#include "support/FileEvents.h"
#include "support/FileTimes.h"
#include "support/SmallFileSystem.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// `input` is what the person types; then the input ends.
ToolRun vtBackup(const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.start(QStringLiteral(VT_BACKUP_TOOL), args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(VtBackupTool, CreateListVerifyAndRestoreASchool) {
    BackupTree tree;
    BackupTree::put(tree.stu + "Allievi.rec", BackupTree::contents(1, 968));
    BackupTree::put(tree.all + "NQA0001.RKD", BackupTree::contents(2, 70000));
    BackupTree::put(tree.all + "STS0001.RKD", BackupTree::contents(3, 900));
    // The same student's stick archive: still one student.
    BackupTree::put(tree.all + "VTK0001.RKD", BackupTree::contents(4, 900));
    BackupTree::put(tree.all + "STK0001.RKD", BackupTree::contents(5, 90));
    const QString file = tree.dir.path() + "/scuola.vtb";

    const ToolRun created = vtBackup({"create", tree.stu, tree.all, file});
    EXPECT_EQ(created.exitCode, 0) << qPrintable(created.err);
    EXPECT_TRUE(created.out.contains("5 file, 1 allievi")) << qPrintable(created.out);
    EXPECT_TRUE(created.err.contains("Allievi0.Rec")); // skipped, said so

    const ToolRun listed = vtBackup({"list", file});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_TRUE(listed.out.contains(QRegularExpression("NQA0001.RKD +70000 +\\d+\n"))) << qPrintable(listed.out);
    EXPECT_TRUE(listed.out.contains("Verifica: backup integro"));
    EXPECT_EQ(vtBackup({"verify", file}).exitCode, 0);

    // Asked first; anything but "s", the end of the input included, replaces nothing.
    BackupTree target;
    BackupTree::put(target.stu + "Allievi.rec", "lavoro di oggi");
    for (const QByteArray& answer : {QByteArray(), QByteArray("\n"), QByteArray("n\n"), QByteArray("sicuro\n")}) {
        const ToolRun declined = vtBackup({"restore", file, target.stu, target.all}, answer);
        EXPECT_EQ(declined.exitCode, 1) << answer.constData();
        EXPECT_TRUE(declined.out.contains("contiene gli archivi di 1 allievi")) << qPrintable(declined.out);
        EXPECT_TRUE(declined.out.contains("[s/N]"));
        EXPECT_TRUE(declined.err.contains("ripristino annullato, nessun file modificato"));
        EXPECT_EQ(BackupTree::get(target.stu + "Allievi.rec"), "lavoro di oggi");
    }
    const ToolRun restored = vtBackup({"restore", file, target.stu, target.all}, "s\n");
    EXPECT_EQ(restored.exitCode, 0) << qPrintable(restored.err);
    EXPECT_TRUE(restored.out.contains("5 file ripristinati, gli archivi di 1 allievi sono quelli del backup del"))
        << qPrintable(restored.out);
    EXPECT_EQ(BackupTree::get(target.stu + "Allievi.rec"), BackupTree::get(tree.stu + "Allievi.rec"));
    EXPECT_EQ(BackupTree::get(target.all + "NQA0001.RKD"), BackupTree::get(tree.all + "NQA0001.RKD"));
    EXPECT_EQ(BackupTree::get(target.all + "STS0001.RKD"), BackupTree::get(tree.all + "STS0001.RKD"));
}

TEST(VtBackupTool, BadFilesAndArgumentsGiveClearErrors) {
    BackupTree tree;
    const QString bad = tree.dir.path() + "/fuori.vtb";
    BackupTree::put(bad, VtbWriter::packEntry("Allievi.rec", "lista") + VtbWriter::packEntry("../x", "fuori"));
    BackupTree::put(tree.all + "NQA0001.RKD", "archivio");
    const QMap<QString, QByteArray> before = tree.snapshot();

    const ToolRun verified = vtBackup({"verify", bad});
    EXPECT_EQ(verified.exitCode, 1);
    EXPECT_TRUE(verified.err.contains("nome di file non ammesso in un backup: \"../x\"")) << qPrintable(verified.err);
    const ToolRun listed = vtBackup({"list", bad});
    EXPECT_EQ(listed.exitCode, 1);
    EXPECT_TRUE(listed.out.contains("../x")); // shown, then refused
    EXPECT_EQ(vtBackup({"restore", bad, tree.stu, tree.all}).exitCode, 1);
    EXPECT_EQ(tree.snapshot(), before);

    EXPECT_EQ(vtBackup({"verify", "/dev/zero"}).exitCode, 1);
    EXPECT_EQ(vtBackup({"verify", tree.dir.path() + "/nessuno.vtb"}).exitCode, 1);
    const ToolRun noList = vtBackup({"create", tree.stu, tree.all, tree.dir.path() + "/b.vtb"});
    EXPECT_EQ(noList.exitCode, 1);
    EXPECT_TRUE(noList.err.contains("Allievi.rec"));
    EXPECT_FALSE(QFileInfo::exists(tree.dir.path() + "/b.vtb"));
    EXPECT_EQ(vtBackup({"list"}).exitCode, 2);
    EXPECT_EQ(vtBackup({"unpack", bad}).exitCode, 2);
}

// A few kilobytes that declare more than 8 GB in legal names, sizes only: both commands refuse
// them from the headers, and the tree stays as it was.
TEST(VtBackupTool, AContainerDeclaringMoreThanTheCapIsRefusedWithTheTreeUnchanged) {
    BackupTree tree;
    BackupTree::put(tree.stu + "Allievi.rec", "lista");
    BackupTree::put(tree.all + "NQA0001.RKD", "archivio");
    const QMap<QString, QByteArray> before = tree.snapshot();
    QByteArray container;
    for (int code = 1; code <= 33; ++code) {
        const QByteArray name = QStringLiteral("NQA%1.RKD").arg(code, 4, 10, QLatin1Char('0')).toLatin1();
        container += QByteArray(1, '\0') + char(name.size()) + name + QByteArray::fromHex("000000100200000078") + "x";
    }
    const QString file = tree.dir.path() + "/enorme.vtb";
    BackupTree::put(file, container);

    for (const QStringList& args : {QStringList{"verify", file}, QStringList{"restore", file, tree.stu, tree.all}}) {
        const ToolRun run = vtBackup(args);
        EXPECT_EQ(run.exitCode, 1) << qPrintable(args.first());
        EXPECT_TRUE(run.err.contains("superano in tutto il limite di 8 GB")) << qPrintable(run.err);
    }
    EXPECT_EQ(tree.snapshot(), before);
}

// Links planted among the data: the list's copy standing for the power-off secret (a symbolic
// link, and a hard link under the other copy's name), a history and an archive standing for files
// outside the tree. None is packed, the tool names each, and the backup is no more readable than
// the data.
TEST(VtBackupTool, ABackupPacksNoLinkNorTheSecretAndIsNoWiderThanTheData) {
    BackupTree tree;
    QTemporaryDir elsewhere;
    const QString secret = tree.stu + "Spegnimento.key";
    BackupTree::put(secret, QByteArray(64, 'a') + "\n");
    BackupTree::put(tree.stu + "Allievi.rec", "elenco");
    BackupTree::put(tree.all + "NQA0001.RKD", "archivio");
    BackupTree::put(elsewhere.path() + "/storia.txt", "di un altro");
    BackupTree::put(elsewhere.path() + "/archivio.txt", "di un altro ancora");
    ASSERT_TRUE(QFile::link(secret, tree.stu + "Allievi0.Rec"));
    ASSERT_EQ(::link(QFile::encodeName(secret).constData(), QFile::encodeName(tree.stu + "Allievi1.Rec").constData()),
              0);
    ASSERT_TRUE(QFile::link(elsewhere.path() + "/storia.txt", tree.all + "STS0001.RKD"));
    ASSERT_EQ(::link(QFile::encodeName(elsewhere.path() + "/archivio.txt").constData(),
                     QFile::encodeName(tree.all + "NQA0002.RKD").constData()),
              0);
    for (const QString& data : {secret, tree.stu + "Allievi.rec", tree.all + "NQA0001.RKD"})
        ASSERT_TRUE(QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner));

    const QString file = tree.dir.path() + "/scuola.vtb";
    const ToolRun created = vtBackup({"create", tree.stu, tree.all, file});
    EXPECT_EQ(created.exitCode, 0) << qPrintable(created.err);
    for (const char* skipped : {"Allievi0.Rec", "Allievi1.Rec", "STS0001.RKD", "NQA0002.RKD"})
        EXPECT_TRUE(created.err.contains(QStringLiteral("escluso dal backup: ") + tree.dir.path()) &&
                    created.err.contains(skipped))
            << skipped << qPrintable(created.err);
    EXPECT_TRUE(created.err.contains("chiave di spegnimento")) << qPrintable(created.err);

    const ToolRun listed = vtBackup({"list", file});
    EXPECT_TRUE(listed.out.startsWith("Allievi.rec ")) << qPrintable(listed.out);
    EXPECT_TRUE(listed.out.contains("NQA0001.RKD"));
    EXPECT_TRUE(listed.out.contains("\n2 file\n")) << qPrintable(listed.out);
    EXPECT_FALSE(BackupTree::get(file).contains("aaaaaaaa"));
    EXPECT_EQ(QFileInfo(file).permissions() &
                  ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::Permissions());
}

// A backup that does not fit says the disk is full and leaves no partial file in the backup folder.
TEST(VtBackupTool, ABackupOntoAFullDiskSaysSoAndLeavesNothingBehind) {
    SmallFileSystem disk(128);
    if (!disk.mounted())
        GTEST_SKIP() << qPrintable(disk.skipReason());
    BackupTree tree;
    BackupTree::put(tree.stu + "Allievi.rec", BackupTree::contents(1, 5000));
    QFile random(QStringLiteral("/dev/urandom"));
    ASSERT_TRUE(random.open(QIODevice::ReadOnly));
    BackupTree::put(tree.all + "NQA0001.RKD", random.read(400 * 1024)); // does not deflate
    const ToolRun created = vtBackup({"create", tree.stu, tree.all, disk.path() + "scuola.vtb"});
    EXPECT_EQ(created.exitCode, 1);
    EXPECT_TRUE(created.err.contains("spazio su disco esaurito")) << qPrintable(created.err);
    EXPECT_FALSE(created.err.contains("Unknown error")) << qPrintable(created.err);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Stopped from the terminal, the backup removes its partial copy itself; one killed outright left
// its copy, which the tool's next backup into that folder removes (and nothing else there).
TEST(VtBackupTool, AStoppedBackupLeavesNoCopyAndAKilledOnesCopyGoesAtTheNextStart) {
    BackupTree tree;
    BackupTree::put(tree.stu + "Allievi.rec", "elenco");
    QFile random(QStringLiteral("/dev/urandom"));
    ASSERT_TRUE(random.open(QIODevice::ReadOnly));
    for (int code = 1; code <= 200; ++code)
        BackupTree::put(tree.all + QStringLiteral("NQA%1.RKD").arg(code, 4, 10, QLatin1Char('0')),
                        random.read(256 * 1024));
    QDir().mkpath(tree.bak);

    FileEvents events({tree.bak});
    QProcess backup;
    backup.start(QStringLiteral(VT_BACKUP_TOOL), {"create", tree.stu, tree.all, tree.bak + "scuola.vtb"});
    ASSERT_TRUE(backup.waitForStarted());
    while (backup.state() == QProcess::Running && events.next(5).isEmpty())
        backup.waitForFinished(0);
    ::kill(pid_t(backup.processId()), SIGTERM);
    ASSERT_TRUE(backup.waitForFinished(60000));
    EXPECT_EQ(backup.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(backup.readAllStandardError()).contains("backup interrotto"));
    EXPECT_EQ(QDir(tree.bak).entryList(QDir::Files | QDir::Hidden), QStringList());

    const QDateTime twoHoursAgo = QDateTime::currentDateTime().addSecs(-7200);
    for (const char* left : {"scuola.vtb.Ab12Cd", "appunti.txt.backup"}) {
        BackupTree::put(tree.bak + left, "rimasto");
        ASSERT_TRUE(setFileTimes(tree.bak + left, twoHoursAgo, twoHoursAgo));
    }
    EXPECT_EQ(vtBackup({"create", tree.stu, tree.all, tree.bak + "scuola.vtb"}).exitCode, 0);
    EXPECT_EQ(QDir(tree.bak).entryList(QDir::Files | QDir::Hidden), QStringList({"appunti.txt.backup", "scuola.vtb"}));
}

// A restore cut short whose journal can no longer be finished (a file gone under all its names)
// blocks every restore and says how to give it up; giving it up moves nothing but the journal,
// and the next restore runs.
TEST(VtBackupTool, ARestoreThatCannotBeFinishedIsGivenUpWithEveryFileKept) {
    BackupTree tree;
    BackupTree::put(tree.stu + "Allievi.rec", "elenco");
    BackupTree::put(tree.all + "NQA0001.RKD", "archivio");
    const QString file = tree.dir.path() + "/scuola.vtb";
    ASSERT_EQ(vtBackup({"create", tree.stu, tree.all, file}).exitCode, 0);
    BackupTree::put(tree.all + "NQA0001.RKD.vtbold", "archivio di prima");
    BackupTree::put(tree.stu + "Ripristino.vt-journal", "vantorigo restore 2\nforward\nA 1 8 1 16 2 NQA0002.RKD\n");
    const QMap<QString, QByteArray> before = tree.snapshot();

    const ToolRun blocked = vtBackup({"restore", "--yes", file, tree.stu, tree.all});
    EXPECT_EQ(blocked.exitCode, 1);
    EXPECT_TRUE(blocked.err.contains("non è stato possibile concluderlo")) << qPrintable(blocked.err);
    EXPECT_TRUE(blocked.err.contains("abandon \"" + tree.stu + "\" \"" + tree.all + "\"")) << qPrintable(blocked.err);
    EXPECT_EQ(tree.snapshot(), before);

    const ToolRun given = vtBackup({"abandon", tree.stu, tree.all});
    EXPECT_EQ(given.exitCode, 0) << qPrintable(given.err);
    EXPECT_TRUE(given.out.contains("Ripristino abbandonato, nessun file modificato")) << qPrintable(given.out);
    const QStringList kept = QDir(tree.stu).entryList({"Ripristino abbandonato *"}, QDir::Dirs);
    ASSERT_EQ(kept.size(), 1);
    QMap<QString, QByteArray> expected = before;
    expected.insert(tree.stu + kept[0] + "/Ripristino.vt-journal", expected.take(tree.stu + "Ripristino.vt-journal"));
    expected.insert(tree.all + kept[0] + "/NQA0001.RKD.vtbold", expected.take(tree.all + "NQA0001.RKD.vtbold"));
    EXPECT_EQ(tree.snapshot(), expected);

    EXPECT_EQ(vtBackup({"abandon", tree.stu, tree.all}).out, "Nessun ripristino interrotto da abbandonare.\n");
    EXPECT_EQ(vtBackup({"restore", "--yes", file, tree.stu, tree.all}).exitCode, 0);
}
