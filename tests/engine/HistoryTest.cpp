/*
 * Checks the record of finished exam sheets: the text list of answers kept with each sheet, and
 * the history file stored next to the student archive. StoreSchedaEsame takes the answers from the
 * session's ArrDomandeEsame, numbers the sheet from a counter in the student archive and writes
 * both files. The tests read the files again from disk, so a change that only reached memory is
 * noticed.
 */
#include "EngineFixture.h"

#include "core/InstallPaths.h"
#include "support/FakeClock.h"

#include <QDir>
#include <QFileInfo>

namespace {

TEST(ListIdMasterRispOk, OneEntryPerPositionInFixedWidths) {
    TArrDomandeEsame sheet;
    for (int p = 1; p <= 30; ++p) {
        sheet[p].IdMaster = p == 3 ? 1234 : 57;
        sheet[p].Svolta = p % 2 ? QStringLiteral("V") : QStringLiteral("F");
        sheet[p].ok = p % 3 != 0;
    }
    const QString list = ListIdMasterRispOk(sheet, 30);
    // An answered item takes 13 characters, as in [01_0057_V_V], so 30 items take 390. The sheet's
    // positions count from 1.
    EXPECT_EQ(list.size(), 390);
    EXPECT_TRUE(list.startsWith(QStringLiteral("[01_0057_V_V][02_0057_F_V][03_1234_V_F]")));
    EXPECT_TRUE(list.endsWith(QStringLiteral("[30_0057_F_F]")));

    sheet[3].Svolta.clear();
    sheet[3].ok = false;
    // mid(26) skips the first two items of 13 characters. An unanswered item has nothing between
    // its last two underscores and is one character shorter.
    EXPECT_EQ(ListIdMasterRispOk(sheet, 3).mid(26), QStringLiteral("[03_1234__F]"));

    // Seventy unanswered positions still fit the history's field.
    EXPECT_LE(ListIdMasterRispOk(TArrDomandeEsame(), 70).size(), 1024);
}

// Past four digits an identifier keeps the item's width and reads back as itself.
TEST(ListIdMasterRispOk, IdentifiersKeepFourCharactersAndReadBack) {
    struct Case {
        int id;
        const char* written;
    };
    // From 10000 on, a letter stands for the thousands, starting with A for 10: 10234 becomes A
    // and 234, and 35999 becomes Z999. That is the largest number that fits in four characters.
    const Case cases[] = {{0, "0000"}, {87, "0087"}, {9999, "9999"}, {10000, "A000"}, {10234, "A234"}, {35999, "Z999"}};
    for (const Case& c : cases) {
        EXPECT_EQ(encodeAnswerListId(c.id), c.written) << c.id;
        EXPECT_EQ(decodeAnswerListId(QString::fromLatin1(c.written)), c.id) << c.written;
    }
    // What earlier versions wrote for a long identifier still reads; anything else does not.
    EXPECT_EQ(decodeAnswerListId(u"10234"), 10234);
    EXPECT_EQ(decodeAnswerListId(u"123456789"), 123456789);
    // A plain number of more than four digits is read only without a leading zero and up to nine
    // digits. The coded form needs exactly one capital letter and three digits. Anything else
    // gives -1, which is no identifier.
    for (const char16_t* bad : {u"01234", u"1234567890", u"a234", u"AB34", u"A2345", u"12a4", u"234", u""})
        EXPECT_EQ(decodeAnswerListId(bad), -1) << QString::fromUtf16(bad).toStdString();

    TArrDomandeEsame sheet;
    sheet[1].IdMaster = 10234;
    sheet[1].Svolta = QStringLiteral("V");
    sheet[1].ok = true;
    EXPECT_EQ(ListIdMasterRispOk(sheet, 2), QStringLiteral("[01_A234_V_V][02_0000__F]"));
}

class HistoryTest : public EngineTest {
protected:
    // Answers every position and marks the first `wrong` of them as mistaken: answerSheet(30, 2)
    // makes positions 1 and 2 wrong.
    void answerSheet(int questions, int wrong) {
        for (int p = 1; p <= questions; ++p) {
            session.ArrDomandeEsame()[p].IdMaster = p;
            session.ArrDomandeEsame()[p].Svolta = QStringLiteral("V");
            session.ArrDomandeEsame()[p].ok = p > wrong;
        }
    }
    // Reads the saved file and not the open archive. The sheet counter is kept in the Data field
    // of the record with nRec 1.
    static int counterOnDisk(int code) {
        auto archive = loadFile(GetNameArkAllievo(code));
        archive->Locate(QStringLiteral("nRec"), 1);
        return archive->FieldByName(QStringLiteral("Data")).AsInteger();
    }
    ScopedFakeClock clock{QDateTime(QDate(2026, 3, 15), QTime(10, 30))};
};

TEST_F(HistoryTest, OpeningAMissingHistoryCreatesAnEmptyOne) {
    ASSERT_TRUE(session.OpenArchivioStorico(7));
    EXPECT_TRUE(QFileInfo::exists(GetNameArkStorico(7)));
    ASSERT_NE(session.CdsStoricoSchede(), nullptr);
    EXPECT_EQ(session.CdsStoricoSchede()->RecordCount(), 0);
    EXPECT_EQ(session.CdsStoricoSchede()->FieldCount(), 7);

    // Without the students' folder there is nothing to open.
    installPaths().PathAll = folder.file(QStringLiteral("nowhere/"));
    EXPECT_FALSE(session.OpenArchivioStorico(8));
}

TEST_F(HistoryTest, EndedSheetsAreNumberedByTheArchiveCounter) {
    ASSERT_TRUE(openStudent(7, mqAuto));
    answerSheet(30, 2);
    EXPECT_EQ(session.StoreSchedaEsame(rwWrite, 2, 30, QStringLiteral("TFNewSim"), QStringLiteral("TFNewSim")), 1);
    // Moving the clock on by a minute gives the second sheet a time of its own, so the DatScheda
    // check below cannot be met by the first sheet's time.
    clock.clock.advanceMs(60000);
    answerSheet(30, 5);
    EXPECT_EQ(session.StoreSchedaEsame(rwWrite, 5, 30, QStringLiteral("TFNewSim"), QStringLiteral("TFNewSim")), 2);
    // Reading returns the number of the last sheet and adds none; the history still has two
    // records below.
    EXPECT_EQ(session.StoreSchedaEsame(rwRead, 0, 30, QStringLiteral("TFNewSim"), QStringLiteral("TFNewSim")), 2);

    // Both files carry the same numbers, with no save of the quiz form in between.
    EXPECT_EQ(counterOnDisk(7), 2);
    auto history = loadFile(GetNameArkStorico(7));
    ASSERT_EQ(history->RecordCount(), 2);
    history->Last();
    EXPECT_EQ(history->FieldByName(QStringLiteral("TypScheda")).AsInteger(), 1);
    EXPECT_EQ(history->FieldByName(QStringLiteral("NumScheda")).AsInteger(), 2);
    EXPECT_EQ(history->FieldByName(QStringLiteral("DatScheda")).AsDateTime(), clock.clock.now());
    EXPECT_EQ(history->FieldByName(QStringLiteral("ErrScheda")).AsInteger(), 5);
    EXPECT_EQ(history->FieldByName(QStringLiteral("TotDomande")).AsInteger(), 30);
    EXPECT_EQ(history->FieldByName(QStringLiteral("List_IdMaster_Risp_Ok")).AsString(),
              ListIdMasterRispOk(session.ArrDomandeEsame(), 30));
}

// The students' folder gone while a sheet ends (the school's server cut off): the sheet stays in
// memory, and the archive's first good save once the folder is back writes the history too.
TEST_F(HistoryTest, ASheetWhoseSaveFailedReachesTheDiskWithTheNextSave) {
    ASSERT_TRUE(openStudent(7, mqAuto));
    const QString schede = installPaths().PathAll;
    const QString away = folder.file(QStringLiteral("away"));
    answerSheet(30, 3);
    ASSERT_TRUE(QDir().rename(schede, away));
    // The failed save is reported as -1, but the sheet and its number stay in the session. The
    // file still has no record once the folder is back, so the one found later can only come from
    // the save that follows.
    EXPECT_EQ(session.StoreSchedaEsame(rwWrite, 3, 30, QStringLiteral("TFNewSim"), QStringLiteral("TFNewSim")), -1);
    ASSERT_TRUE(QDir().rename(away, schede));
    EXPECT_EQ(loadFile(GetNameArkStorico(7))->RecordCount(), 0);

    ASSERT_TRUE(session.SaveDatabaseAllievo());
    auto history = loadFile(GetNameArkStorico(7));
    ASSERT_EQ(history->RecordCount(), 1);
    EXPECT_EQ(history->FieldByName(QStringLiteral("ErrScheda")).AsInteger(), 3);
    EXPECT_EQ(counterOnDisk(7), 1);
}

// TypScheda is 2 for a sheet ended in omCustomKey mode, against 1 for the sheets of the earlier
// test.
TEST_F(HistoryTest, StickSheetsAreMarkedAsSuch) {
    OperateMode = omCustomKey;
    ASSERT_TRUE(openStudent(7, mqAuto));
    answerSheet(30, 0);
    ASSERT_EQ(session.StoreSchedaEsame(rwWrite, 0, 30, QStringLiteral("TFNewSim"), QStringLiteral("TFNewSim")), 1);
    session.CdsStoricoSchede()->Last();
    EXPECT_EQ(session.CdsStoricoSchede()->FieldByName(QStringLiteral("TypScheda")).AsInteger(), 2);
}

TEST_F(HistoryTest, NewHistoryReplacesTheSheetsAndLeavesNoneOpen) {
    // With DbInXml set, an XML copy is written beside the history, named by the student's code
    // padded to four digits. A new history has to empty both files, or the old sheet would survive
    // in the copy.
    DbInXml = true;
    ASSERT_TRUE(openStudent(7, mqAuto));
    answerSheet(30, 1);
    ASSERT_EQ(session.StoreSchedaEsame(rwWrite, 1, 30, QStringLiteral("TFNewSim"), QStringLiteral("TFNewSim")), 1);
    EXPECT_EQ(loadFile(installPaths().PathAll + QStringLiteral("STS0007.XML"))->RecordCount(), 1);

    ASSERT_TRUE(session.CreaNuovoStorico(7));
    EXPECT_EQ(session.CdsStoricoSchede(), nullptr);
    EXPECT_EQ(loadFile(GetNameArkStorico(7))->RecordCount(), 0);
    EXPECT_EQ(loadFile(installPaths().PathAll + QStringLiteral("STS0007.XML"))->RecordCount(), 0);
}

} // namespace
