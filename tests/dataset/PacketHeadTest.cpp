#include "dataset/ClientDataSet.h"
#include "dataset/DataPacket.h"
#include "dataset/PacketFile.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// `rows` records of fixed-size fields only (so that each record takes the same bytes), and a long
// text every record when `texts` is set, saved in `format`.
QByteArray packet(int rows, bool texts, ClientDataSet::PacketFormat format = ClientDataSet::PacketFormat::Binary) {
    ClientDataSet ds;
    ds.AddFieldDef("nRec", FieldKind::AutoInc);
    ds.AddFieldDef("Numero", FieldKind::Integer);
    ds.AddFieldDef("Quando", FieldKind::DateTime);
    ds.AddFieldDef("Ok", FieldKind::Boolean);
    if (texts)
        ds.AddFieldDef("Testo", FieldKind::Memo);
    EXPECT_TRUE(ds.CreateDataSet());
    for (int r = 0; r < rows; ++r) {
        ds.Append();
        ds.FieldByName("Numero").SetAsInteger(r * 7 - 20);
        ds.FieldByName("Quando").SetAsDateTime(QDateTime(QDate(2026, 1, 1 + r % 28), QTime(r % 24, 0)));
        if (r % 3)
            ds.FieldByName("Ok").SetAsBoolean(r % 2);
        if (texts)
            ds.FieldByName("Testo").SetAsString(QString(500 + 100 * r, QChar(u'a' + r % 26)));
        ds.Post();
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(ds.SaveToStream(buffer, format));
    return buffer.data();
}

// The head holds the whole load's first `count` records, cell by cell.
void expectFirstRecords(const RecordStore& head, const RecordStore& whole, int count, const std::string& what) {
    ASSERT_EQ(head.defs(), whole.defs()) << what;
    ASSERT_EQ(head.recordCount(), count) << what;
    for (int r = 0; r < count; ++r)
        for (int f = 0; f < whole.fieldCount(); ++f) {
            const int h = head.naturalOrder()[r];
            const int w = whole.naturalOrder()[r];
            EXPECT_EQ(head.isNull(h, f), whole.isNull(w, f)) << what << ", record " << r << ", field " << f;
            EXPECT_EQ(RecordStore::compare(head, h, whole, w, f), 0) << what << ", record " << r << ", field " << f;
        }
}

class PacketHead : public testing::Test {
protected:
    TestFolder folder;
};

TEST_F(PacketHead, TheFirstRecordsAreThoseOfTheWholeLoad) {
    // 40 records of 0.5 to 4.4 kB: the first reading of the file holds only some of them.
    const QByteArray bytes = packet(40, true);
    RecordStore whole;
    QString error;
    ASSERT_TRUE(datapacket::read(bytes, &whole, &error)) << error.toStdString();
    writeAll(folder.file("a.cds"), bytes);
    for (const int rows : {0, 1, 7, 16, 39, 40, 41, 1000}) {
        RecordStore head;
        ASSERT_EQ(datapacket::readFileHead(folder.file("a.cds"), rows, &head, &error), datapacket::FileHead::Read)
            << rows << ": " << error.toStdString();
        expectFirstRecords(head, whole, std::min(rows, 40), std::to_string(rows) + " records");
    }
}

// A head is read or refused as the whole load would read or refuse it, whatever the length of the
// rest: the records it needs are checked, those after them are not read.
TEST_F(PacketHead, EveryCutIsReadWhenItHoldsTheRecordsAskedForAndRefusedOtherwise) {
    const QByteArray bytes = packet(12, false);
    RecordStore whole;
    QString error;
    ASSERT_TRUE(datapacket::read(bytes, &whole, &error));
    // Each record: status, a byte of field states, nRec, Numero, Quando, Ok (or nothing when null).
    const qsizetype headerSize = qFromLittleEndian<quint16>(bytes.constData() + 22);
    qsizetype endOfFourth = headerSize;
    for (int r = 0; r < 4; ++r)
        endOfFourth += 1 + 1 + 4 + 4 + 8 + (r % 3 ? 2 : 0);
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
        const std::string what = "cut at " + std::to_string(cut);
        writeAll(folder.file("a.cds"), bytes.left(cut));
        RecordStore head;
        error.clear();
        const datapacket::FileHead read = datapacket::readFileHead(folder.file("a.cds"), 4, &head, &error);
        if (cut < 4) {
            // Not a binary packet: the whole load tells why.
            EXPECT_EQ(read, datapacket::FileHead::NeedsWholeLoad) << what;
        } else if (cut < endOfFourth) {
            EXPECT_EQ(read, datapacket::FileHead::Refused) << what;
            EXPECT_TRUE(error.contains(folder.file("a.cds"))) << what << ": " << error.toStdString();
        } else {
            ASSERT_EQ(read, datapacket::FileHead::Read) << what << ": " << error.toStdString();
            expectFirstRecords(head, whole, 4, what);
        }
    }
}

TEST_F(PacketHead, WhatOnlyAWholeLoadTellsIsLeftToIt) {
    const QByteArray bytes = packet(6, false);
    const qsizetype headerSize = qFromLittleEndian<quint16>(bytes.constData() + 22);
    QByteArray inserted = bytes; // the second record marked as inserted: a change log to merge
    inserted[headerSize + 18] = 4; // the first record takes 18 bytes (its Ok is null)
    const struct {
        const char* what;
        QByteArray bytes;
        int rows;
        datapacket::FileHead read;
    } cases[] = {
        {"the XML form", packet(6, false, ClientDataSet::PacketFormat::Xml), 2, datapacket::FileHead::NeedsWholeLoad},
        {"a change log among the records asked for", inserted, 2, datapacket::FileHead::NeedsWholeLoad},
        {"a change log after them", inserted, 1, datapacket::FileHead::Read},
        {"noise", QByteArray(300, '\x96'), 2, datapacket::FileHead::NeedsWholeLoad},
    };
    for (const auto& c : cases) {
        writeAll(folder.file("a.cds"), c.bytes);
        RecordStore head;
        QString error;
        EXPECT_EQ(datapacket::readFileHead(folder.file("a.cds"), c.rows, &head, &error), c.read) << c.what;
        ClientDataSet ds;
        EXPECT_TRUE(ds.LoadFromFile(folder.file("a.cds")) || c.read == datapacket::FileHead::NeedsWholeLoad)
            << c.what;
    }
}

TEST_F(PacketHead, AMissingFileOrOneThatIsNoRegularFileIsRefusedByName) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.file("coda")).constData(), 0600), 0);
    for (const QString& name : {folder.file("manca.cds"), folder.file("coda"), folder.path()}) {
        RecordStore head;
        QString error;
        EXPECT_EQ(datapacket::readFileHead(name, 4, &head, &error), datapacket::FileHead::Refused)
            << name.toStdString();
        EXPECT_TRUE(error.contains(name)) << error.toStdString();
    }
}

} // namespace
