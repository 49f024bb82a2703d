// One student open on two stations of a school (two sessions over one data tree, each with its
// own folder of work waiting on the station): whatever the order of their saves, every answer and
// every exam sheet reaches the student's files, and none twice.
#include "EngineFixture.h"

#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "engine/PendingWorkStore.h"
#include "support/FakeClock.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int Code = 7;

class TwoStationsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        session.setStationStore(PendingWorkStore(folder.file(QStringLiteral("postazione-1"))));
        other.setStationStore(PendingWorkStore(folder.file(QStringLiteral("postazione-2"))));
        ASSERT_TRUE(openStudent(Code, mqAuto));
        ASSERT_TRUE(session.CreaNuovoStorico(Code));
        ASSERT_TRUE(session.OpenArchivioStorico(Code));
        ASSERT_TRUE(other.ApriArchivioAllievo(Code, false, mqAuto));
        base = counterOnDisk();
    }

    // One answer in a normal sequence: the record's date and result, posted and saved.
    bool answer(QuizSession& station, int nRec, bool right = true) {
        clock.clock.advanceMs(1000);
        ClientDataSet& archive = *station.CdsAllievo();
        return archive.Locate(QStringLiteral("nRec"), nRec) &&
               archive.FieldByName(QStringLiteral("dtNormali")).SetAsDateTime(clock.clock.now()) &&
               archive.FieldByName(QStringLiteral("rsNormali")).SetAsBoolean(right) && archive.Post() &&
               station.SaveDatabaseAllievo();
    }

    int endSheet(QuizSession& station, int errors) {
        clock.clock.advanceMs(1000);
        return station.StoreSchedaEsame(rwWrite, errors, 0, QStringLiteral("TFNewSim"), QStringLiteral("TFNewSim"));
    }

    // The answers on disk: nRec -> date of the normal sequence's answer.
    static QMap<int, QDateTime> answersOnDisk() {
        QMap<int, QDateTime> answers;
        auto archive = loadFile(GetNameArkAllievo(Code));
        for (archive->First(); !archive->Eof(); archive->Next())
            if (!archive->FieldByName(QStringLiteral("dtNormali")).IsNull())
                answers.insert(archive->FieldByName(QStringLiteral("nRec")).AsInteger(),
                               archive->FieldByName(QStringLiteral("dtNormali")).AsDateTime());
        return answers;
    }

    // The history on disk: number -> errors of each sheet.
    static QList<std::pair<int, int>> sheetsOnDisk() {
        QList<std::pair<int, int>> sheets;
        auto history = loadFile(GetNameArkStorico(Code));
        for (history->First(); !history->Eof(); history->Next())
            sheets.append({history->FieldByName(QStringLiteral("NumScheda")).AsInteger(),
                           history->FieldByName(QStringLiteral("ErrScheda")).AsInteger()});
        return sheets;
    }

    static int counterOnDisk() {
        auto archive = loadFile(GetNameArkAllievo(Code));
        archive->Locate(QStringLiteral("nRec"), 1);
        return archive->FieldByName(QStringLiteral("Data")).AsString().toInt();
    }

    // The students' folder gone, as a share cut off: every save fails.
    void cutShare() { ASSERT_TRUE(QDir().rename(installPaths().PathAll, folder.file(QStringLiteral("away")))); }
    void restoreShare() { ASSERT_TRUE(QDir().rename(folder.file(QStringLiteral("away")), installPaths().PathAll)); }

    ScopedFakeClock clock{QDateTime(QDate(2026, 12, 15), QTime(9, 0))};
    QuizSession other;
    int base = 0;
};

TEST_F(TwoStationsTest, AlternatingAnswersAndSheetsOfTwoSessionsAreAllKept) {
    for (int n = 1; n <= 20; ++n)
        ASSERT_TRUE(answer(n % 2 ? session : other, n)) << "answer " << n;
    const int first = endSheet(session, 2);
    const int second = endSheet(other, 4);
    EXPECT_EQ(first, base + 1);
    EXPECT_EQ(second, base + 2) << "a sheet stored after another station's follows it";
    ASSERT_TRUE(answer(session, 21));

    // Both sessions end, the first one last, holding the copy it read at the start.
    other.SaveDatabaseAllievo();
    other.SaveDatabaseStorico();
    session.SaveDatabaseAllievo();
    session.SaveDatabaseStorico();

    EXPECT_EQ(answersOnDisk().size(), 21);
    EXPECT_EQ(sheetsOnDisk(), (QList<std::pair<int, int>>{{base + 1, 2}, {base + 2, 4}}));
    EXPECT_EQ(counterOnDisk(), base + 2);
    other.CdsStoricoSchede()->Last();
    EXPECT_EQ(other.CdsStoricoSchede()->FieldByName(QStringLiteral("NumScheda")).AsInteger(), base + 2);
}

// A session kept open for a long time (a student who moved to another PC without logging out)
// ends after the other stored answers, settings and a sheet: its end keeps all of them.
TEST_F(TwoStationsTest, AStaleSessionsEndKeepsWhatTheOtherStored) {
    ASSERT_TRUE(answer(session, 3));
    for (int n = 10; n < 16; ++n)
        ASSERT_TRUE(answer(other, n));
    ASSERT_EQ(endSheet(other, 1), base + 1);
    studentSession().InfoCustomAllievo.VolumeAuQuiz = 33;
    ASSERT_TRUE(other.ArkInfoCustomAllievo(other.CdsAllievo(), rwWrite));
    ASSERT_TRUE(other.SaveDatabaseAllievo());

    session.SaveDatabaseAllievo();
    session.SaveDatabaseStorico();
    EXPECT_EQ(answersOnDisk().keys(), (QList<int>{3, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(sheetsOnDisk().size(), 1);
    EXPECT_EQ(counterOnDisk(), base + 1);
    auto archive = loadFile(GetNameArkAllievo(Code));
    ASSERT_TRUE(archive->Locate(QStringLiteral("nRec"), 5));
    EXPECT_EQ(archive->FieldByName(QStringLiteral("Data")).AsString(), QStringLiteral("33"));
}

// The same statement answered on both stations, the earlier answer arriving last (its station was
// cut off): the later answer stays.
TEST_F(TwoStationsTest, TheLaterOfTwoAnswersToOneStatementStays) {
    cutShare();
    EXPECT_FALSE(answer(session, 4, false));
    restoreShare();
    ASSERT_TRUE(answer(other, 4, true));
    const QDateTime later = clock.clock.now();

    session.deliverWaitingWork();
    EXPECT_FALSE(session.workWaitingOnStation());
    EXPECT_EQ(answersOnDisk().value(4), later);
    auto archive = loadFile(GetNameArkAllievo(Code));
    ASSERT_TRUE(archive->Locate(QStringLiteral("nRec"), 4));
    EXPECT_TRUE(archive->FieldByName(QStringLiteral("rsNormali")).AsBoolean());
}

// Answers and a sheet given while the share is cut off wait on the station's disk, outlive the
// session and the program, and reach the files once, however often their delivery is tried.
TEST_F(TwoStationsTest, WorkGivenDuringACutWaitsOnTheStationAndArrivesOnce) {
    cutShare();
    EXPECT_FALSE(answer(session, 2));
    EXPECT_FALSE(answer(session, 6));
    EXPECT_EQ(endSheet(session, 3), -1);
    EXPECT_TRUE(session.workWaitingOnStation());
    EXPECT_FALSE(session.waitingWorkNotice().isEmpty());
    EXPECT_TRUE(boxes.shownTexts().join('\n').contains(QStringLiteral("conservate su questa postazione")))
        << boxes.shownTexts().join('\n').toStdString();
    const PendingWorkStore store(folder.file(QStringLiteral("postazione-1")));
    const QString waitingFile = store.fileFor(GetNameArkAllievo(Code));
    QFile::copy(waitingFile, folder.file(QStringLiteral("copia.json")));

    // The program ends and starts again (its session is another object), the share back.
    QuizSession restarted;
    restarted.setStationStore(store);
    restoreShare();
    ASSERT_TRUE(answer(other, 9));
    restarted.deliverWaitingWork();
    EXPECT_FALSE(restarted.workWaitingOnStation());
    EXPECT_EQ(answersOnDisk().keys(), (QList<int>{2, 6, 9}));
    EXPECT_EQ(sheetsOnDisk(), (QList<std::pair<int, int>>{{base + 1, 3}}));

    // The same work delivered again (a power cut brought its file back after the delivery).
    ASSERT_TRUE(QFile::copy(folder.file(QStringLiteral("copia.json")), waitingFile));
    restarted.deliverWaitingWork();
    EXPECT_EQ(sheetsOnDisk().size(), 1);
    EXPECT_EQ(counterOnDisk(), base + 1);
    EXPECT_EQ(answersOnDisk().size(), 3);
}

// Work waiting for a student goes to his files before the next login reads them.
TEST_F(TwoStationsTest, WaitingWorkIsDeliveredBeforeTheArchiveIsReadAgain) {
    cutShare();
    EXPECT_FALSE(answer(session, 8));
    restoreShare();
    session.CdsAllievo()->Close();
    ASSERT_TRUE(session.ApriArchivioAllievo(Code, false, mqAuto));
    EXPECT_FALSE(session.workWaitingOnStation());
    ASSERT_TRUE(session.CdsAllievo()->Locate(QStringLiteral("nRec"), 8));
    EXPECT_FALSE(session.CdsAllievo()->FieldByName(QStringLiteral("dtNormali")).IsNull());
}

} // namespace
