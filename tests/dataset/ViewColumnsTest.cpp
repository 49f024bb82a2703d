/*
 * Compares a reader that gives cells by row number with the data set's fields, which give those of
 * the current record. A ViewColumns is built on the data set's view and hands out a Column for a
 * field, whose rows follow the order and the filter that First and Next follow. The tests walk
 * natural, indexed and filtered views, then try fields it cannot serve and an edit still open when
 * it is built.
 */
#include "dataset/ViewColumns.h"

#include "dataset/ClientDataSet.h"

#include <gtest/gtest.h>

namespace {

// A record of every kind of cell the readers turn into something else: nulls, texts that read as
// Booleans or not, a date-time at midnight, a text beyond the code page.
struct Row {
    int key;
    QVariant when;
    QVariant flag;
    QVariant text;
    QVariant amount;
};

void fill(ClientDataSet& ds) {
    ds.AddFieldDef("Key", FieldKind::Integer);
    ds.AddFieldDef("When", FieldKind::DateTime);
    ds.AddFieldDef("Flag", FieldKind::Boolean);
    ds.AddFieldDef("Text", FieldKind::String, 6);
    ds.AddFieldDef("Amount", FieldKind::Float);
    ASSERT_TRUE(ds.CreateDataSet());
    // The keys are out of order, so that an index gives another order than the natural one. The
    // row with key 3 is null but for its key; the one with key 9 holds false, "0" and 0.0, which
    // must not pass for nulls.
    const Row rows[] = {
        {5, QDateTime(QDate(2026, 6, 14), QTime(10, 0)), true, "Vero", 1.5},
        {3, {}, {}, {}, {}},
        {9, QDateTime(QDate(1899, 12, 30), QTime(0, 0)), false, "0", 0.0},
        {1, QDateTime(QDate(2026, 12, 14), QTime(0, 0)), {}, QString::fromUtf8(" s€Ω "), -2.0},
        {7, {}, true, "", {}},
        {4, QDateTime(QDate(1800, 1, 1), QTime(23, 59)), false, "no", 3.25},
    };
    for (const Row& r : rows) {
        ASSERT_TRUE(ds.Append());
        ds.FieldByName("Key").SetAsInteger(r.key);
        ds.FieldByName("When").SetValue(r.when);
        ds.FieldByName("Flag").SetValue(r.flag);
        ds.FieldByName("Text").SetValue(r.text);
        ds.FieldByName("Amount").SetValue(r.amount);
        ASSERT_TRUE(ds.Post());
    }
}

// Every cell of the view through the reader and through the field at the record made current.
void expectSameAsFields(ClientDataSet& ds) {
    const ViewColumns columns(ds);
    ASSERT_EQ(columns.count(), ds.RecordCount());
    for (int f = 0; f < ds.FieldCount(); ++f) {
        const Field& field = ds.Fields(f);
        const ViewColumns::Column column = columns.column(field);
        int row = 0;
        // The column does not follow the cursor, so row counts up beside Next(). Each reader is
        // tried on every field whatever its kind, which also compares conversions such as a text
        // read as a Boolean.
        for (ds.First(); !ds.Eof(); ds.Next(), ++row) {
            SCOPED_TRACE(field.FieldName().toStdString() + " row " + std::to_string(row));
            EXPECT_EQ(column.isNull(row), field.IsNull());
            EXPECT_EQ(column.wallClockMSecs(row), field.AsWallClockMSecs());
            EXPECT_EQ(column.boolean(row), field.AsBoolean());
            EXPECT_EQ(column.string(row), field.AsString());
        }
    }
}

TEST(ViewColumns, EveryCellReadsAsItsFieldReadsIt) {
    ClientDataSet ds;
    fill(ds);
    {
        SCOPED_TRACE("natural order");
        expectSameAsFields(ds);
    }
    ASSERT_TRUE(ds.AddIndex("ByKey", "Key", ClientDataSet::IndexOption::Descending));
    ASSERT_TRUE(ds.SetIndexName("ByKey"));
    {
        SCOPED_TRACE("an index's order");
        expectSameAsFields(ds);
    }
    // Keys 9 and 3 drop out, and the descending index still in force leaves 7, 5, 4, 1.
    ds.SetOnFilterRecord([](ClientDataSet& d, bool& accept) { accept = d.FieldByName("Key").AsInteger() % 3 != 0; });
    ds.SetFiltered(true);
    ASSERT_EQ(ds.RecordCount(), 4);
    {
        SCOPED_TRACE("filtered");
        expectSameAsFields(ds);
    }
}

TEST(ViewColumns, AFieldItCannotReadReadsNull) {
    ClientDataSet ds;
    fill(ds);
    ClientDataSet other;
    fill(other);
    const ViewColumns columns(ds);
    // The second field has a known name and a date in its first row but belongs to another data
    // set, so a reader going by name alone would give a value here.
    for (const Field* field : {&ds.FieldByName("Missing"), &other.FieldByName("When")}) {
        const ViewColumns::Column column = columns.column(*field);
        EXPECT_TRUE(column.isNull(0));
        EXPECT_EQ(column.wallClockMSecs(0), 0);
        EXPECT_FALSE(column.boolean(0));
        EXPECT_EQ(column.string(0), QString());
    }

    ds.Close();
    EXPECT_EQ(ViewColumns(ds).count(), 0);
}

// A value set but not yet posted is what the record holds for every reader after it.
TEST(ViewColumns, APendingEditIsPostedFirst) {
    ClientDataSet ds;
    fill(ds);
    ds.Last();
    ASSERT_TRUE(ds.FieldByName("Text").SetAsString("nuovo"));
    ASSERT_EQ(ds.DataSetState(), ClientDataSet::State::Edit);
    // Building the reader posts the edit that SetAsString opened by itself. The natural order is
    // in force, so the record edited is the last row, here 5.
    const ViewColumns columns(ds);
    EXPECT_EQ(ds.DataSetState(), ClientDataSet::State::Browse);
    EXPECT_EQ(columns.column(ds.FieldByName("Text")).string(columns.count() - 1), "nuovo");
}

} // namespace
