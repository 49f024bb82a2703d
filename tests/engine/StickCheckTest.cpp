/*
 * These tests pull a simulated stick out while a student's archive is open and follow what a save
 * does then. The session asks the installed StickCheck before it writes; the check queries the
 * fake drives and, while the program's folder is unreachable, asks the student to retry or
 * abandon. Scripted answers in boxes drive that dialogue, and loopkeyTnt counts the retries across
 * calls. The outcome shows in the save's result, the number of terminations and whether the
 * archive file exists again.
 */
#include "engine/StickCheck.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "engine/QuizSession.h"
#include "platform/AppDirs.h"
#include "settings/Opzioni.h"
#include "students/QuizFiles.h"
#include "support/DemoTreeFixture.h"
#include "support/FakeDrives.h"
#include "support/FakeSoundCue.h"
#include "support/ScopedFake.h"
#include "support/TestEnvironment.h"
#include "widgets/DialogScript.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

FakeSoundCue& testSoundCue();

namespace {

// A student of the stick edition with an open archive, and a stick that
// can be pulled out (`stickIn`). The check ends nothing: it counts the terminations instead.
class StickCheckTest : public testing::Test {
protected:
    // The archive is created and opened before the stick edition and the fake drives are switched
    // on, so preparing it cannot meet the missing stick. Only the program's own folder depends on
    // stickIn; other paths stay reachable.
    void SetUp() override {
        ResetGlobalsForTesting();
        demoTree = std::make_unique<DemoTreeFixture>(folder);
        ASSERT_TRUE(demoTree->built()) << demoTree->error().toStdString();
        setStudentArchiveService(&session);
        ASSERT_TRUE(session.CreaNuovoAllievo(7, mqAuto));
        ASSERT_TRUE(session.ApriArchivioAllievo(7, true, mqAuto));
        // A save that goes through writes the archive anew.
        archiveFile = session.CdsAllievo()->FileName();
        ASSERT_TRUE(QFile::remove(archiveFile));

        OperateMode = omCustomKey;
        drives.fake.reachable = [this](const QString& f) {
            ++reachabilityQueries;
            return f != platform::executableDir() || stickIn;
        };
        // Replaces the real ending of the program, which would take the test run down with it.
        check.terminate = [this] { ++terminations; };
        check.exitNoticeMs = 1;
        check.install(session);
    }
    // The hook and the archive service are global and refer to members of this fixture, so they
    // must be cleared before those members are destroyed.
    void TearDown() override {
        Opzioni.hooks.checkDriveConnect = nullptr;
        setStudentArchiveService(nullptr);
        ResetGlobalsForTesting();
    }

    TestFolder folder;
    DialogScript boxes;
    std::unique_ptr<DemoTreeFixture> demoTree;
    QuizSession session;
    ScopedFake<FakeDrives, platform::setDrives> drives;
    StickCheck check;
    bool archiveSaved() const { return QFileInfo::exists(archiveFile); }

    QString archiveFile;
    bool stickIn = false;
    int reachabilityQueries = 0;
    int terminations = 0;
};

// Five retries are granted, so the sixth question ends the program even though its answer is
// "Riprova" too. The count stops at 5, and the closing notice makes seven dialogs.
TEST_F(StickCheckTest, SixthDialogEndsTheProgramOnceAndNothingIsSaved) {
    for (int i = 0; i < 6; ++i)
        boxes.pushAnswer(QStringLiteral("Riprova"));

    EXPECT_FALSE(session.SaveDatabaseAllievo());
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(check.loopkeyTnt, 5);
    ASSERT_EQ(boxes.shownDialogs().size(), 7); // six questions and the closing notice
    EXPECT_EQ(boxes.shownDialogs().first().caption, QStringLiteral("Unità Key-drive non disponibile"));
    EXPECT_TRUE(boxes.shownDialogs().first().text.contains(platform::executableDir()));
    EXPECT_EQ(boxes.shownDialogs().first().buttons, QStringList({"Riprova", "Abbandona"}));
    EXPECT_TRUE(boxes.shownDialogs().last().text.contains(QStringLiteral("Uscita dal programma")));
    EXPECT_EQ(testSoundCue().played.size(), ModoBeep == 0 ? 0 : 5);
    EXPECT_TRUE(boxes.problems().isEmpty());

    // Once given up, later saves are refused without asking again.
    EXPECT_FALSE(session.SaveDatabaseAllievo());
    // The options ask through a hook of their own but share the same check, so they get the
    // refusal as well.
    EXPECT_EQ(Opzioni.hooks.checkDriveConnect(), StickCheck::mrAbort);
    EXPECT_EQ(boxes.shownDialogs().size(), 7);
    EXPECT_EQ(terminations, 1);
    EXPECT_FALSE(archiveSaved());
}

TEST_F(StickCheckTest, AbandonEndsTheProgramAtOnce) {
    boxes.pushAnswer(QStringLiteral("Riprova"));
    boxes.pushAnswer(QStringLiteral("Abbandona"));
    EXPECT_EQ(check.CheckDriveConnect(), StickCheck::mrAbort);
    EXPECT_EQ(terminations, 1);
    // Only one retry was made, yet the count stands at 5: abandoning puts it at the limit.
    EXPECT_EQ(check.loopkeyTnt, 5);
}

TEST_F(StickCheckTest, ReconnectingAndRetryingLetsTheSaveProceedAndResetsTheCount) {
    boxes.pushAnswer(QStringLiteral("Riprova"));
    // The first two queries fail and the third succeeds: query 1 leads to question 1, query 2 to
    // question 2, and the retry after that finds the stick. This relies on the counter being 0
    // when the test begins.
    boxes.pushAnswer(QStringLiteral("Riprova"));
    // The student puts the stick back while the second question is open.
    drives.fake.reachable = [this](const QString&) { return ++reachabilityQueries > 2; };

    EXPECT_TRUE(session.SaveDatabaseAllievo());
    EXPECT_EQ(boxes.shownDialogs().size(), 2);
    EXPECT_EQ(check.loopkeyTnt, 0);
    EXPECT_EQ(terminations, 0);
    EXPECT_TRUE(archiveSaved());

    // The count starts again: a later removal offers the five retries anew.
    stickIn = false;
    drives.fake.reachable = [this](const QString&) { return stickIn; };
    for (int i = 0; i < 5; ++i)
        boxes.pushAnswer(QStringLiteral("Riprova"));
    boxes.pushAnswer(QStringLiteral("Abbandona"));
    EXPECT_EQ(check.CheckDriveConnect(), StickCheck::mrAbort);
    // Two questions from the first removal, six from the second and one closing notice. Had the
    // two earlier retries still counted, the program would have ended after fewer questions.
    EXPECT_EQ(boxes.shownDialogs().size(), 2 + 6 + 1);
    EXPECT_EQ(terminations, 1);
}

// With the stick out, another edition saves without a question; with the stick in, the stick
// edition gets mrOk without one.
TEST_F(StickCheckTest, OnlyTheStickEditionAsks) {
    OperateMode = omStandAlone;
    EXPECT_TRUE(session.SaveDatabaseAllievo());
    EXPECT_TRUE(boxes.shownDialogs().isEmpty());
    stickIn = true;
    OperateMode = omCustomKey;
    EXPECT_EQ(check.CheckDriveConnect(), StickCheck::mrOk);
    EXPECT_TRUE(boxes.shownDialogs().isEmpty());
}

} // namespace
