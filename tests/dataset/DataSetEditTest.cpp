/*
 * Checks how a ClientDataSet behaves while its records are edited, and how the RecordStore keeps
 * long texts. Most tests start from the same three records and follow the cursor through insert,
 * edit, post, cancel and delete, reading results back through the fields. Those fields show the
 * record being edited while an edit is open and the stored one otherwise, so many checks depend on
 * whether a Post or a move came before. The last test works on a RecordStore directly, without a
 * data set.
 */
#include "DataSetFixtures.h"

#include "dataset/RecordStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Starts each test with IdMaster 1 to 3, whose nRec values were given by the counter and are also
// 1 to 3, so the next record gets 4.
class DataSetEdit : public testing::Test {
protected:
    void SetUp() override {
        defineArchive(ds);
        fillArchive(ds, {{1, "1", "A1", {}, {}, ""}, {2, "1", "A2", {}, {}, ""}, {3, "2", "B1", {}, {}, ""}});
    }
    ClientDataSet ds;
};

TEST_F(DataSetEdit, AutoIncrementNumbersNewRecordsAndFollowsExplicitValues) {
    EXPECT_EQ(viewIds(ds), (QList<int>{1, 2, 3}));
    ds.First();
    EXPECT_EQ(ds.FieldByName("nRec").AsInteger(), 1);
    ds.Append();
    // Setting the number by hand pushes the counter past it: after 40 the next record gets 41.
    ds.FieldByName("nRec").SetAsInteger(40);
    ds.Post();
    ds.Append();
    ds.Post();
    EXPECT_EQ(ds.FieldByName("nRec").AsInteger(), 41);
    ds.EmptyDataSet();
    ds.Append();
    ds.Post();
    EXPECT_EQ(ds.FieldByName("nRec").AsInteger(), 42); // emptying does not restart the numbering
}

TEST_F(DataSetEdit, InsertGoesBeforeTheCurrentRecordAndAppendAtTheEnd) {
    ds.Locate("IdMaster", 2);
    ds.Insert();
    ds.FieldByName("IdMaster").SetAsInteger(9);
    EXPECT_EQ(ds.DataSetState(), ClientDataSet::State::Insert);
    ds.Post();
    // The cursor stays on the posted record, which now stands before record 2.
    EXPECT_EQ(ds.FieldByName("IdMaster").AsInteger(), 9);
    EXPECT_EQ(viewIds(ds), (QList<int>{1, 9, 2, 3}));
    ds.Append();
    ds.FieldByName("IdMaster").SetAsInteger(10);
    ds.Post();
    EXPECT_EQ(viewIds(ds), (QList<int>{1, 9, 2, 3, 10}));
}

// Records appended in place land where a post puts them, under the index and the filter, and one
// refused leaves nothing: no record, no number taken.
TEST_F(DataSetEdit, AppendRecordPostsInPlaceAndARefusedRecordLeavesNothing) {
    // Under this index and filter the order seen differs from the order in which records were
    // added, so the checks below can tell the two apart.
    ds.SetIndexFieldNames("Capitolo;Blocco");
    ds.SetOnFilterRecord([](ClientDataSet& d, bool& accept) { accept = d.FieldByName("TagSk").AsString() != "X"; });
    ds.SetFiltered(true);
    ds.Last();
    ds.FieldByName("Blocco").SetAsString("B2"); // a pending edit is posted first
    const auto append = [&](int id, const char* capitolo, const char* tag, bool keep) {
        // The callback fills the new record and its result decides: true keeps the record, false
        // takes it back. During the call the data set is in the Insert state.
        return ds.AppendRecord([&] {
            EXPECT_EQ(ds.DataSetState(), ClientDataSet::State::Insert);
            ds.FieldByName("IdMaster").SetAsInteger(id);
            ds.FieldByName("Capitolo").SetAsString(capitolo);
            ds.FieldByName("Blocco").SetAsString("A3");
            ds.FieldByName("TagSk").SetAsString(tag);
            EXPECT_EQ(ds.FieldByName("IdMaster").AsInteger(), id); // the fields read the new record
            EXPECT_FALSE(ds.Post());                               // no edit buffer to post
            return keep;
        });
    };
    ASSERT_TRUE(append(7, "1", "", true));
    EXPECT_EQ(ds.DataSetState(), ClientDataSet::State::Browse);
    EXPECT_EQ(ds.FieldByName("IdMaster").AsInteger(), 7);
    EXPECT_EQ(ds.FieldByName("nRec").AsInteger(), 4);
    // Record 7 has the key "1", "A3", so it sorts after A2 and before the record of chapter 2,
    // though it was added last.
    EXPECT_EQ(viewIds(ds), (QList<int>{1, 2, 7, 3}));
    // Takes number 5 while it is being filled and has to give it back. Record 9 is checked below
    // to have nRec 5 and not 6.
    EXPECT_FALSE(append(8, "1", "", false));
    EXPECT_TRUE(append(9, "2", "X", true)); // kept, outside the filter
    EXPECT_EQ(viewIds(ds), (QList<int>{1, 2, 7, 3}));
    ds.SetFiltered(false);
    ds.SetIndexFieldNames("");
    // Without filter and index the records appear as they were added: 9 shows up and 8 was never
    // kept.
    EXPECT_EQ(viewIds(ds), (QList<int>{1, 2, 3, 7, 9}));
    ds.Locate("IdMaster", 9);
    EXPECT_EQ(ds.FieldByName("nRec").AsInteger(), 5);
    ds.Locate("IdMaster", 3);
    EXPECT_EQ(ds.FieldByName("Blocco").AsString(), "B2");
}

TEST_F(DataSetEdit, CancelDropsTheChangesAndMovingPostsThem) {
    ds.First();
    ds.Edit();
    ds.FieldByName("Blocco").SetAsString("ZZ");
    EXPECT_EQ(ds.FieldByName("Blocco").AsString(), "ZZ"); // the edit buffer is what fields read
    ds.Cancel();
    EXPECT_EQ(ds.FieldByName("Blocco").AsString(), "A1");

    ds.Append();
    // Cancelling a new record removes it altogether, not just the values typed into it.
    ds.Cancel();
    EXPECT_EQ(ds.RecordCount(), 3);

    ds.First();
    // No call to Edit: setting a field while browsing opens the edit by itself, and the move on
    // the next line posts it.
    ds.FieldByName("Blocco").SetAsString("Q1");
    ds.Next(); // a pending change is kept, not lost
    EXPECT_EQ(ds.DataSetState(), ClientDataSet::State::Browse);
    ds.First();
    EXPECT_EQ(ds.FieldByName("Blocco").AsString(), "Q1");
}

TEST_F(DataSetEdit, DeleteMovesToTheNextRecordOrThePreviousAtTheEnd) {
    // From record 2 the cursor goes on to 3. Deleting 3, now the last, brings it back to 1, and
    // after that one is gone a further Delete returns false.
    ds.Locate("IdMaster", 2);
    ASSERT_TRUE(ds.Delete());
    EXPECT_EQ(ds.FieldByName("IdMaster").AsInteger(), 3);
    ASSERT_TRUE(ds.Delete());
    EXPECT_EQ(ds.FieldByName("IdMaster").AsInteger(), 1);
    ASSERT_TRUE(ds.Delete());
    EXPECT_FALSE(ds.Delete());
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_EQ(ds.RecNo(), 0);
}

TEST_F(DataSetEdit, FieldsConvertValuesTheWayCallersReadThem) {
    ds.First();
    // The references are taken once and used throughout: a Field stands for a column of the
    // current record, so it stays usable across edits and posts.
    Field& blocco = ds.FieldByName("Blocco");
    Field& date = ds.FieldByName("dtEsame");
    Field& result = ds.FieldByName("rsEsame");
    Field& id = ds.FieldByName("IdMaster");

    EXPECT_TRUE(date.IsNull());
    // A null date reads as an invalid QDateTime and an empty text, and a null boolean reads as
    // false, so only IsNull tells a missing result from a wrong one.
    EXPECT_FALSE(date.AsDateTime().isValid());
    EXPECT_EQ(date.AsString(), "");
    EXPECT_FALSE(result.AsBoolean());
    EXPECT_TRUE(result.IsNull()); // an empty result is neither right nor wrong

    EXPECT_TRUE(date.SetAsDateTime(QDateTime(QDate(2024, 3, 1), QTime(8, 30, 15, 250))));
    EXPECT_TRUE(result.SetAsBoolean(false));
    EXPECT_TRUE(blocco.SetAsString("ABCDEFGHIJ")); // cut to the width of 7
    // Blanks around a number are ignored.
    EXPECT_TRUE(id.SetAsString(" 42 "));
    ds.Post();

    EXPECT_EQ(date.AsDateTime(), QDateTime(QDate(2024, 3, 1), QTime(8, 30, 15, 250)));
    // The text form drops the milliseconds. They are still stored, as the lines before and after
    // show.
    EXPECT_EQ(date.AsString(), "01/03/2024 08:30:15");
    // The whole part counts days from 30 December 1899, so 1 March 2024 is 45352. The fraction is
    // 8:30:15.25, or 30615.25 seconds, divided by the 86400 of a day.
    EXPECT_DOUBLE_EQ(date.AsFloat(), 45352.0 + (8 * 3600 + 30 * 60 + 15.25) / 86400.0);
    EXPECT_FALSE(result.IsNull());
    EXPECT_EQ(result.AsString(), "False");
    EXPECT_EQ(blocco.AsString(), "ABCDEFG");
    EXPECT_EQ(id.AsInteger(), 42);
    EXPECT_EQ(id.Value(), QVariant(42));

    // An empty text empties a date; a bad value is refused and changes nothing.
    EXPECT_TRUE(date.SetAsString(""));
    EXPECT_TRUE(date.IsNull());
    // The refused text leaves 42 in place instead of storing a zero, and the reason is found in
    // ErrorString.
    EXPECT_FALSE(id.SetAsString("dodici"));
    EXPECT_FALSE(ds.ErrorString().isEmpty());
    EXPECT_EQ(id.AsInteger(), 42);
    EXPECT_TRUE(date.SetAsString("15/02/2024"));
    EXPECT_EQ(date.AsDateTime(), QDateTime(QDate(2024, 2, 15), QTime(0, 0)));
    // At midnight the time is left out of the text.
    EXPECT_EQ(date.AsString(), "15/02/2024");
    ds.Post();
}

// SetAsAscii must give the same verdict, null state and text as SetAsString given the same bytes
// read as Latin-1.
TEST(DataSetFields, AsciiTextIsStoredAsSetAsStringStoresIt) {
    struct Case {
        const char* field;
        QByteArray text;
    };
    const Case cases[] = {
        {"Blocco", "AB12"},
        {"Blocco", "ABCDEFGHIJ"}, // cut to the width of 7
        {"Blocco", ""},
        {"Blocco", QByteArray("A\0\0", 3)}, // padding, not text
        {"Blocco", "\x80 caff\xe9"},        // Latin-1, which differs from the code page at 0x80
        {"IdMaster", "42"},
        {"IdMaster", " 7 "},
        {"IdMaster", "dodici"},
        {"dtEsame", "15/02/2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.text.toStdString());
        // Each setter works on its own data set with the same single record, so neither sees what
        // the other stored. A refused text then leaves the same old value in both.
        ClientDataSet both[2];
        for (ClientDataSet& each : both) {
            defineArchive(each);
            fillArchive(each, {{1, "1", "A1", {}, {}, ""}});
            each.First();
        }
        Field& ascii = both[0].FieldByName(c.field);
        Field& string = both[1].FieldByName(c.field);
        EXPECT_EQ(ascii.SetAsAscii(c.text), string.SetAsString(QString::fromLatin1(c.text)));
        both[0].Post();
        both[1].Post();
        EXPECT_EQ(ascii.IsNull(), string.IsNull());
        EXPECT_EQ(ascii.AsString(), string.AsString());
    }
}

// A Byte takes 0 to 255 and a SmallInt goes down to -32768. Values outside must be refused, not
// wrapped: 256 stored in one byte would become 0.
TEST(DataSetFields, IntegerKindsRefuseValuesOutsideTheirWidth) {
    ClientDataSet ds;
    ds.AddFieldDef("b", FieldKind::Byte);
    ds.AddFieldDef("s", FieldKind::SmallInt);
    ASSERT_TRUE(ds.CreateDataSet());
    ds.Append();
    EXPECT_TRUE(ds.FieldByName("b").SetAsInteger(255));
    EXPECT_FALSE(ds.FieldByName("b").SetAsInteger(256));
    EXPECT_FALSE(ds.FieldByName("b").SetAsInteger(-1));
    EXPECT_TRUE(ds.FieldByName("s").SetAsInteger(-32768));
    EXPECT_FALSE(ds.FieldByName("s").SetAsInteger(40000));
    ds.Post();
    // The refused values came after the accepted ones, so this shows that they replaced nothing.
    EXPECT_EQ(ds.FieldByName("b").AsInteger(), 255);
    EXPECT_EQ(ds.FieldByName("s").AsInteger(), -32768);
}

// FindField returns null for an unknown name, while FieldByName returns a field that can still be
// used: it reads as null, refuses writes and leaves the name in ErrorString.
TEST_F(DataSetEdit, MissingFieldsAreReportedNotFatal) {
    EXPECT_EQ(ds.FindField("TagRc"), nullptr);
    // Names match in any case, and both lookups give the same Field object, not a copy.
    EXPECT_EQ(ds.FindField("blocco"), &ds.FieldByName("BLOCCO"));
    Field& missing = ds.FieldByName("TagRc");
    EXPECT_TRUE(ds.ErrorString().contains("TagRc"));
    EXPECT_TRUE(missing.IsNull());
    EXPECT_FALSE(missing.SetAsString("1"));
    EXPECT_EQ(missing.AsString(), "");
}

// Names are remembered by where their characters lie; a name rewritten in the same place (a
// caller's buffer reused) must still find its own field, not the one found there before.
TEST_F(DataSetEdit, ANameRewrittenInPlaceFindsItsOwnField) {
    char16_t buffer[] = u"IdMaster";
    // fromRawData does not copy, so the string keeps pointing into the buffer and changes with it.
    // The names used below must have 8 letters like the first one, because the length is fixed
    // here.
    const QString name = QString::fromRawData(reinterpret_cast<const QChar*>(buffer), 8);
    ds.First();
    EXPECT_EQ(ds.FieldByName(name).AsInteger(), 1);
    std::copy_n(u"Capitolo", 8, buffer);
    EXPECT_EQ(ds.FieldByName(name).FieldName(), "Capitolo");
    // The same field in lower case, so the lookup has to notice the change of content and also
    // ignore case.
    std::copy_n(u"idmaster", 8, buffer);
    EXPECT_EQ(ds.FieldByName(name).FieldName(), "IdMaster");
}

TEST(DataSetDefinition, BadDefinitionsAreRefused) {
    const struct {
        const char* what;
        QList<FieldDef> defs;
    } cases[] = {
        {"no fields", {}},
        {"same name twice", {{"a", FieldKind::Integer, 0}, {"A", FieldKind::Integer, 0}}},
        {"string without width", {{"s", FieldKind::String, 0}}},
        {"empty name", {{"", FieldKind::Integer, 0}}},
        {"letter outside the code page", {{QString::fromUtf8("IdA\u03D6to"), FieldKind::Integer, 0}}},
    };
    for (const auto& c : cases) {
        ClientDataSet ds;
        // The definitions are collected as given and judged only by CreateDataSet, which must
        // fail, set an error and leave the data set closed.
        for (const FieldDef& def : c.defs)
            ds.AddFieldDef(def.name, def.kind, def.size);
        EXPECT_FALSE(ds.CreateDataSet()) << c.what;
        EXPECT_FALSE(ds.ErrorString().isEmpty()) << c.what;
        EXPECT_FALSE(ds.Active()) << c.what;
    }
    // An accented letter that the code page has is accepted, so the refusal above is not a ban on
    // everything beyond ASCII.
    ClientDataSet accented;
    accented.AddFieldDef(QString::fromUtf8("Città"), FieldKind::Integer, 0);
    EXPECT_TRUE(accented.CreateDataSet()) << accented.ErrorString().toStdString();
}

// What callers keep answers by: every change of the records moves the state, moving over them
// does not.
TEST_F(DataSetEdit, TheRecordsStateMovesWithTheRecordsOnly) {
    using Step = std::function<void(ClientDataSet&)>;
    // The steps run one after another on the same data set, so those that set a filter, index or
    // range also take it off again.
    const std::pair<const char*, Step> keeping[] = {
        {"navigation",
         [](ClientDataSet& d) {
             d.Last();
             d.Prior();
             d.Locate("IdMaster", 1);
         }},
        {"filter",
         [](ClientDataSet& d) {
             d.SetOnFilterRecord(
                 [](ClientDataSet& f, bool& accept) { accept = f.FieldByName("IdMaster").AsInteger() > 1; });
             d.SetFiltered(true);
             d.SetFiltered(false);
         }},
        {"index and range",
         [](ClientDataSet& d) {
             d.SetIndexFieldNames("Capitolo");
             d.SetRange({"1"}, {"1"});
             d.CancelRange();
             d.SetIndexFieldNames("");
         }},
        {"an edit cancelled",
         [](ClientDataSet& d) {
             d.Edit();
             d.FieldByName("Blocco").SetAsString("Z9");
             d.Cancel();
         }},
    };
    for (const auto& [what, step] : keeping) {
        // Taken anew before each step, so that a failure points at the one step that caused it.
        const ClientDataSet::RecordsState before = ds.CurrentRecordsState();
        step(ds);
        EXPECT_EQ(ds.CurrentRecordsState(), before) << what;
    }

    // The order counts: posting and deleting need records to work on, and creating comes after
    // closing. The append in place returns the result of SetAsInteger, which has to be true for
    // the record to be kept.
    const std::pair<const char*, Step> moving[] = {
        {"a post",
         [](ClientDataSet& d) {
             d.First();
             d.Edit();
             d.FieldByName("Blocco").SetAsString("Z9");
             d.Post();
         }},
        {"an append",
         [](ClientDataSet& d) {
             d.Append();
             d.FieldByName("IdMaster").SetAsInteger(7);
             d.Post();
         }},
        {"an append in place",
         [](ClientDataSet& d) { d.AppendRecord([&d] { return d.FieldByName("IdMaster").SetAsInteger(8); }); }},
        {"a deletion",
         [](ClientDataSet& d) {
             d.First();
             d.Delete();
         }},
        {"emptying", [](ClientDataSet& d) { d.EmptyDataSet(); }},
        {"filling again",
         [](ClientDataSet& d) {
             fillArchive(d, {{1, "1", "A1", {}, {}, ""}});
         }},
        {"closing", [](ClientDataSet& d) { d.Close(); }},
        {"creating", [](ClientDataSet& d) { d.CreateDataSet(); }},
    };
    for (const auto& [what, step] : moving) {
        const ClientDataSet::RecordsState before = ds.CurrentRecordsState();
        step(ds);
        EXPECT_NE(ds.CurrentRecordsState(), before) << what;
    }
}

// Calls on a closed data set return false, zero or null. Eof has to be true after Next, or a loop
// over the records would never end.
TEST_F(DataSetEdit, ClosedDataSetRefusesWorkWithoutCrashing) {
    ds.Close();
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(ds.RecordCount(), 0);
    EXPECT_FALSE(ds.Edit());
    EXPECT_FALSE(ds.Append());
    EXPECT_FALSE(ds.Locate("IdMaster", 1));
    EXPECT_FALSE(ds.FieldByName("IdMaster").SetAsInteger(1));
    EXPECT_TRUE(ds.FieldByName("IdMaster").IsNull());
    ds.Next();
    EXPECT_TRUE(ds.Eof());
    EXPECT_FALSE(ds.Open()); // no file name
}

} // namespace

// Long texts share one buffer per column: rewriting, copying a cell onto another of the same
// store and dropping records must leave every other text as it was, also once the buffer is
// rewritten to drop the old texts.
TEST(RecordStoreTexts, RewrittenCopiedAndRemovedTextsKeepTheOthersIntact) {
    // The texts made below have at most 150 characters, so the width of 300 does not cut them.
    RecordStore store({{"Testo", FieldKind::Memo}, {"Nota", FieldKind::String, 300}});
    std::vector<QString> expected;
    // Neighbouring records differ in letter and length, so a text read from the wrong place shows.
    // For id 30 and round 2 it gives 130 times the letter e, then 2.
    const auto textFor = [](int id, int round) {
        return QString(QChar(u'a' + id % 26)).repeated(100 + id % 50) + QString::number(round);
    };
    for (int id = 0; id < 200; ++id) {
        // Records are addressed by the index that append returns, counted from 0.
        EXPECT_EQ(store.append(), id);
        expected.push_back(textFor(id, 0));
        store.setText(id, 0, expected.back());
        store.setText(id, 1, expected.back());
    }
    // Only even records are rewritten, 100 in each of 8 rounds, which leaves 800 replaced texts in
    // the first column against 200 live ones.
    for (int round = 1; round <= 8; ++round) { // far more dead text than live: the buffer is rewritten
        for (int id = 0; id < 200; id += 2) {
            expected[id] = textFor(id, round);
            store.setText(id, 0, expected[id]);
        }
        // Record 2 is rewritten in the next round, and the copy in record 1 must not be damaged by
        // that.
        store.copyCell(1, 0, store, 2); // a span of the same buffer
        expected[1] = expected[2];
        // Copying a cell onto itself must leave its text as it was.
        store.copyCell(3, 0, store, 3);
    }
    store.setNull(5, 0);
    expected[5].clear();
    // Removing a record does not renumber the others: the loop below still finds each one at its
    // old index and only skips 7.
    store.remove(7);
    for (int id = 0; id < 200; ++id) {
        if (id == 7)
            continue;
        EXPECT_EQ(store.text(id, 0).toString(), expected[id]) << id;
        // The second column is never rewritten, so it must still hold the texts of round 0.
        EXPECT_EQ(store.text(id, 1).toString(), textFor(id, 0)) << id;
    }
    // A null text also reads as empty, so the comparison in the loop could not tell the two apart.
    EXPECT_TRUE(store.isNull(5, 0));
}
