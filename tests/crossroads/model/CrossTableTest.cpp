/*
 * Checks the stored crossroads table and the lookups that rest on it: opening or refusing a file,
 * finding the segment for an order of vehicles, the menu lists and the help text. The table tests
 * write a file through the fixture, open it with TCrossTable and look records up by number. A
 * record that cannot be shown is dropped at opening and logged, while a file of the wrong layout
 * leaves the table closed.
 */
#include "CrossroadsFixture.h"

#include "core/InstallPaths.h"
#include "crossroads/model/CrossHelp.h"
#include "crossroads/model/CrossLists.h"
#include "dataset/ClientDataSet.h"
#include "platform/Cp1252.h"

namespace {

using CrossTableTest = CrossroadsTest;

TEST_F(CrossTableTest, TheDemoTableLoadsWithItsRecordsAndMarks) {
    writeDemoTable();
    ASSERT_TRUE(table.Open(tableFile()));
    const TCrossRecord* r = table.Locate(QStringLiteral("604"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Sequenza, "ABC");
    EXPECT_EQ(r->numeroVeicoli(), 3);
    int start = 0;
    int end = 0;
    ASSERT_TRUE(table.marks(QStringLiteral("604"), start, end));
    // Frames 1 to 3 are the views of the three vehicles, so the right animation starts at 3 + 1 =
    // 4 and runs to the frame in FErr1().
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, r->FErr1());
    for (const char* number : {"606", "617", "619", "6190", "635"})
        EXPECT_NE(table.Locate(QLatin1String(number)), nullptr) << number;
    EXPECT_EQ(table.Locate(QStringLiteral("605")), nullptr);
    EXPECT_FALSE(table.marks(QStringLiteral("605"), start, end));
}

TEST_F(CrossTableTest, AMissingOrForeignTableStaysClosedWithALevelTwoLine) {
    EXPECT_FALSE(table.Open(tableFile()));
    EXPECT_TRUE(logText().contains("TFormCross.FormCreate() > Il file del database incroci non esiste - FileDbCross: " +
                                   tableFile()));

    // A data set of another layout: one field of the wrong kind.
    ClientDataSet other;
    // The loop works on a copy of the definition, so turning FErr7 into an integer changes the
    // other data set's layout and leaves fieldDefs() as it was.
    for (FieldDef def : TCrossTable::fieldDefs()) {
        if (def.name == QLatin1String("FErr7"))
            def.kind = FieldKind::Integer;
        other.AddFieldDef(def.name, def.kind, def.size);
    }
    ASSERT_TRUE(other.CreateDataSet());
    ASSERT_TRUE(other.SaveToFile(tableFile(), ClientDataSet::PacketFormat::Binary));
    EXPECT_FALSE(table.Open(tableFile()));
    EXPECT_FALSE(table.isOpen());
    EXPECT_TRUE(logText().contains("Il database incroci non è valido") && logText().contains("FErr7"));

    // Bytes that form no data set must be refused as well, and a lookup on the table left closed
    // answers null.
    QFile garbage(tableFile());
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(5000, '\xFF'));
    garbage.close();
    EXPECT_FALSE(table.Open(tableFile()));
    EXPECT_EQ(table.Locate(QStringLiteral("604")), nullptr);
}

TEST_F(CrossTableTest, CrossroadsTheTrainerCannotShowAreRefusedAndTheOthersStay) {
    TCrossRecord good = crossRecord("604", "ABC");
    // refusal() gives an empty text for a record that can be shown. Each case spoils a fresh copy
    // of the good record in one respect, so a refusal can be put down to that one change.
    struct Case {
        const char* what;
        std::function<void(TCrossRecord&)> spoil;
    };
    const Case cases[] = {
        {"no vehicle", [](TCrossRecord& r) { r.Sequenza.clear(); }},
        {"six vehicles", [](TCrossRecord& r) { r.Sequenza = "ABCDEF"; }},
        {"a vehicle without colour", [](TCrossRecord& r) { r.Colori = "rg"; }},
        {"an unknown colour", [](TCrossRecord& r) { r.Colori = "rgx"; }},
        {"an area past the right edge", [](TCrossRecord& r) { r.Aree[2] = QRect(420, 10, 30, 30); }},
        {"an area above the top", [](TCrossRecord& r) { r.Aree[0] = QRect(10, -1, 30, 30); }},
        {"a long entry without its frame",
         [](TCrossRecord& r) {
             r.SErr[115] = {"ABCDE", -1};
         }},
    };
    EXPECT_TRUE(TCrossTable::refusal(good).isEmpty());
    for (const Case& c : cases) {
        TCrossRecord bad = good;
        c.spoil(bad);
        EXPECT_FALSE(TCrossTable::refusal(bad).isEmpty()) << c.what;
    }
    // Areas of vehicles a crossroads does not have are not looked at.
    TCrossRecord two = crossRecord("606", "AB");
    two.Aree[4] = QRect(-50, -50, 9999, 9999);
    EXPECT_TRUE(TCrossTable::refusal(two).isEmpty());

    TCrossRecord bad = crossRecord("617", "ABC");
    bad.Colori = "r";
    // The bad record stands between two good ones, which shows that loading goes on after a
    // refusal.
    writeTable({good, bad, two});
    ASSERT_TRUE(table.Open(tableFile()));
    EXPECT_NE(table.Locate("604"), nullptr);
    EXPECT_NE(table.Locate("606"), nullptr);
    EXPECT_EQ(table.Locate("617"), nullptr);
    EXPECT_TRUE(logText().contains("Incrocio scartato - Incrocio: 617"));
}

TEST_F(CrossTableTest, SegmentLookUpLastMatchWinsAndEntriesEndWhereTheNextStarts) {
    // The entries take indices 2 to 5. BAC stands at 2 and 4 and the later one counts: it starts
    // at 110 and ends at 140, where entry 5 starts. That last entry has no order of its own and
    // serves as an end mark.
    TCrossRecord r = crossRecord("604", "ABC", {{"BAC", 50}, {"CBA", 80}, {"BAC", 110}, {"", 140}});
    TCrossSegment s = segmentFor(r, "BAC");
    EXPECT_TRUE(s.found);
    EXPECT_EQ(s.start, 110);
    EXPECT_EQ(s.end, 140);
    s = segmentFor(r, "CBA");
    EXPECT_EQ(s.start, 80);
    EXPECT_EQ(s.end, 110);
    EXPECT_FALSE(segmentFor(r, "ACB").found);

    // Entry 109 ends at the frame written in SErr110; 119 at 120's; 120 itself has no end.
    r.SErr[109] = {"ACB", 500};
    r.SErr[110] = {"ABCDE", 560};
    r.SErr[119] = {"BCADE", 900};
    r.SErr[120] = {"CABDE", 960};
    s = segmentFor(r, "ACB");
    EXPECT_EQ(s.start, 500);
    EXPECT_EQ(s.end, 560);
    s = segmentFor(r, "BCADE");
    EXPECT_EQ(s.start, 900);
    EXPECT_EQ(s.end, 960);
    // Without a following entry there is no end frame, so the order counts as not found although
    // it is stored.
    EXPECT_FALSE(segmentFor(r, "CABDE").found);

    // The long entries survive the stored form.
    writeTable({r});
    ASSERT_TRUE(table.Open(tableFile()));
    s = segmentFor(*table.Locate("604"), "ACB");
    EXPECT_EQ(s.end, 560);
}

TEST(CrossListsTest, ListsSpinnerAndSpecialNumbers) {
    EXPECT_EQ(crosslists::numbers(mmAuto).size(), 40);
    EXPECT_EQ(crosslists::numbers(mmCiclo).size(), 16);
    EXPECT_EQ(crosslists::numbers(mmTutti).size(), 64);
    EXPECT_EQ(crosslists::numbers(mmTutti)[55], 656);
    EXPECT_EQ(crosslists::numbers(mmTutti).last(), 686);
    struct Case {
        TModoMenu menu;
        int typed;
        int number; // 0: none
    };
    const Case cases[] = {{mmAuto, 605, 606},  {mmAuto, 700, 0},    {mmAuto, 0, 0},    {mmAuto, 604, 604},
                          {mmTutti, 625, 631}, {mmCiclo, 609, 613}, {mmCiclo, 600, 0}, {mmTutti, 656, 656}};
    for (const Case& c : cases) {
        // Positions count from 1 and 0 means none, hence the test before a - 1. In mmAuto a typed
        // 605 goes up to the next number, 606, at position 2, while 700 and 0 find nothing.
        const int a = crosslists::spinnerPosition(c.menu, c.typed);
        EXPECT_EQ(a ? crosslists::numbers(c.menu)[a - 1] : 0, c.number) << c.typed;
    }
    EXPECT_TRUE(crosslists::notPlayable(649));
    EXPECT_TRUE(crosslists::notPlayable(600));
    EXPECT_FALSE(crosslists::notPlayable(603));
}

TEST_F(CrossTableTest, HelpLinesAreReadAsWindows1252AndTheLastOfANumberCounts) {
    const QString file = installPaths().PathPrg + QStringLiteral("Crosshlp.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(platform::cp1252::encode(QStringLiteral("Incrocio 604: prima\r\nIncrocio 019: emergenza\r\n"
                                                    "Incrocio 604: più giusta\r\n")));
    // Closed before loading, so that the buffered bytes are on disk when load() reads the file.
    f.close();
    QStringList lines;
    QString error;
    ASSERT_TRUE(crosshelp::load(file, lines, error));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(crosshelp::lineOf(lines, "604"), 2);
    EXPECT_EQ(lines[2], QStringLiteral("Incrocio 604: più giusta"));
    EXPECT_EQ(crosshelp::lineOf(lines, "606"), -1);
    // The help file keeps the emergency text of 619 under 019. nameFor() with state 2 leads to
    // that line, and textOf() puts 619 in place of 019 for display.
    const int emergency = crosshelp::lineOf(lines, crosshelp::nameFor("619", 2));
    EXPECT_EQ(crosshelp::textOf(lines[emergency], "619"), "Incrocio 619: emergenza");
    EXPECT_EQ(crosshelp::nameFor("619", 1), "619");
    EXPECT_FALSE(crosshelp::load(installPaths().PathPrg, lines, error)); // a folder
}

} // namespace
