#include "dataset/ClientDataSet.h"
#include "dataset/DataPacket.h"
#include "dataset/RecordStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A short inline field, a long String field and a Memo: the three places a text cell can live.
const QList<FieldDef> kTextFields = {
    {"Breve", FieldKind::String, 12}, {"Lunga", FieldKind::String, 300}, {"Nota", FieldKind::Memo}};

QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

// Each cell is rewritten in turn with texts the code page holds and texts it lacks: every reading
// gives the last value (cut to the field), the neighbours keep theirs, and null reads empty.
TEST(CellTexts, ACellChangesBetweenCodePageAndWideTextsAndBack) {
    const QStringList values = {
        u("città"),
        u("Gdańsk ę"),              // no byte for ń, ę
        u("l’auto costa 5 € – sì"), // bytes of the code page above 0x7F
        u("\u0080 e \u0081"),       // U+0080 has no byte, U+0081 is the undefined byte 0x81
        u("😀 sorpasso😀 vietato"),   // a surrogate pair cut in half at 12 units
        QString(),
        u("ÿ"),
    };
    RecordStore store(kTextFields);
    for (int id = 0; id < 3; ++id)
        store.append();
    for (int field = 0; field < store.fieldCount(); ++field) {
        const int width = field == 0 ? 12 : (field == 1 ? 300 : 1 << 20);
        for (const QString& value : values) {
            store.setText(1, field, value);
            store.setText(0, field, u("prima"));
            store.setText(2, field, u("dopo ę"));
            QString expected = value.left(width);
            if (!expected.isEmpty() && expected.back().isHighSurrogate())
                expected.chop(1);
            EXPECT_EQ(store.text(1, field).toString(), expected) << field;
            EXPECT_EQ(store.text(1, field).size(), expected.size()) << field;
            EXPECT_EQ(store.text(0, field).toString(), u("prima")) << field;
            EXPECT_EQ(store.text(2, field).toString(), u("dopo ę")) << field;
        }
        store.setNull(1, field);
        EXPECT_TRUE(store.isNull(1, field));
        EXPECT_TRUE(store.text(1, field).toString().isEmpty());
        EXPECT_EQ(RecordStore::compare(store, 1, store, 0, field), -1);
    }
}

// Copies within one store (onto itself too) and from another store keep the text whichever way
// it is kept.
TEST(CellTexts, CopiedCellsKeepCodePageAndWideTexts) {
    RecordStore from(kTextFields);
    RecordStore to(kTextFields);
    for (int id = 0; id < 2; ++id) {
        from.append();
        to.append();
    }
    const QStringList values = {u("già €"), u("ę ą ś")};
    for (int field = 0; field < from.fieldCount(); ++field) {
        for (int id = 0; id < 2; ++id)
            from.setText(id, field, values[id]);
        to.copyRecord(0, from, 1);
        to.copyRecord(1, from, 0);
        from.copyCell(0, field, from, 0);
        from.copyCell(1, field, from, 1);
        EXPECT_EQ(from.text(0, field).toString(), values[0]) << field;
        EXPECT_EQ(from.text(1, field).toString(), values[1]) << field;
        EXPECT_EQ(to.text(0, field).toString(), values[1]) << field;
        EXPECT_EQ(to.text(1, field).toString(), values[0]) << field;
        to.copyCell(0, field, to, 1);     // a code-page text over a wide one
        from.copyCell(0, field, from, 1); // a wide text over a code-page one
        EXPECT_EQ(to.text(0, field).toString(), values[0]) << field;
        EXPECT_EQ(from.text(0, field).toString(), values[1]) << field;
        EXPECT_EQ(from.text(1, field).toString(), values[1]) << field;
    }
}

// Indexes, ranges and Locate order texts by character code; the code page's bytes are not in that
// order (€ is 0x80 but U+20AC), so a cell kept as bytes must compare as the character it stands for,
// against a cell of another store kept either way.
TEST(CellTexts, CellsOrderByCharacterCodeAcrossStoresWhicheverWayTheyAreKept) {
    const QStringList ascending = {
        QString(), u("a"),  u("z"), u("zz"), u("é"), u("éa"), u("ÿ"),
        u("ę"),    u("ęa"), u("–"), u("’"),  u("€"), u("€ę"), u("ﬁ"),
    };
    RecordStore a(kTextFields);
    RecordStore b(kTextFields);
    for (const QString& value : ascending) {
        const int idA = a.append();
        const int idB = b.append();
        for (int field = 0; field < a.fieldCount(); ++field) {
            a.setText(idA, field, value);
            b.setText(idB, field, value);
        }
    }
    for (int field = 0; field < a.fieldCount(); ++field) {
        for (int i = 0; i < ascending.size(); ++i) {
            for (int j = 0; j < ascending.size(); ++j) {
                EXPECT_EQ(RecordStore::compare(a, i, b, j, field), sign(i - j))
                    << field << " " << ascending[i].toStdString() << " vs " << ascending[j].toStdString();
            }
        }
    }
}

TEST(CellTexts, AnIndexAndLocateFindWideAndCodePageTexts) {
    ClientDataSet ds;
    ds.AddFieldDef("Id", FieldKind::Integer);
    ds.AddFieldDef("Parola", FieldKind::String, 12);
    ASSERT_TRUE(ds.CreateDataSet());
    const QStringList words = {u("€uro"), u("zona"), u("ęlka"), u("èra"), u("ape")};
    for (int i = 0; i < words.size(); ++i) {
        ds.Append();
        ds.FieldByName("Id").SetAsInteger(i);
        ds.FieldByName("Parola").SetAsString(words[i]);
        ds.Post();
    }
    ASSERT_TRUE(ds.SetIndexFieldNames("Parola"));
    QList<int> order;
    for (ds.First(); !ds.Eof(); ds.Next())
        order.append(ds.FieldByName("Id").AsInteger());
    EXPECT_EQ(order, (QList<int>{4, 1, 3, 2, 0}));
    for (int i = 0; i < words.size(); ++i) {
        ASSERT_TRUE(ds.Locate("Parola", words[i])) << i;
        EXPECT_EQ(ds.FieldByName("Id").AsInteger(), i);
    }
    EXPECT_FALSE(ds.Locate("Parola", u("ęlk")));
}

// Binary packets and XML Memo fields carry the code page: what it lacks is saved as '?'. XML String
// fields carry any character.
TEST(CellTexts, MixedCellsRoundTripThroughBothPacketForms) {
    struct Case {
        QString value;
        QString binary; // after a round trip through a binary packet
        QString xmlString;
        QString xmlMemo;
    };
    const std::vector<Case> cases = {
        {u("perché l’oca"), u("perché l’oca"), u("perché l’oca"), u("perché l’oca")},
        {u("€ – \u0081"), u("€ – \u0081"), u("€ – \u0081"), u("€ – \u0081")},
        {u("Łódź €"), u("?ód? €"), u("Łódź €"), u("?ód? €")},
        {QString(), QString(), QString(), QString()},
    };
    RecordStore store(kTextFields);
    for (const Case& c : cases) {
        const int id = store.append();
        for (int field = 0; field < store.fieldCount(); ++field) {
            if (!c.value.isNull())
                store.setText(id, field, c.value);
        }
    }
    RecordStore binary;
    RecordStore xml;
    QString error;
    ASSERT_TRUE(datapacket::readBinary(datapacket::writeBinary(store), &binary, &error)) << error.toStdString();
    ASSERT_TRUE(datapacket::readXml(datapacket::writeXml(store), &xml, &error)) << error.toStdString();
    for (int id = 0; id < int(cases.size()); ++id) {
        const Case& c = cases[id];
        for (int field = 0; field < store.fieldCount(); ++field) {
            EXPECT_EQ(binary.isNull(id, field), c.value.isNull()) << id;
            EXPECT_EQ(xml.isNull(id, field), c.value.isNull()) << id;
            EXPECT_EQ(binary.text(id, field).toString(), c.binary) << id << " " << field;
            EXPECT_EQ(xml.text(id, field).toString(), field == 2 ? c.xmlMemo : c.xmlString) << id << " " << field;
        }
    }
}

// Rewriting long texts over and over drops the dead ones from the column's buffer; cells that
// change between the code page and wide texts on the way keep their own and leave the rest intact.
TEST(CellTexts, RewritingMixedLongTextsDropsTheOldOnesAndKeepsTheRest) {
    RecordStore store(kTextFields);
    const auto textFor = [](int id, int round) {
        const QString body = QString(QChar(u'a' + id % 26)).repeated(200 + id % 50) + QString::number(round);
        return (id + round) % 3 == 0 ? u("ę") + body : u("€") + body;
    };
    std::vector<QString> expected;
    for (int id = 0; id < 300; ++id) {
        store.append();
        expected.push_back(textFor(id, 0));
        store.setText(id, 2, expected.back());
    }
    for (int round = 1; round <= 6; ++round) {
        for (int id = 0; id < 300; id += 1 + round % 2) {
            expected[id] = textFor(id, round);
            store.setText(id, 2, expected[id]);
        }
        store.copyCell(1, 2, store, 3);
        expected[1] = expected[3];
    }
    for (int id = 0; id < 300; ++id)
        EXPECT_EQ(store.text(id, 2).toString(), expected[id]) << id;
}

} // namespace
