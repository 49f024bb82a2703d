#include "DataSetFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Chapters with many duplicates, null and empty texts side by side, null and repeated dates, a
// text the code page lacks, in no index's order.
void fillDuplicates(ClientDataSet& d) {
    defineArchive(d);
    fillArchive(d, {
                       {101, "1", "A1", {}, {}, "E"},
                       {102, "2", "", at(3), true, "E"},
                       {103, "1", "", {}, {}, "N"},
                       {104, "1", "A1", at(3), false, "E"},
                       {105, "2", "B1", {}, {}, "E"},
                       {106, "1", "\u03a91", at(5), false, "N"},
                       {107, "1", "A1", {}, {}, "E"},
                       {108, "", "A1", {}, {}, "E"},
                       {109, "2", "", at(3), true, "N"},
                       {110, "1", "\u03a91", {}, {}, "E"},
                       {111, "1", "", at(3), false, "E"},
                       {112, "2", "B1", at(4), {}, "E"},
                   });
    // A null Blocco beside the empty ones: the two must fall in one range.
    ASSERT_TRUE(d.Locate("IdMaster", 111));
    d.FieldByName("Blocco").Clear();
    ASSERT_TRUE(d.Post());
}

// What a caller can see of the view: position, ends, and every record in order.
std::string seen(ClientDataSet& d) {
    std::string text = "at " + std::to_string(d.RecNo()) + (d.Eof() ? " eof" : "") + (d.Bof() ? " bof" : "") + ":";
    for (const int id : viewIds(d))
        text += " " + std::to_string(id);
    return text;
}

// A range set with its index, before anything made the index's whole order, is found without
// sorting the table; the other data set sorts first and searches the order, as ranges always were.
// Both must show the same records in the same order, through every change and back to the whole
// view.
TEST(DataSetRangeGroups, ShowWhatTheWholeOrderShows) {
    const struct {
        const char* fields;
        QVariantList keys;
    } ranges[] = {
        {"Capitolo", {"1"}},
        {"Capitolo", {"9"}},
        {"Capitolo", {""}},
        {"Capitolo;dtEsame", {"1", ""}},
        {"Capitolo;dtEsame", {"2", at(3)}},
        {"Capitolo;Blocco", {"1", ""}},
        {"Capitolo;Blocco;dtEsame", {"1"}},
        {"Capitolo;Blocco;dtEsame", {"1", "A1"}},
        {"Blocco;TagSk", {"\u03a91"}},
        {"dtEsame;TagSk", {"", "E"}},
        {"dtEsame", {""}},
        {"rsEsame;Capitolo;Blocco", {false}},
    };
    const auto setCurrent = [](const char* field, const QVariant& value) {
        return [=](ClientDataSet& d) {
            d.First();
            d.FieldByName(field).SetValue(value);
            d.Post();
        };
    };
    const struct {
        const char* what;
        std::function<void(ClientDataSet&)> change;
    } changes[] = {
        {"nothing", [](ClientDataSet&) {}},
        {"the first record's chapter edited", setCurrent("Capitolo", "3")},
        {"the first record's block edited", setCurrent("Blocco", "Z")},
        {"the first record's date cleared", setCurrent("dtEsame", QVariant())},
        {"the last record deleted",
         [](ClientDataSet& d) {
             d.Last();
             d.Delete();
         }},
        {"a record appended",
         [](ClientDataSet& d) { fillArchive(d, {{113, "1", "", {}, false, "E"}}); }},
        {"a record inserted before the second",
         [](ClientDataSet& d) {
             d.First();
             d.Next();
             d.Insert();
             d.FieldByName("IdMaster").SetAsInteger(114);
             d.FieldByName("Capitolo").SetAsString("1");
             d.Post();
         }},
        {"a record appended in place",
         [](ClientDataSet& d) {
             d.AppendRecord([&] {
                 d.FieldByName("IdMaster").SetAsInteger(115);
                 d.FieldByName("TagSk").SetAsString("E");
                 return d.FieldByName("Capitolo").SetAsString("2");
             });
         }},
        {"another range of the same index",
         [](ClientDataSet& d) { d.SetRange({"2"}, {"2"}); }},
        {"a range over two chapters", [](ClientDataSet& d) { d.SetRange({"1"}, {"2"}); }},
        {"a range on another index, then this one's again",
         [](ClientDataSet& d) {
             const QString fields = d.IndexFieldNames();
             d.SetRangeOnIndex("TagSk;Capitolo", {"E"});
             d.SetIndexFieldNames(fields);
         }},
        {"a list of keys set, edited and set again",
         [](ClientDataSet& d) {
             QVariantList keys{"1"};
             d.SetRange(keys, keys);
             keys[0] = "2";
             if (!d.SetRange(keys, keys))
                 return; // "2" is no value of this index's first field
             // As the same keys in lists of their own show it.
             const std::string shown = seen(d);
             ASSERT_TRUE(d.SetRange(QVariantList{"2"}, QVariantList{"2"}));
             EXPECT_EQ(shown, seen(d));
         }},
        {"the same fields descending",
         [](ClientDataSet& d) {
             d.AddIndex("giu", d.IndexFieldNames(), ClientDataSet::IndexOption::Descending);
             d.SetIndexName("giu");
         }},
    };
    for (const auto& r : ranges) {
        for (const auto& c : changes) {
            SCOPED_TRACE(std::string(r.fields) + " / " + c.what);
            ClientDataSet grouped;
            ClientDataSet sorted;
            fillDuplicates(grouped);
            fillDuplicates(sorted);
            ASSERT_TRUE(sorted.SetIndexFieldNames(r.fields));
            ASSERT_TRUE(grouped.SetRangeOnIndex(r.fields, r.keys));
            ASSERT_TRUE(sorted.SetRangeOnIndex(r.fields, r.keys));
            c.change(grouped);
            c.change(sorted);
            EXPECT_EQ(seen(grouped), seen(sorted));
            // The current index's range set again (from the list it was set with, and from a list
            // of the same keys), then the whole view.
            if (grouped.IndexFieldNames() == r.fields) {
                ASSERT_TRUE(grouped.SetRangeOnIndex(r.fields, r.keys));
                ASSERT_TRUE(sorted.SetRangeOnIndex(r.fields, QVariantList(r.keys.cbegin(), r.keys.cend())));
                EXPECT_EQ(seen(grouped), seen(sorted));
            }
            grouped.CancelRange();
            sorted.CancelRange();
            EXPECT_EQ(seen(grouped), seen(sorted));
        }
    }
}

// The whole order made from the groups is the index's order, whichever range made them; and a
// bookmark taken in the range finds its record in it.
TEST(DataSetRangeGroups, TheWholeOrderFromTheGroupsIsTheIndexOrder) {
    ClientDataSet grouped;
    ClientDataSet sorted;
    fillDuplicates(grouped);
    fillDuplicates(sorted);
    ASSERT_TRUE(grouped.SetRangeOnIndex("Capitolo;Blocco;dtEsame", {"1", ""}));
    ASSERT_TRUE(grouped.Locate("IdMaster", 111));
    const ClientDataSet::Bookmark mark = grouped.GetBookmark();
    grouped.CancelRange();
    EXPECT_EQ(grouped.FieldByName("IdMaster").AsInteger(), 111);
    ASSERT_TRUE(sorted.SetIndexFieldNames("Capitolo;Blocco;dtEsame"));
    EXPECT_EQ(viewIds(grouped), viewIds(sorted));
    EXPECT_EQ(viewIds(grouped), (QList<int>{108, 103, 111, 101, 107, 104, 110, 106, 102, 109, 105, 112}));
    ASSERT_TRUE(grouped.SetRangeOnIndex("Capitolo;Blocco;dtEsame", {"1", ""}));
    EXPECT_TRUE(grouped.GotoBookmark(mark));
    EXPECT_EQ(grouped.RecNo(), 2);
}

} // namespace
