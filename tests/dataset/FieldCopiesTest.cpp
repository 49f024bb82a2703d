/*
 * Checks a copy of cells that is put off until the target records exist, by holding it against
 * writing one field at a time through its setters. A FieldCopies is built on a source, its key
 * field and a target, and is told the field pairs with addField. Each target record then notes a
 * source key and a position hint while it is being appended, and one copy() at the end fills the
 * noted cells. The tests cover values stored and refused, the source record chosen for a key, and
 * changes made between note and copy.
 */
#include "dataset/ClientDataSet.h"
#include "dataset/FieldCopies.h"

#include <QDateTime>

#include <functional>

#include <gtest/gtest.h>

#include <vector>

namespace {

using As = FieldCopies::As;

void defineSource(ClientDataSet& ds) {
    ds.AddFieldDef("id", FieldKind::Integer);
    ds.AddFieldDef("t8", FieldKind::String, 8);
    ds.AddFieldDef("memo", FieldKind::Memo);
    ds.AddFieldDef("n", FieldKind::Integer);
    ds.AddFieldDef("b", FieldKind::Boolean);
    ds.AddFieldDef("f", FieldKind::Float);
    ds.AddFieldDef("d", FieldKind::DateTime);
    ASSERT_TRUE(ds.CreateDataSet());
}

// The narrow fields are there to provoke cuts and refusals: s3 keeps 3 characters of the 8 that t8
// can hold, and si cannot take 40000 from n.
void defineTarget(ClientDataSet& ds) {
    ds.AddFieldDef("nRec", FieldKind::AutoInc);
    ds.AddFieldDef("s3", FieldKind::String, 3);
    ds.AddFieldDef("s8", FieldKind::String, 8);
    ds.AddFieldDef("memo", FieldKind::Memo);
    ds.AddFieldDef("n", FieldKind::Integer);
    ds.AddFieldDef("si", FieldKind::SmallInt);
    ds.AddFieldDef("b", FieldKind::Boolean);
    ASSERT_TRUE(ds.CreateDataSet());
}

// What the field path stores: to.SetAsX(from.AsX()).
bool setThroughFields(Field& to, const Field& from, As as) {
    // The choice goes by `as` alone, not by the kinds of the two fields: 2.5 in f taken as Integer
    // is a whole number before the setter sees it.
    switch (as) {
    case As::String:
        return to.SetAsString(from.AsString());
    case As::Integer:
        return to.SetAsInteger(from.AsInteger());
    case As::Boolean:
        return to.SetAsBoolean(from.AsBoolean());
    }
    return false;
}

TEST(FieldCopies, EachCellIsStoredAsTheFieldPathStoresIt) {
    struct Case {
        const char* from;
        QVariant value; // null: a null cell
        const char* to;
        As as;
    };
    const Case cases[] = {
        {"t8", "ABCDEFG", "s3", As::String},                                 // cut to the width
        {"t8", QString::fromLatin1("caff\xe8\x80\xff"), "s8", As::String},    // Latin-1 above 0x7F, U+0080 wide
        {"t8", QString::fromUtf8("Ωmega"), "s3", As::String},                 // the code page lacks it
        {"t8", QString::fromLatin1("A\0\0", 3), "s8", As::String},              // padding, not text
        {"t8", QVariant(), "s8", As::String},                                 // null: an empty text
        {"memo", QString(300, QLatin1Char('x')), "s8", As::String},           // long text into a short one
        {"memo", QString::fromUtf8("ł") + QString(100, 'y'), "memo", As::String},
        {"n", 77, "s8", As::String},                                          // a number as its text
        {"d", QDateTime(QDate(2024, 2, 15), QTime(0, 0)), "s8", As::String},  // cut date text
        {"t8", "dodici", "n", As::String},                                    // refused: not a number
        {"t8", " 42 ", "n", As::String},
        {"n", 1234, "s3", As::Integer}, // digits cut to the width
        {"n", -5, "s8", As::Integer},
        {"n", QVariant(), "s8", As::Integer}, // null reads 0
        {"n", 40000, "si", As::Integer},      // refused: too wide
        {"t8", "dodici", "n", As::Integer},
        {"f", 2.5, "n", As::Integer},
        {"b", true, "n", As::Integer},
        {"b", true, "b", As::Boolean},
        {"b", QVariant(), "b", As::Boolean}, // null reads false
        {"b", false, "s8", As::Boolean},
        {"t8", QString::fromUtf8("Sì"), "b", As::Boolean},
        {"n", 3, "si", As::Boolean},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to + " " + c.value.toString().toStdString() + " as " +
                     std::to_string(int(c.as)));
        ClientDataSet source;
        defineSource(source);
        source.Append();
        source.FieldByName("id").SetAsInteger(1);
        source.FieldByName(c.from).SetValue(c.value);
        ASSERT_TRUE(source.Post());
        // `from` reads the source's current record, so the source stays on its one posted record
        // from here on. An edit before copy() would make the copy fail.
        Field& from = source.FieldByName(c.from);

        ClientDataSet byFields;
        ClientDataSet byCopies;
        defineTarget(byFields);
        defineTarget(byCopies);
        bool fieldResult = false;
        // The fill returns true even when the setter refused the value, so the record is kept and
        // there is a cell to compare with the copied one.
        byFields.AppendRecord([&] {
            fieldResult = setThroughFields(byFields.FieldByName(c.to), from, c.as);
            return true;
        });
        FieldCopies copies(source, source.FieldByName("id"), byCopies);
        ASSERT_TRUE(copies.addField(from, byCopies.FieldByName(c.to), c.as));
        // Key 1 is the id posted above and 0 its position. The cell is not written yet; copy()
        // does that.
        byCopies.AppendRecord([&] { return copies.note(1, 0); });
        EXPECT_EQ(copies.copy(), fieldResult);
        EXPECT_EQ(byCopies.ErrorString().isEmpty(), fieldResult);

        const Field& a = byFields.FieldByName(c.to);
        const Field& b = byCopies.FieldByName(c.to);
        // Nulls are compared apart from the texts, because a null cell and an empty text both read
        // as "".
        EXPECT_EQ(b.IsNull(), a.IsNull());
        EXPECT_EQ(b.AsString(), a.AsString());
    }
}

TEST(FieldCopies, ScatteredRecordsEachTakeTheirOwnSourceRecord) {
    ClientDataSet source;
    defineSource(source);
    // Keys 100..139 at positions 0..39, and key 104 again at the end.
    for (int i = 0; i <= 40; ++i) {
        source.Append();
        // i = 40 gives the second record with key 104, the first being i = 4. The other cells are
        // worked out from i, so a copied "r40" and 400 can only come from position 40.
        source.FieldByName("id").SetAsInteger(i < 40 ? 100 + i : 104);
        source.FieldByName("t8").SetAsString(QStringLiteral("r%1").arg(i));
        source.FieldByName("n").SetAsInteger(i * 10);
        source.FieldByName("b").SetAsBoolean(i % 3 == 0);
        source.Post();
    }
    ClientDataSet target;
    defineTarget(target);
    target.SetIndexFieldNames("s8"); // the copied cells decide the order
    FieldCopies copies(source, source.FieldByName("id"), target);
    ASSERT_TRUE(copies.addField(source.FieldByName("t8"), target.FieldByName("s8"), As::String));
    ASSERT_TRUE(copies.addField(source.FieldByName("n"), target.FieldByName("n"), As::Integer));
    ASSERT_TRUE(copies.addField(source.FieldByName("b"), target.FieldByName("b"), As::Boolean));
    // A missing target field is refused, as its setters are.
    EXPECT_FALSE(copies.addField(source.FieldByName("n"), target.FieldByName("assente"), As::Integer));
    struct Pick {
        int key;
        int hint;
        int position; // where the record taken lies in the source; -1: none
    };
    const Pick picks[] = {
        {131, 31, 31}, {104, 4, 4},  {117, 17, 17},
        {104, 40, 40}, // the key where the hint says, though an earlier record has it
        {139, 2, 39},  // a wrong hint: the first record with the key
        {104, 7, 4},
        {100, -1, 0},  {122, 900, 22}, // no hint, a hint past the end
        {555, 5, -1},  // a key the source lacks
        {109, 9, 9},
    };
    // The fill writes si itself, so each record carries the position expected of it wherever the
    // index later puts it. The record for key 555 is kept too: the missing key comes out only in
    // copy().
    for (const Pick& p : picks) {
        target.AppendRecord([&] {
            target.FieldByName("si").SetAsInteger(p.position);
            return copies.note(p.key, p.hint);
        });
    }
    // A record refused by its fill and one deleted before the copy are passed over.
    target.AppendRecord([&] { return copies.note(101, 1) && false; });
    target.First();
    while (target.FieldByName("si").AsInteger() != 17)
        target.Next();
    ASSERT_TRUE(target.Delete());
    // Ten picks and the refused fill make 11: neither the delete nor the refusal takes a note
    // back.
    EXPECT_EQ(copies.noted(), int(std::size(picks)) + 1);
    EXPECT_FALSE(copies.copy());
    // Counted from 0 over the notes in the order they were made, where {555, 5, -1} is the ninth.
    // The deleted record keeps its number, or this would be 7.
    EXPECT_EQ(copies.firstMissing(), 8);
    EXPECT_EQ(copies.noted(), 0);

    QStringList order;
    for (target.First(); !target.Eof(); target.Next()) {
        const int position = target.FieldByName("si").AsInteger();
        order << target.FieldByName("s8").AsString();
        if (position < 0) {
            EXPECT_TRUE(target.FieldByName("s8").IsNull());
            EXPECT_TRUE(target.FieldByName("n").IsNull());
            continue;
        }
        EXPECT_EQ(target.FieldByName("s8").AsString(), QStringLiteral("r%1").arg(position));
        EXPECT_EQ(target.FieldByName("n").AsInteger(), position * 10);
        EXPECT_EQ(target.FieldByName("b").AsBoolean(), position % 3 == 0);
    }
    // The order is that of texts, not of numbers, so "r39" comes before "r4" and "r4" before
    // "r40". The unfilled record leads, "r4" stands twice for the hints 4 and 7, and "r17" went
    // with its deleted record.
    EXPECT_EQ(order, (QStringList{"", "r0", "r22", "r31", "r39", "r4", "r4", "r40", "r9"}));
}

TEST(FieldCopies, ACopyFromAChangedOrReloadedDataSetIsRefused) {
    struct Case {
        const char* what;
        std::function<void(ClientDataSet& source, ClientDataSet& target)> change;
    };
    const Case cases[] = {
        {"a source record edited",
         [](ClientDataSet& source, ClientDataSet&) {
             source.First();
             source.Edit();
             source.FieldByName("n").SetAsInteger(99);
             source.Post();
         }},
        {"the source emptied", [](ClientDataSet& source, ClientDataSet&) { source.EmptyDataSet(); }},
        {"the target emptied", [](ClientDataSet&, ClientDataSet& target) { target.EmptyDataSet(); }},
        {"the target editing",
         [](ClientDataSet&, ClientDataSet& target) {
             target.First();
             target.Edit();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClientDataSet source;
        defineSource(source);
        source.Append();
        source.FieldByName("n").SetAsInteger(7);
        source.Post();
        ClientDataSet target;
        defineTarget(target);
        FieldCopies copies(source, source.FieldByName("id"), target);
        ASSERT_TRUE(copies.addField(source.FieldByName("n"), target.FieldByName("n"), As::Integer));
        target.AppendRecord([&] { return copies.note(0, 0); });
        // The change falls between note() and copy(), the time in which what was noted can go
        // stale.
        c.change(source, target);
        EXPECT_FALSE(copies.copy());
        EXPECT_FALSE(target.ErrorString().isEmpty());
        target.Cancel();
        target.First();
        // A refused copy must leave the 7 out altogether: the cell stays null, or there is no
        // record once the target was emptied.
        EXPECT_TRUE(target.IsEmpty() || target.FieldByName("n").IsNull());
    }
}

} // namespace
