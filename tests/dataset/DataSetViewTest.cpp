/*
 * Checks how the view of a data set follows from its index, range, filter and record changes, and
 * that results kept between calls are dropped in time. The fixture tests start from the same six
 * records and compare ids in view order, so one expected list checks both selection and sorting.
 * viewIds moves the cursor to the end, so a test that needs a certain record locates it
 * afterwards. The later tests build their own data sets and repeat a filter, range or search
 * around a change; the filter ones count calls through globals that they reset themselves.
 */
#include "DataSetFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Six records of two chapters, three of them answered in an exam, in no index's order.
void fillSixRecords(ClientDataSet& d) {
    defineArchive(d);
    fillArchive(d, {
                       {101, "1", "A1", {}, {}, "E"},
                       {102, "1", "A1", at(3), true, "E"},
                       {103, "2", "B1", {}, {}, "N"},
                       {104, "1", "A2", {}, {}, "E"},
                       {105, "2", "B1", at(4), false, "E"},
                       {106, "1", "A2", at(5), false, "N"},
                   });
}

class DataSetView : public testing::Test {
protected:
    // Runs before each test on a new fixture object, so records edited or deleted by one test do
    // not reach the next.
    void SetUp() override { fillSixRecords(ds); }

    // Accepts records never answered in an exam, like a practice sequence's filter.
    void filterUnanswered() {
        ds.SetOnFilterRecord([](ClientDataSet& d, bool& accept) { accept = d.FieldByName("dtEsame").IsNull(); });
        ds.SetFiltered(true);
    }

    ClientDataSet ds;
};

TEST_F(DataSetView, RangeWithAnEmptyDateSelectsTheChaptersRecordsWithNoExamDate) {
    ASSERT_TRUE(ds.SetIndexFieldNames("Capitolo;dtEsame"));
    // Both bounds hold the same keys, so the range is an equality. The empty text matches a null
    // date: 101 and 104 qualify, 102 and 106 are of chapter 1 but dated, and 103 has no date but
    // is of chapter 2.
    ASSERT_TRUE(ds.SetRange({"1", ""}, {"1", ""}));
    EXPECT_EQ(viewIds(ds), (QList<int>{101, 104}));
    EXPECT_EQ(ds.RecordCount(), 2);

    // Three keys over a four-field index, the composition's shape.
    ASSERT_TRUE(ds.SetIndexFieldNames("Capitolo;dtEsame;Blocco;TagSk"));
    // Three keys bind the first three fields and leave TagSk free. 101 now drops out because its
    // block is A1.
    ASSERT_TRUE(ds.SetRange({"1", "", "A2"}, {"1", "", "A2"}));
    EXPECT_EQ(viewIds(ds), (QList<int>{104}));

    ds.CancelRange();
    EXPECT_EQ(ds.RecordCount(), 6);
}

TEST_F(DataSetView, RangeNeedsAnIndexAndMatchingKeys) {
    // No index has been chosen yet, so there are no fields to compare the keys with.
    EXPECT_FALSE(ds.SetRange({"1"}, {"1"}));
    EXPECT_FALSE(ds.ErrorString().isEmpty());
    ds.SetIndexFieldNames("Capitolo");
    // Two keys for a one-field index are refused, and so are bounds of different lengths below.
    // Neither refusal may narrow the view, hence the six records at the end.
    EXPECT_FALSE(ds.SetRange({"1", "x"}, {"1", "x"}));
    EXPECT_FALSE(ds.SetRange({"1"}, {}));
    EXPECT_EQ(ds.RecordCount(), 6);
}

TEST_F(DataSetView, RangeAndFilterCombine) {
    filterUnanswered();
    ds.SetIndexFieldNames("Capitolo;Blocco");
    // The range alone would hold 103 and 105; the filter removes 105, which has an exam date.
    ds.SetRange({"2", "B1"}, {"2", "B1"});
    EXPECT_EQ(viewIds(ds), (QList<int>{103}));
}

// The one-step form must select exactly what choosing the index and then the range does, filtered
// or not, and a refused range must leave the index chosen as the two steps would.
TEST_F(DataSetView, ARangeOnAnIndexSelectsWhatTheIndexThenTheRangeDo) {
    // One key list serves as both the lower and the upper bound.
    struct Case {
        const char* fields;
        QVariantList keys;
    };
    const QList<Case> cases = {
        {"Capitolo;dtEsame", {"1", ""}},
        {"Capitolo;Blocco", {"2", "B1"}},
        {"Capitolo;Blocco", {"1", "A2"}},
        {"TagSk", {"E"}},
        {"Capitolo;dtEsame;Blocco;TagSk", {"1", "", "A2"}},
    };
    for (const bool filtered : {false, true}) {
        SCOPED_TRACE(filtered ? "filtered" : "unfiltered");
        // The twin holds the same records but takes the two-step path. It is new in each pass and
        // needs its own filter, since filterUnanswered only touches ds.
        ClientDataSet twin;
        fillSixRecords(twin);
        if (filtered) {
            filterUnanswered();
            twin.SetOnFilterRecord([](ClientDataSet& d, bool& accept) { accept = d.FieldByName("dtEsame").IsNull(); });
            twin.SetFiltered(true);
        }
        for (const Case& c : cases) {
            // Nothing is cancelled between cases, so each one also checks that the new index and
            // range replace those of the case before.
            ASSERT_TRUE(ds.SetRangeOnIndex(c.fields, c.keys)) << c.fields;
            ASSERT_TRUE(twin.SetIndexFieldNames(c.fields) && twin.SetRange(c.keys, c.keys));
            EXPECT_EQ(viewIds(ds), viewIds(twin)) << c.fields;
            EXPECT_EQ(ds.IndexFieldNames(), c.fields);
        }
        // Two keys do not fit the single field Blocco, so the range is refused, yet the index must
        // still change. The twin therefore only chooses the index, and both views must agree.
        EXPECT_FALSE(ds.SetRangeOnIndex("Blocco", {"A1", "x"}));
        ASSERT_TRUE(twin.SetIndexFieldNames("Blocco"));
        EXPECT_EQ(ds.IndexFieldNames(), "Blocco");
        EXPECT_EQ(viewIds(ds), viewIds(twin));
        // ds serves both passes, so its filter and range are taken off before the next one.
        ds.SetFiltered(false);
        ds.CancelRange();
    }
}

TEST_F(DataSetView, APostThatFailsTheFilterMovesToTheNextRecordOfTheView) {
    filterUnanswered();
    ASSERT_EQ(viewIds(ds), (QList<int>{101, 103, 104}));
    // Needed because viewIds has just left the cursor past the last record.
    ASSERT_TRUE(ds.Locate("IdMaster", 103));

    ds.Edit();
    ds.FieldByName("dtEsame").SetAsDateTime(at(9));
    // Post tests the record against the filter again. 103 now has a date and leaves the view, so
    // the cursor lands on 104, which followed it.
    ASSERT_TRUE(ds.Post());
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.FieldByName("IdMaster").AsInteger(), 104);

    // At the end of the view the cursor falls back to the previous record.
    ds.FieldByName("dtEsame").SetAsDateTime(at(9)); // starts the edit by itself
    // 104 was the last of the remaining two, so there is no next record and the cursor goes back
    // to 101, which is a real position and not the end.
    ASSERT_TRUE(ds.Post());
    EXPECT_EQ(ds.FieldByName("IdMaster").AsInteger(), 101);
    EXPECT_FALSE(ds.Eof());

    ds.FieldByName("dtEsame").SetAsDateTime(at(9));
    // The only record left drops out. An empty view reports Eof, and its fields read as null
    // instead of showing the record just posted.
    ASSERT_TRUE(ds.Post());
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_TRUE(ds.Eof());
    EXPECT_TRUE(ds.FieldByName("IdMaster").IsNull());
}

TEST_F(DataSetView, APostThatKeepsTheRecordInTheViewFollowsItToItsNewPlace) {
    ds.SetIndexFieldNames("Blocco");
    ASSERT_TRUE(ds.Locate("IdMaster", 101));
    ds.Edit();
    ds.FieldByName("Blocco").SetAsString("Z9");
    ds.Post();
    EXPECT_EQ(ds.FieldByName("IdMaster").AsInteger(), 101);
    // Z9 sorts after every other block, so 101 goes from first to sixth place and the cursor goes
    // with it.
    EXPECT_EQ(ds.RecNo(), 6);
    EXPECT_EQ(viewIds(ds), (QList<int>{102, 104, 106, 103, 105, 101}));
}

TEST_F(DataSetView, EqualKeysKeepTheirInsertionOrderInBothDirections) {
    ds.SetIndexFieldNames("Capitolo");
    EXPECT_EQ(viewIds(ds), (QList<int>{101, 102, 104, 106, 103, 105}));

    // Descending turns round the order of the keys, not of the ties. Chapter 2 comes first as 103,
    // 105; simply reading the ascending order backwards would give 105, 103.
    ASSERT_TRUE(ds.AddIndex("IndiceDifficolta", "Capitolo", ClientDataSet::IndexOption::Descending));
    EXPECT_FALSE(ds.AddIndex("IndiceDifficolta", "Blocco")); // names are unique
    ASSERT_TRUE(ds.SetIndexName("IndiceDifficolta"));
    EXPECT_EQ(viewIds(ds), (QList<int>{103, 105, 101, 102, 104, 106}));
    EXPECT_EQ(ds.IndexName(), "IndiceDifficolta");

    EXPECT_FALSE(ds.SetIndexName("indicedifficolta")); // exact names only
    // An empty name means no index: the records return to the order they were appended in.
    ASSERT_TRUE(ds.SetIndexName(""));
    EXPECT_EQ(viewIds(ds), (QList<int>{101, 102, 103, 104, 105, 106}));
}

TEST_F(DataSetView, NullDatesSortFirstAndAnIndexOnAMissingFieldIsRefused) {
    ds.SetIndexFieldNames("dtEsame");
    // The three null dates lead in insertion order, followed by days 3, 4 and 5.
    EXPECT_EQ(viewIds(ds), (QList<int>{101, 103, 104, 102, 105, 106}));
    // One unknown field refuses the whole list. The error names that field, and the index in use
    // stays as it was.
    EXPECT_FALSE(ds.SetIndexFieldNames("Capitolo;Nessuno"));
    EXPECT_TRUE(ds.ErrorString().contains("Nessuno"));
    EXPECT_EQ(ds.IndexFieldNames(), "dtEsame");
}

TEST_F(DataSetView, ChangingTheIndexKeepsTheCurrentRecord) {
    ds.Locate("IdMaster", 104);
    ds.SetIndexFieldNames("Blocco;IdMaster");
    EXPECT_EQ(ds.FieldByName("IdMaster").AsInteger(), 104);
    // In the new order 101 and 102 of block A1 come first, so 104 goes from fourth place to third
    // while staying current.
    EXPECT_EQ(ds.RecNo(), 3);
}

// Switching back to an index sorted before must show every change made under the other one.
TEST_F(DataSetView, GoingBackToAnEarlierIndexSeesTheChangesMadeMeanwhile) {
    // Takes 103 from block B1 to A0, from fifth place to first, so an order kept from before the
    // edit would show it in the wrong place.
    const auto editBlocco = [](ClientDataSet& d) {
        ASSERT_TRUE(d.Locate("IdMaster", 103));
        ASSERT_TRUE(d.Edit());
        d.FieldByName("Blocco").SetAsString("A0");
        ASSERT_TRUE(d.Post());
    };
    const auto deleteOne = [](ClientDataSet& d) {
        ASSERT_TRUE(d.Locate("IdMaster", 104));
        ASSERT_TRUE(d.Delete());
    };
    const auto emptyAndRefill = [](ClientDataSet& d) {
        ASSERT_TRUE(d.EmptyDataSet());
        // The new ids differ from the old ones, so a leftover of the former order would show in
        // the list.
        fillArchive(d, {{200, "1", "Z", {}, {}, "E"}, {201, "2", "A", {}, {}, "E"}});
    };
    const struct {
        const char* change;
        std::function<void(ClientDataSet&)> apply;
        QList<int> blocco;
    } cases[] = {
        {"none", [](ClientDataSet&) {}, {101, 102, 104, 106, 103, 105}},
        {"edited key", editBlocco, {103, 101, 102, 104, 106, 105}},
        {"appended",
         [](ClientDataSet& d) {
             // 107 ties with 101 and 102 on block A1 and must come right after them, as the latest
             // inserted, not at the end of the view.
             fillArchive(d, {{107, "3", "A1", {}, {}, "N"}});
         },
         {101, 102, 107, 104, 106, 103, 105}},
        {"deleted", deleteOne, {101, 102, 106, 103, 105}},
        {"emptied and refilled", emptyAndRefill, {201, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        ClientDataSet d;
        fillSixRecords(d);
        ASSERT_TRUE(d.SetIndexFieldNames("Blocco"));
        // Reads the view under Blocco in full before the change, so that an order kept from here
        // would be out of date when the index comes back.
        ASSERT_EQ(viewIds(d).size(), 6);
        ASSERT_TRUE(d.SetIndexFieldNames("Capitolo"));
        // The change is made while Capitolo is the current index, so the Blocco order is not the
        // one on show when it happens.
        c.apply(d);
        ASSERT_TRUE(d.SetIndexFieldNames("Blocco"));
        EXPECT_EQ(viewIds(d), c.blocco);
    }
}

TEST_F(DataSetView, LocateAndLookupSearchTheViewOnSeveralFields) {
    // All three fields must match: 104 has the same chapter and block, but its TagSk is E, so the
    // search goes on to 106.
    EXPECT_TRUE(ds.Locate("Capitolo;Blocco;TagSk", {"1", "A2", "N"}));
    EXPECT_EQ(ds.FieldByName("IdMaster").AsInteger(), 106);
    // nRec numbers the records from 1 as they are appended, so 5 belongs to 105.
    EXPECT_TRUE(ds.Locate("idmaster;NREC", {"105", 5})); // any case, values converted
    EXPECT_EQ(ds.RecNo(), 5);

    EXPECT_FALSE(ds.Locate("IdMaster", 999));
    EXPECT_EQ(ds.FieldByName("IdMaster").AsInteger(), 105); // a miss does not move
    // Fewer keys than fields is a miss, even though the one key given matches a record.
    EXPECT_FALSE(ds.Locate("IdMaster;Blocco", {101}));

    // One result field gives its plain value, several give a list in the order named, and a miss
    // gives null. The cursor stays on 105 throughout.
    EXPECT_EQ(ds.Lookup("IdMaster", {102}, "Blocco").toString(), "A1");
    EXPECT_EQ(ds.Lookup("IdMaster", {102}, "Blocco;rsEsame").toList(), (QVariantList{"A1", true}));
    EXPECT_TRUE(ds.Lookup("IdMaster", {999}, "Blocco").isNull());
    EXPECT_EQ(ds.FieldByName("IdMaster").AsInteger(), 105);

    filterUnanswered();
    EXPECT_FALSE(ds.Locate("IdMaster", 102)); // filtered out
}

TEST_F(DataSetView, NavigationStopsAtBothEnds) {
    ds.First();
    EXPECT_TRUE(ds.Bof());
    // The result is the number of steps really taken: five of the ten from the first record.
    // Running into the end also sets Eof.
    EXPECT_EQ(ds.MoveBy(10), 5); // stays on the last record
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.FieldByName("IdMaster").AsInteger(), 106);
    // Moving back from 106 clears Eof and stops on the fourth record.
    EXPECT_EQ(ds.MoveBy(-2), -2);
    EXPECT_FALSE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 4);
    ds.Last();
    // A Next on the last record sets Eof but leaves the record current, so RecNo is still 6. Prior
    // on the first record mirrors this with Bof.
    ds.Next();
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 6);
    ds.First();
    ds.Prior();
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.RecNo(), 1);
}

TEST_F(DataSetView, BookmarksSurviveViewChangesButNotDeletionOrReload) {
    ds.Locate("IdMaster", 104);
    const ClientDataSet::Bookmark mark = ds.GetBookmark();
    ds.SetIndexFieldNames("Blocco");
    ds.Last();
    // The bookmark stands for the record, not its position: under Blocco 104 is third, where it
    // was fourth when marked.
    ASSERT_TRUE(ds.GotoBookmark(mark));
    EXPECT_EQ(ds.FieldByName("IdMaster").AsInteger(), 104);

    ds.SetRange({"B1"}, {"B1"});
    // Valid only means that the record still exists. Going to it also needs the record to be in
    // the view, and 104 has block A2.
    EXPECT_TRUE(ds.BookmarkValid(mark));
    EXPECT_FALSE(ds.GotoBookmark(mark)); // outside the range
    ds.CancelRange();

    ASSERT_TRUE(ds.GotoBookmark(mark));
    ds.Delete();
    EXPECT_FALSE(ds.BookmarkValid(mark));

    ds.Locate("IdMaster", 101);
    const ClientDataSet::Bookmark before = ds.GetBookmark();
    ds.EmptyDataSet();
    // The refilled table has a record with the same id in the same place, yet it is another
    // record, so the earlier bookmark must not match it.
    fillArchive(ds, {{101, "1", "A1", {}, {}, "E"}});
    EXPECT_FALSE(ds.BookmarkValid(before));
}

TEST_F(DataSetView, FilterSwitchOnGoesFirstAndRefreshRereadsTheCondition) {
    int wanted = 103;
    // Captures wanted by reference, so the condition can change without the data set being told.
    ds.SetOnFilterRecord(
        [&wanted](ClientDataSet& d, bool& accept) { accept = d.FieldByName("IdMaster").AsInteger() >= wanted; });
    // 106 passes the filter too, so the cursor could have stayed there; RecNo 1 shows that
    // switching on really goes to the first record.
    ds.Last();
    ds.SetFiltered(true);
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(ds.RecordCount(), 4);
    wanted = 105;
    EXPECT_EQ(ds.RecordCount(), 4); // the view is worked out when asked to
    ds.Refresh();
    EXPECT_EQ(viewIds(ds), (QList<int>{105, 106}));
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 6);
}

TEST_F(DataSetView, ControlsNotifyOnceWhenReenabled) {
    int notified = 0;
    // Moves before the handler is set, so that this move is not counted.
    ds.First();
    ds.SetOnChange([&notified] { ++notified; });
    ds.Next();
    EXPECT_EQ(notified, 1);

    ds.DisableControls();
    // The calls nest: two disables need two enables, and the first enable below must neither
    // notify nor end the disabled state.
    ds.DisableControls();
    // A move, an edit and a post go by in silence and are reported together as a single
    // notification.
    ds.Next();
    ds.Edit();
    ds.FieldByName("Blocco").SetAsString("X");
    ds.Post();
    ds.EnableControls();
    EXPECT_TRUE(ds.ControlsDisabled());
    EXPECT_EQ(notified, 1);
    ds.EnableControls();
    EXPECT_FALSE(ds.ControlsDisabled());
    EXPECT_EQ(notified, 2);
    ds.EnableControls(); // unbalanced: ignored
    EXPECT_EQ(notified, 2);
}

} // namespace

namespace {

// A filter on what its caller names as inputs: the chapter it wants.
QString g_wantedChapter;
// Counts the calls of both filters. The tests zero it before the step they measure, so a count of
// 0 afterwards means that no record was asked.
int g_filterCalls = 0;
// A plain function, so a test can set the very same filter twice.
void chapterFilter(ClientDataSet& d, bool& accept) {
    ++g_filterCalls;
    accept = d.FieldByName("Capitolo").AsString() == g_wantedChapter;
}
// Gives the opposite answer for the same wanted chapter, so answers wrongly reused from
// chapterFilter would show the wrong records.
void otherChapterFilter(ClientDataSet& d, bool& accept) {
    ++g_filterCalls;
    accept = d.FieldByName("Capitolo").AsString() != g_wantedChapter;
}

// Answers kept for named inputs must never outlive what they were worked out from: each case
// changes one thing between two switch-ons with the inputs "1" and says whether the filter must be
// asked again, and the view the second switch-on must show.
TEST(DataSetFilterAnswers, KeptOnlyWhileNothingTheyDependOnChanged) {
    // Switches off first, so that each call is a switch-on of its own. The wanted chapter goes
    // along as the inputs the answers are kept for.
    const auto switchOn = [](ClientDataSet& d) {
        d.SetFiltered(false);
        d.SetFiltered(true, QByteArray(g_wantedChapter.toLatin1()));
    };
    const struct {
        const char* what;
        std::function<void(ClientDataSet&)> change;
        bool askedAgain;
        QList<int> view;
    } cases[] = {
        {"nothing", [](ClientDataSet&) {}, false, {101, 102, 104, 106}},
        {"the same function set again",
         [](ClientDataSet& d) { d.SetOnFilterRecord(chapterFilter); },
         false,
         {101, 102, 104, 106}},
        {"another index", [](ClientDataSet& d) { d.SetIndexFieldNames("dtEsame"); }, false, {101, 104, 102, 106}},
        {"other inputs, then these again",
         [&](ClientDataSet& d) {
             // Works out the answers for "2" in between. Those for "1" must still be there
             // afterwards, so one set of inputs may not push out the other.
             g_wantedChapter = "2";
             switchOn(d);
             g_wantedChapter = "1";
         },
         false,
         {101, 102, 104, 106}},
        {"a record edited",
         [](ClientDataSet& d) {
             // 103 is of chapter 2 and hidden by the filter, so the filter must be off for Locate
             // to find it.
             d.SetFiltered(false);
             d.Locate("IdMaster", 103);
             d.FieldByName("Capitolo").SetAsString("1");
             d.Post();
         },
         true,
         {101, 102, 103, 104, 106}},
        {"a record appended",
         [](ClientDataSet& d) {
             fillArchive(d, {{107, "1", "A3", {}, {}, "N"}});
         },
         true,
         {101, 102, 104, 106, 107}},
        {"a record appended in place",
         [](ClientDataSet& d) { d.AppendRecord([&] { return d.FieldByName("Capitolo").SetAsString("1"); }); },
         true,
         {101, 102, 104, 106, 0}},
        {"a record deleted",
         [](ClientDataSet& d) {
             d.SetFiltered(false);
             d.Locate("IdMaster", 104);
             d.Delete();
         },
         true,
         {101, 102, 106}},
        {"another function", [](ClientDataSet& d) { d.SetOnFilterRecord(otherChapterFilter); }, true, {103, 105}},
        {"the records emptied and filled again",
         [](ClientDataSet& d) {
             // Both new records need answers of their own; nothing kept for the six old ones may
             // apply to them.
             d.EmptyDataSet();
             fillArchive(d, {{201, "1", "A1", {}, {}, "N"}, {202, "2", "B1", {}, {}, "N"}});
         },
         true,
         {201}},
    };
    for (const auto& c : cases) {
        ClientDataSet ds;
        fillSixRecords(ds);
        g_wantedChapter = "1";
        ds.SetOnFilterRecord(chapterFilter);
        // The first switch-on works out the answers that the second may or may not reuse.
        switchOn(ds);
        c.change(ds);
        // Zeroed after the change, so that filter calls made by the change itself do not count as
        // asking again.
        g_filterCalls = 0;
        switchOn(ds);
        // Only whether the filter was asked matters, not how often, so a case does not fix how
        // many records are asked again.
        EXPECT_EQ(g_filterCalls > 0, c.askedAgain) << c.what;
        // The id 0 in the case appended in place is a record whose IdMaster was not set: AsInteger
        // reads the null as 0.
        EXPECT_EQ(viewIds(ds), c.view) << c.what;
    }
}

// A range under a filter with named inputs is cut from the kept answers; a refresh and a switch-on
// without inputs ask every record again.
TEST(DataSetFilterAnswers, ARangeAsksNothingAgainARefreshEverything) {
    ClientDataSet ds;
    fillSixRecords(ds);
    g_wantedChapter = "1";
    ds.SetOnFilterRecord(chapterFilter);
    ds.SetFiltered(true, "1");
    g_filterCalls = 0;
    // The range picks 101 and 104 out of the four accepted records without a single filter call.
    ASSERT_TRUE(ds.SetRangeOnIndex("Capitolo;dtEsame", {"1", ""}));
    EXPECT_EQ(viewIds(ds), (QList<int>{101, 104}));
    EXPECT_EQ(g_filterCalls, 0);
    ds.CancelRange();
    ds.Refresh();
    // Six calls for six records, those outside the view included; cancelling the range just before
    // added none.
    EXPECT_EQ(g_filterCalls, 6);
    // The filter is already on, but without named inputs there are no answers to rely on, so all
    // six records are asked again.
    ds.SetFiltered(true);
    EXPECT_EQ(g_filterCalls, 12);
    // For the same reason even a change of index costs six more calls here, while with named
    // inputs it costs none.
    ds.SetIndexFieldNames("Blocco");
    EXPECT_EQ(g_filterCalls, 18);
}

// A range set again is found with its run of the order, which must never outlive the order it
// was searched in: each case changes one thing between two settings of the same range.
TEST(DataSetRangeRuns, ARangeSetAgainSeesEveryChangeOfTheOrder) {
    const QVariantList keys{"1", ""};
    const struct {
        const char* what;
        std::function<void(ClientDataSet&)> change;
        QList<int> view;
    } cases[] = {
        {"nothing", [](ClientDataSet&) {}, {101, 104}},
        {"a record moved into it",
         [](ClientDataSet& d) {
             // 103 is of chapter 2, outside the range, so the range must go before Locate can
             // reach it. Once moved it ties with 101 and 104 and takes its place between them.
             d.CancelRange();
             d.Locate("IdMaster", 103);
             d.FieldByName("Capitolo").SetAsString("1");
             d.Post();
         },
         {101, 103, 104}},
        {"a record of it answered, then a refresh",
         [](ClientDataSet& d) {
             d.First();
             // Gives 101 a date, so it no longer matches the empty date key and leaves the range.
             d.FieldByName("dtEsame").SetAsDateTime(at(9));
             d.Post();
             d.Refresh();
             EXPECT_EQ(viewIds(d), (QList<int>{104}));
         },
         {104}},
        {"a record appended in place",
         [](ClientDataSet& d) {
             // No date is set, so the new record matches both keys of the range and comes last
             // among its equals.
             d.AppendRecord([&] {
                 d.FieldByName("IdMaster").SetAsInteger(107);
                 return d.FieldByName("Capitolo").SetAsString("1");
             });
         },
         {101, 104, 107}},
        {"a record deleted",
         [](ClientDataSet& d) {
             d.First();
             d.Delete();
         },
         {104}},
        {"another index and back",
         [](ClientDataSet& d) {
             // Leaves the index and returns to it with no record changed, so the same range must
             // give the same two records.
             d.SetIndexFieldNames("Blocco");
             d.SetIndexFieldNames("Capitolo;dtEsame");
         },
         {101, 104}},
        {"the same fields descending",
         [](ClientDataSet& d) {
             // The same fields under a named index reverse the whole order, so the range lies
             // elsewhere in it. Its two records have equal keys and keep their insertion order.
             d.AddIndex("giu", "Capitolo;dtEsame", ClientDataSet::IndexOption::Descending);
             d.SetIndexName("giu");
         },
         {101, 104}},
        {"keys refused",
         [](ClientDataSet& d) {
             // "mai" cannot be read as a date, so the range is refused and the one set before
             // stays in force.
             EXPECT_FALSE(d.SetRange({"1", "mai"}, {"1", "mai"}));
             EXPECT_EQ(viewIds(d), (QList<int>{101, 104}));
         },
         {101, 104}},
        {"hundreds of other ranges",
         [](ClientDataSet& d) {
             // The 700 key pairs include the tested one, at i = 1. The last, chapter 699, matches
             // no record, which is why the view is empty afterwards.
             for (int i = 0; i < 700; ++i)
                 d.SetRange({QString::number(i), ""}, {QString::number(i), ""});
             EXPECT_EQ(viewIds(d), QList<int>{});
         },
         {101, 104}},
    };
    for (const auto& c : cases) {
        ClientDataSet ds;
        fillSixRecords(ds);
        ds.SetIndexFieldNames("Capitolo;dtEsame");
        ASSERT_TRUE(ds.SetRange(keys, keys));
        c.change(ds);
        // Sets the range from the same list as before the change, so anything remembered for those
        // keys must be checked against the order as it is now.
        ASSERT_TRUE(ds.SetRange(keys, keys)) << c.what;
        EXPECT_EQ(viewIds(ds), c.view) << c.what;
    }
}

// A search made on one layout and the next made after the table was remade on another: each finds
// by the fields the table has at the time, whatever their place and kind.
TEST(DataSetSearch, ASearchTakesTheLayoutOfTheTableItSearches) {
    ClientDataSet ds;
    ds.AddFieldDef("Codice", FieldKind::Integer);
    ds.AddFieldDef("Nome", FieldKind::String, 10);
    ASSERT_TRUE(ds.CreateDataSet());
    for (const int code : {4, 7}) {
        ds.Append();
        ds.FieldByName("Codice").SetAsInteger(code);
        // Nome is ten times the code, 40 and 70, so a search that looked in the wrong field would
        // find nothing.
        ds.FieldByName("Nome").SetAsString(QString::number(code * 10));
        ds.Post();
    }
    ASSERT_TRUE(ds.Locate("Codice", 7));
    EXPECT_EQ(ds.Lookup("Nome", {"40"}, "Codice").toInt(), 4);

    ds.Close();
    ds.ClearFieldDefs();
    // Nome moves from second place to first and turns from String into Memo, while Codice moves
    // from first to third and turns from Integer into String. A search still using the old places
    // or kinds would miss.
    ds.AddFieldDef("Nome", FieldKind::Memo);
    ds.AddFieldDef("Note", FieldKind::String, 2);
    ds.AddFieldDef("Codice", FieldKind::String, 4);
    ASSERT_TRUE(ds.CreateDataSet());
    for (const char* code : {"7", "x"}) {
        ds.Append();
        ds.FieldByName("Codice").SetAsString(code);
        ds.FieldByName("Nome").SetAsString(QStringLiteral("lungo ") + code);
        ds.Post();
    }
    // The text x is no integer, so it can only be found if Codice is now searched as text.
    ASSERT_TRUE(ds.Locate("Codice", "x"));
    EXPECT_EQ(ds.FieldByName("Nome").AsString(), "lungo x");
    EXPECT_EQ(ds.Lookup("Nome", {"lungo 7"}, "Codice").toString(), "7");
    // Code 4 was in the first table only, so finding it would mean that old records or keys were
    // still being searched.
    EXPECT_FALSE(ds.Locate("Codice", 4));
}

} // namespace
