/*
 * Kills a child process while it saves a student archive again and again, then checks that the
 * file left on disk is wholly one of the two versions being written. The test program starts
 * itself as the child, choosing the disabled test through the gtest options and passing the folder
 * in an environment variable. The child prints "ready" once the archive is open; the parent waits
 * for that line, sleeps a random moment and kills it. markVersion builds the versions and
 * versionOnDisk tells them apart.
 */
#include "EngineFixture.h"
#include "core/InstallPaths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

namespace {

const char* const LoopFolderVariable = "VT_SAVE_LOOP_FOLDER";
const QDateTime Answered(QDate(2026, 1, 10), QTime(11, 0));

// The two versions the child writes in turn: mark "1" (in a cell no program reads) with no answers,
// mark "2" with every statement answered.
void markVersion(ClientDataSet& archive, bool second) {
    for (archive.First(); !archive.Eof(); archive.Next()) {
        if (second)
            archive.FieldByName(QStringLiteral("dtNormali")).SetAsDateTime(Answered);
        else
            archive.FieldByName(QStringLiteral("dtNormali")).Clear();
        // The mark sits in record 4 alone, and versionOnDisk reads it back from the same record.
        if (archive.FieldByName(QStringLiteral("nRec")).AsInteger() == 4)
            archive.FieldByName(QStringLiteral("Info")).SetAsString(second ? QStringLiteral("2") : QStringLiteral("1"));
        archive.Post();
    }
}

// Run only as the child of KillDuringSavesLeavesOldOrNewArchive: saves student 7's archive in a
// loop until it is killed.
TEST(ArchiveSaveLoop, DISABLED_Child) {
    const QString folderPath = qEnvironmentVariable(LoopFolderVariable);
    // Without the variable the test stops here, before it touches the globals or any archive.
    ASSERT_FALSE(folderPath.isEmpty());
    ResetGlobalsForTesting();
    installPaths().PathAll = folderPath;
    DialogScript boxes;
    QuizSession session;
    ASSERT_TRUE(session.OpenArchivioAllievo(7, false));
    std::printf("ready\n");
    // Output to a pipe is held in a buffer, and the endless loop below never empties it. Without
    // the flush the parent would wait in vain for "ready".
    std::fflush(stdout);
    // Round 0 writes version 2, round 1 version 1, and so on. Only a kill or a failed save ends
    // the loop.
    for (int round = 0;; ++round) {
        markVersion(*session.CdsAllievo(), round % 2 == 0);
        ASSERT_TRUE(session.SaveDatabaseAllievo());
    }
}

class ArchiveKillTest : public EngineTest {
protected:
    // Which of the two versions the file holds: 1 or 2, 0 for anything else.
    static int versionOnDisk() {
        ClientDataSet archive;
        // A file that cannot be read counts as neither version, so the test reports it.
        if (!archive.LoadFromFile(GetNameArkAllievo(7)))
            return 0;
        int answered = 0;
        QString mark;
        for (archive.First(); !archive.Eof(); archive.Next()) {
            answered += !archive.FieldByName(QStringLiteral("dtNormali")).IsNull();
            if (archive.FieldByName(QStringLiteral("nRec")).AsInteger() == 4)
                mark = archive.FieldByName(QStringLiteral("Info")).AsString();
        }
        // Mark and answer count must agree. A file with mark "2" and one statement still
        // unanswered is a mixture and gives 0.
        if (mark == QLatin1String("1") && answered == 0)
            return 1;
        if (mark == QLatin1String("2") && answered == archive.RecordCount())
            return 2;
        return 0;
    }

    // Reads whole lines until "ready", passing over what gtest prints first. Returns false when
    // the child ends early or 30 seconds go by.
    static bool waitForReady(QProcess& child) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 30000 && child.state() == QProcess::Running) {
            child.waitForReadyRead(100);
            while (child.canReadLine())
                if (child.readLine().trimmed() == "ready")
                    return true;
        }
        return false;
    }
};

TEST_F(ArchiveKillTest, KillDuringSavesLeavesOldOrNewArchive) {
    // A large archive keeps the child writing most of the time, so most kills land inside a save.
    ASSERT_TRUE(demoTree->rewriteMaster(mqAuto, 3000));
    ASSERT_TRUE(session.CreaNuovoAllievo(7, mqAuto));
    ASSERT_TRUE(session.OpenArchivioAllievo(7, false));
    // Version 1 goes to disk first, so a kill before the child's first save is finished still has
    // a valid version to find.
    markVersion(*session.CdsAllievo(), false);
    ASSERT_TRUE(session.SaveDatabaseAllievo());
    session.CdsAllievo()->Close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(LoopFolderVariable), installPaths().PathAll);
    QList<int> seen;
    // Each child opens the file that the kill before it left behind, so that file must also be fit
    // to work on.
    for (int kill = 0; kill < 12; ++kill) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=ArchiveSaveLoop.DISABLED_Child"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(waitForReady(child)) << child.readAllStandardError().toStdString();
        // The upper bound is excluded, so the pause is 1 to 39 ms.
        QThread::msleep(QRandomGenerator::global()->bounded(1, 40));
        // A child that has already ended, for example on a failed save, would make the kill prove
        // nothing.
        ASSERT_EQ(child.state(), QProcess::Running) << child.readAll().toStdString();
        child.kill();
        // The file is read only after the process is gone, so nothing is writing to it any more.
        child.waitForFinished();
        const int version = versionOnDisk();
        EXPECT_NE(version, 0) << "kill " << kill;
        seen.append(version);
    }
    // Timing decides which version each kill leaves, so either one will do.
    EXPECT_TRUE(seen.contains(1) || seen.contains(2));
}

} // namespace
