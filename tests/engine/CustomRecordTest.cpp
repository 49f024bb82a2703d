/*
 * Checks how ArkInfoCustomAllievo carries the student's settings between the InfoCustomAllievo
 * structure and the archive, where each item sits in the Data or Info field of a record found by
 * nRec. With rwWrite values go from the structure to the data set, with rwRead they come back, so
 * a round trip must reset the structure in between or old values would pass for read ones. Student
 * 7 is opened on a new archive before a test runs. The tests then change locale, edition or
 * filter, or spoil, shorten or close the archive.
 */
#include "EngineFixture.h"
#include "core/FormatSettings.h"
#include "core/StudentSession.h"

namespace {

class CustomRecordTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The base SetUp has to come first, as it builds the demo tree and registers the session
        // that this call works on. A failed assertion here keeps the test body from running.
        ASSERT_TRUE(openStudent(7, mqAuto));
    }
    ClientDataSet& archive() { return *session.CdsAllievo(); }
    // Overwrites one stored item as raw text, bypassing the write under test. The archive stays
    // positioned on that record. A failed Locate ends only this helper, with the failure recorded,
    // and not the calling test.
    void setData(int nRec, const QString& data) {
        ASSERT_TRUE(archive().Locate(QStringLiteral("nRec"), nRec));
        archive().FieldByName(QStringLiteral("Data")).SetAsString(data);
        archive().Post();
    }
    QString textOf(int nRec, const char* field) {
        archive().Locate(QStringLiteral("nRec"), nRec);
        return archive().FieldByName(QLatin1String(field)).AsString();
    }
};

TEST_F(CustomRecordTest, WrittenRecordReadsBack) {
    TInfoCustomAllievo& info = studentSession().InfoCustomAllievo;
    info.NumSchedeEsa = 12;
    // 27 characters, more than the Info field holds: the text is expected back cut to its first
    // 20, "Bartolomeo-Castellan".
    info.Cogn_Allievo = QStringLiteral("Bartolomeo-Castellani Rossi");
    info.Nome_Allievo = QStringLiteral("Anna");
    info.ModalitaQuiz = mqAuto;
    info.LinguaTxtDom = liItaliano;
    info.LastAppLogin = QDateTime(QDate(2026, 2, 1), QTime(8, 15, 30));
    info.LinguaCommnt = liTedesco;
    info.VolumeAuQuiz = 55;
    info.VolumeMMedia = 1200;
    info.DtScadenzaFR = QDateTime(QDate(2026, 9, 30), QTime(0, 0));
    ASSERT_TRUE(session.ArkInfoCustomAllievo(&archive(), rwWrite));
    ASSERT_TRUE(session.SaveDatabaseAllievo());

    EXPECT_EQ(textOf(1, "Data"), QStringLiteral("12")); // the exam-sheet counter
    EXPECT_EQ(textOf(1, "Info"), QStringLiteral("Bartolomeo-Castellan"));
    EXPECT_EQ(textOf(2, "Info"), QStringLiteral("Anna"));

    // A copy is needed because info refers to the session's own structure, which the next line
    // clears.
    const TInfoCustomAllievo written = info;
    info = TInfoCustomAllievo();
    // -1 is no volume, so a hook that is never called cannot be mistaken for one that received a
    // value.
    int volume = -1;
    session.hooks.setQuizVolume = [&](int v) { volume = v; };
    // Reads a second data set loaded from disk, so the values prove the save as well as the write.
    // The temporary lives until the full expression ends, which covers the call.
    ASSERT_TRUE(session.ArkInfoCustomAllievo(loadFile(GetNameArkAllievo(7)).get(), rwRead));
    EXPECT_EQ(info.NumSchedeEsa, 12);
    EXPECT_EQ(info.ModalitaQuiz, mqAuto);
    EXPECT_EQ(info.LastAppLogin, written.LastAppLogin);
    EXPECT_EQ(info.LinguaCommnt, liTedesco);
    EXPECT_EQ(info.VolumeAuQuiz, 55);
    EXPECT_EQ(info.VolumeMMedia, 1200);
    EXPECT_EQ(info.DtScadenzaFR, written.DtScadenzaFR);
    EXPECT_EQ(volume, 55);
    EXPECT_TRUE(info.Cogn_Allievo.isEmpty()); // names come from the students list only
}

TEST_F(CustomRecordTest, DatesReadBackUnderTheDesktopsLocale) {
    // The program runs under the desktop's locale, the C one included (a plain shell's).
    struct RestoreLocale {
        QLocale saved;
        // Runs on every way out of the test, a failed ASSERT included, so that later tests do not
        // inherit the last locale of the loop.
        ~RestoreLocale() { QLocale::setDefault(saved); }
    } restore{QLocale()};
    for (const QLocale& locale :
         {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        // Day 1 and month 2 can both be read as a month, so a swapped order would give 2 January
        // instead of failing to parse. The United States and German locales put them in opposite
        // orders.
        studentSession().InfoCustomAllievo.LastAppLogin = QDateTime(QDate(2026, 2, 1), QTime(8, 15, 30));
        studentSession().InfoCustomAllievo.DtScadenzaFR = QDateTime(QDate(2027, 9, 30), QTime(0, 0));
        ASSERT_TRUE(session.ArkInfoCustomAllievo(&archive(), rwWrite));
        // Written in the locale of the moment, as another station's program under it reads it.
        QDateTime stored;
        // The comparison runs only if the text parses, so stored is never compared unset.
        EXPECT_TRUE(TryStrToDateTime(textOf(3, "Info"), stored, FormatSettingsFromLocale(locale)) &&
                    stored == QDateTime(QDate(2026, 2, 1), QTime(8, 15, 30)))
            << locale.name().toStdString() << ": " << textOf(3, "Info").toStdString();
        studentSession().InfoCustomAllievo = TInfoCustomAllievo();
        ASSERT_TRUE(session.ArkInfoCustomAllievo(&archive(), rwRead));
        EXPECT_EQ(studentSession().InfoCustomAllievo.LastAppLogin, QDateTime(QDate(2026, 2, 1), QTime(8, 15, 30)))
            << locale.name().toStdString();
        EXPECT_EQ(studentSession().InfoCustomAllievo.DtScadenzaFR, QDateTime(QDate(2027, 9, 30), QTime(0, 0)))
            << locale.name().toStdString();
    }
}

// An item that cannot be used falls back alone and the read as a whole still succeeds. Three sorts
// are tried: letters for the volume, 77 for the quiz mode, and words for the expiry date.
TEST_F(CustomRecordTest, UnreadableOrMissingItemsGiveTheirDefaults) {
    setData(5, QStringLiteral("abc"));
    setData(2, QStringLiteral("77"));
    ASSERT_TRUE(archive().Locate(QStringLiteral("nRec"), 7));
    archive().FieldByName(QStringLiteral("Info")).SetAsString(QStringLiteral("prima o poi"));
    archive().Post();
    ASSERT_TRUE(session.ArkInfoCustomAllievo(&archive(), rwRead));
    EXPECT_EQ(studentSession().InfoCustomAllievo.VolumeAuQuiz, 80);
    EXPECT_EQ(studentSession().InfoCustomAllievo.ModalitaQuiz, mqAuto);
    EXPECT_EQ(studentSession().InfoCustomAllievo.DtScadenzaFR, DataNulla);

    // An archive of three records: the rest stay at their defaults.
    ClientDataSet shortArchive;
    shortArchive.AddFieldDef(QStringLiteral("nRec"), FieldKind::AutoInc);
    shortArchive.AddFieldDef(QStringLiteral("Data"), FieldKind::String, 4);
    shortArchive.AddFieldDef(QStringLiteral("Info"), FieldKind::String, 20);
    ASSERT_TRUE(shortArchive.CreateDataSet());
    // The AutoInc field numbers the records in the order they are appended, so "3" lands in the
    // first one, which holds the exam-sheet counter.
    for (const char* data : {"3", "1", "0"}) {
        shortArchive.Append();
        shortArchive.FieldByName(QStringLiteral("Data")).SetAsString(QLatin1String(data));
        shortArchive.Post();
    }
    ASSERT_TRUE(session.ArkInfoCustomAllievo(&shortArchive, rwRead));
    EXPECT_EQ(studentSession().InfoCustomAllievo.NumSchedeEsa, 3);
    EXPECT_EQ(studentSession().InfoCustomAllievo.VolumeMMedia, 2400);
}

TEST_F(CustomRecordTest, ClosedArchiveLeavesTheDefaults) {
    // Both values differ from the defaults, so the test tells a reset from a structure left alone:
    // 9 must become 0 and 10 must become 80, although the read reports failure and shows no
    // message.
    studentSession().InfoCustomAllievo.NumSchedeEsa = 9;
    studentSession().InfoCustomAllievo.VolumeAuQuiz = 10;
    archive().Close();
    EXPECT_FALSE(session.ArkInfoCustomAllievo(&archive(), rwRead));
    EXPECT_EQ(studentSession().InfoCustomAllievo.NumSchedeEsa, 0);
    EXPECT_EQ(studentSession().InfoCustomAllievo.VolumeAuQuiz, 80);
    EXPECT_EQ(studentSession().InfoCustomAllievo.VolumeMMedia, 2400);
    EXPECT_TRUE(boxes.shownTexts().isEmpty());
}

TEST_F(CustomRecordTest, TextLanguageSwitchesTheTopicTitles) {
    ASSERT_EQ(studentSession().IdLingua, 0);
    // Record 3 keeps the text language in Data. Reading it does more than fill the structure: it
    // also moves IdLingua from 0 to 2 and reloads the topic titles in that language.
    setData(3, QStringLiteral("2"));
    ASSERT_TRUE(session.ArkInfoCustomAllievo(&archive(), rwRead));
    EXPECT_EQ(studentSession().InfoCustomAllievo.LinguaTxtDom, liTedesco);
    EXPECT_EQ(studentSession().IdLingua, 2);
    EXPECT_EQ(studentSession().ArrArgomenti[1].Testo, QStringLiteral("Gefahrzeichen"));
}

TEST_F(CustomRecordTest, HomeEditionStoresTheInterfaceLanguage) {
    OperateMode = omVtHome;
    // The two languages differ on purpose: the stored "1" can only come from IdLingua, which the
    // write uses in this mode in place of LinguaTxtDom.
    studentSession().IdLingua = 1;
    studentSession().InfoCustomAllievo.LinguaTxtDom = liItaliano;
    ASSERT_TRUE(session.ArkInfoCustomAllievo(&archive(), rwWrite));
    EXPECT_EQ(textOf(3, "Data"), QStringLiteral("1"));
}

TEST_F(CustomRecordTest, CurrentRecordAndFilterSurviveAWrite) {
    // Hides the odd records, among them 1 and 3, which the write has to reach. It must therefore
    // get past the filter and afterwards put back both the filter and the position. Record 20 is
    // even, so it stays visible.
    archive().SetOnFilterRecord(
        [](ClientDataSet& ds, bool& accept) { accept = ds.FieldByName(QStringLiteral("nRec")).AsInteger() % 2 == 0; });
    archive().SetFiltered(true);
    ASSERT_TRUE(archive().Locate(QStringLiteral("nRec"), 20));
    ASSERT_TRUE(session.ArkInfoCustomAllievo(&archive(), rwWrite));
    EXPECT_TRUE(archive().Filtered());
    EXPECT_EQ(archive().FieldByName(QStringLiteral("nRec")).AsInteger(), 20);
}

} // namespace
