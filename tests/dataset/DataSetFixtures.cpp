/*
 * Creates the question table used by the data set tests, fills it through the ordinary editing
 * calls and reads a view back as ids. defineArchive has to run before fillArchive, which appends
 * to the table it created. A failed ASSERT leaves only the helper, so the calling test goes on.
 */
#include "DataSetFixtures.h"

#include <gtest/gtest.h>

void defineArchive(ClientDataSet& ds) {
    ds.AddFieldDef("nRec", FieldKind::AutoInc);
    ds.AddFieldDef("IdMaster", FieldKind::Integer);
    ds.AddFieldDef("Capitolo", FieldKind::String, 2);
    ds.AddFieldDef("Blocco", FieldKind::String, 7);
    ds.AddFieldDef("dtEsame", FieldKind::DateTime);
    ds.AddFieldDef("rsEsame", FieldKind::Boolean);
    ds.AddFieldDef("TagSk", FieldKind::String, 4);
    ASSERT_TRUE(ds.CreateDataSet()) << ds.ErrorString().toStdString();
}

void fillArchive(ClientDataSet& ds, std::initializer_list<ArchiveRow> rows) {
    for (const ArchiveRow& row : rows) {
        ASSERT_TRUE(ds.Append());
        ds.FieldByName("IdMaster").SetAsInteger(row.idMaster);
        ds.FieldByName("Capitolo").SetAsString(row.capitolo);
        ds.FieldByName("Blocco").SetAsString(row.blocco);
        ds.FieldByName("dtEsame").SetValue(row.dtEsame);
        ds.FieldByName("rsEsame").SetValue(row.rsEsame);
        ds.FieldByName("TagSk").SetAsString(row.tagSk);
        ASSERT_TRUE(ds.Post());
    }
}

QList<int> viewIds(ClientDataSet& ds) {
    QList<int> ids;
    // Eof turns true only when Next finds no further record, so the last id is still collected.
    for (ds.First(); !ds.Eof(); ds.Next())
        ids.append(ds.FieldByName("IdMaster").AsInteger());
    return ids;
}

QDateTime at(int day, int hour) {
    return QDateTime(QDate(2024, 1, day), QTime(hour, 0));
}
