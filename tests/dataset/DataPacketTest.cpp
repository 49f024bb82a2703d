/*
 * Checks that data sets survive being saved to and loaded from binary and XML packets, and that
 * counting a packet's records agrees with loading it. The round-trip tests save a filled
 * ClientDataSet, load it into a fresh one and compare the two row by row. Others start from
 * packets written by hand, whose change log has to be merged before the current rows are known.
 * The bad-input tests share one data set that a refused load must leave untouched, which is what
 * lets one helper run on it hundreds of times. The counting tests take the loader's verdict, error
 * text and row count as their reference.
 */
#include "DataSetFixtures.h"

#include "dataset/DataPacket.h"
#include "dataset/PacketFile.h"
#include "dataset/RecordCountMemo.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty, the same as an empty file, so callers assert that
// the save succeeded before they look at the bytes.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An ASSERT macro returns from the function it stands in, so this has to return void, and a failed
// open ends only the helper: the calling test runs on.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// One field of every kind; row 1 full, row 2 all null, row 3 empty texts and zeroes.
void fillEveryKind(ClientDataSet& ds) {
    // No row sets Auto, so its numbers 1 to 3 come from the counter and the next record appended
    // after a load must get 4.
    ds.AddFieldDef("Auto", FieldKind::AutoInc);
    ds.AddFieldDef("Int", FieldKind::Integer);
    ds.AddFieldDef("Small", FieldKind::SmallInt);
    ds.AddFieldDef("Byte", FieldKind::Byte);
    ds.AddFieldDef("Bool", FieldKind::Boolean);
    ds.AddFieldDef("Real", FieldKind::Float);
    ds.AddFieldDef("When", FieldKind::DateTime);
    ds.AddFieldDef("Short", FieldKind::String, 12);
    ds.AddFieldDef("Long", FieldKind::String, 1024);
    ds.AddFieldDef("Note", FieldKind::Memo);
    ASSERT_TRUE(ds.CreateDataSet());
    ds.Append();
    // The lowest 32-bit integer, written as a subtraction because the literal 2147483648 does not
    // fit an int.
    ds.FieldByName("Int").SetAsInteger(-2147483647 - 1);
    ds.FieldByName("Small").SetAsInteger(-32768);
    ds.FieldByName("Byte").SetAsInteger(255);
    ds.FieldByName("Bool").SetAsBoolean(true);
    ds.FieldByName("Real").SetAsFloat(1.0 / 3.0);
    // This moment lies before 30 December 1899, day zero of the serial dates, so its day number is
    // negative, and it has milliseconds that must not be rounded away.
    ds.FieldByName("When").SetAsDateTime(QDateTime(QDate(1899, 12, 29), QTime(23, 59, 58, 999)));
    ds.FieldByName("Short").SetAsString(QString::fromUtf8("Città \"€\" <&>"));
    // Fills the field to its full width of 1024, so a limit that is off by one would cut it.
    ds.FieldByName("Long").SetAsString(QString(1024, QLatin1Char('x')));
    // XML parsers turn raw line breaks and tabs inside an attribute into spaces, so this text
    // comes back intact only if the writer escapes them.
    ds.FieldByName("Note").SetAsString(QString::fromUtf8("riga uno\r\nriga due è\tfine"));
    ds.Post();
    ds.Append();
    ds.Post();
    ds.Append();
    ds.FieldByName("Int").SetAsInteger(0);
    ds.FieldByName("Bool").SetAsBoolean(false);
    ds.FieldByName("When").SetAsDateTime(QDateTime(QDate(2031, 7, 4), QTime(0, 0)));
    // Empty texts are set explicitly here, while row 2 never touches its texts. However an empty
    // text is held, it must have the same null state and value after loading.
    ds.FieldByName("Short").SetAsString("");
    ds.FieldByName("Note").SetAsString("");
    ds.Post();
}

// Walks both data sets in step and leaves both cursors past the last row. The count is asserted
// first because the loop tests only the end of the actual rows.
void expectSameRows(ClientDataSet& expected, ClientDataSet& actual) {
    ASSERT_EQ(actual.FieldDefs(), expected.FieldDefs());
    ASSERT_EQ(actual.RecordCount(), expected.RecordCount());
    expected.First();
    for (actual.First(); !actual.Eof(); actual.Next(), expected.Next()) {
        for (int f = 0; f < expected.FieldCount(); ++f) {
            const Field& want = expected.Fields(f);
            const Field& got = actual.Fields(f);
            // Null state and value are compared separately, so that a null which came back as a
            // zero or an empty text is reported as such.
            EXPECT_EQ(got.IsNull(), want.IsNull()) << want.FieldName().toStdString() << " row " << actual.RecNo();
            EXPECT_EQ(got.Value(), want.Value()) << want.FieldName().toStdString() << " row " << actual.RecNo();
        }
    }
}

class DataPacketFiles : public testing::Test {
protected:
    TestFolder folder;
};

// Without an explicit format the name decides: a .xml ending in either case gives XML, and another
// extension or none gives the binary form. The content is checked as well as the reload, since a
// load alone would succeed with either form.
TEST_F(DataPacketFiles, EveryKindAndNullRoundTripsInBothForms) {
    ClientDataSet original;
    fillEveryKind(original);
    for (const char* name : {"archivio.RKD", "archivio.xml", "ARCHIVIO.XML", "senza-estensione"}) {
        const QString path = folder.file(name);
        ASSERT_TRUE(original.SaveToFile(path)) << original.ErrorString().toStdString();
        const bool xml = QString(name).endsWith(".xml", Qt::CaseInsensitive);
        EXPECT_EQ(readAll(path).startsWith("<?xml"), xml) << name;

        ClientDataSet loaded;
        ASSERT_TRUE(loaded.LoadFromFile(path)) << loaded.ErrorString().toStdString();
        expectSameRows(original, loaded);
        loaded.Append();
        loaded.Post();
        EXPECT_EQ(loaded.FieldByName("Auto").AsInteger(), 4) << name; // the counter travels with the file
    }
}

// The explicit format overrides the extension on saving, so each name here contradicts its
// content. Loading must therefore recognise the form from the bytes.
TEST_F(DataPacketFiles, EitherFormLoadsWhateverItsName) {
    ClientDataSet original;
    fillEveryKind(original);
    ASSERT_TRUE(original.SaveToFile(folder.file("binario.xml"), ClientDataSet::PacketFormat::Binary));
    ASSERT_TRUE(original.SaveToFile(folder.file("testo.rkd"), ClientDataSet::PacketFormat::Xml));
    for (const char* name : {"binario.xml", "testo.rkd"}) {
        ClientDataSet loaded;
        ASSERT_TRUE(loaded.LoadFromFile(folder.file(name))) << name;
        expectSameRows(original, loaded);
    }
}

TEST_F(DataPacketFiles, AStreamIsLoadedWithReadsNoLargerThanItsOwnBytes) {
    // The loader once asked every stream for the whole file limit at once: a buffer of 256 MB
    // for an archive of a few hundred bytes.
    struct RequestLog : QBuffer {
        qint64 largest = 0;
        // Records the size asked for, not the size delivered, because the request is what a reader
        // reserves memory for.
        qint64 readData(char* data, qint64 maxSize) override {
            largest = qMax(largest, maxSize);
            return QBuffer::readData(data, maxSize);
        }
    };
    ClientDataSet original;
    fillEveryKind(original);
    RequestLog stream;
    stream.open(QIODevice::WriteOnly);
    ASSERT_TRUE(original.SaveToStream(stream, ClientDataSet::PacketFormat::Binary));
    stream.close();
    // Unbuffered matters: with its own buffer QIODevice would ask for whole chunks, larger than
    // this packet, and the log would show those instead of the loader's requests.
    stream.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    ClientDataSet loaded;
    ASSERT_TRUE(loaded.LoadFromStream(stream, "flusso.RKD")) << loaded.ErrorString().toStdString();
    expectSameRows(original, loaded);
    // The one extra byte leaves room for a read that goes just past the end to find out that
    // nothing follows.
    EXPECT_LE(stream.largest, stream.size() + 1);
}

TEST_F(DataPacketFiles, ATextEndingInNulCharactersIsHeldAsItLoadsBack) {
    // Loading drops a text's trailing NULs as padding: a value holding some saved into another.
    ClientDataSet ds;
    ds.AddFieldDef("Testo", FieldKind::String, 20);
    ASSERT_TRUE(ds.CreateDataSet());
    ds.Append();
    ASSERT_TRUE(ds.FieldByName("Testo").SetAsString(QStringLiteral("ab") + QChar(0) + QChar(0)));
    ds.Post();
    // The trailing NULs are gone as soon as the value is set, before any saving, so memory and
    // file agree from the start.
    EXPECT_EQ(ds.FieldByName("Testo").AsString(), QStringLiteral("ab"));
    for (auto format : {ClientDataSet::PacketFormat::Binary, ClientDataSet::PacketFormat::Xml}) {
        QBuffer stream;
        stream.open(QIODevice::WriteOnly);
        ASSERT_TRUE(ds.SaveToStream(stream, format));
        stream.close();
        stream.open(QIODevice::ReadOnly);
        ClientDataSet loaded;
        ASSERT_TRUE(loaded.LoadFromStream(stream, "nul.RKD")) << loaded.ErrorString().toStdString();
        EXPECT_EQ(loaded.FieldByName("Testo").AsString(), ds.FieldByName("Testo").AsString());
    }
}

// Closing drops the records without creating the file. Open then has nothing to read, so it fails
// with an error that names the file.
TEST_F(DataPacketFiles, CloseNeverWritesAndSavingIsExplicit) {
    ClientDataSet ds;
    defineArchive(ds);
    ds.SetFileName(folder.file("allievo.RKD"));
    fillArchive(ds, {{1, "1", "A1", {}, {}, ""}});
    ds.Close();
    EXPECT_FALSE(QFile::exists(folder.file("allievo.RKD")));
    EXPECT_FALSE(ds.Open());
    EXPECT_TRUE(ds.ErrorString().contains("allievo.RKD"));
}

// Saving does not create the folders of its path. The error has to carry the file name, since that
// is what the caller can show.
TEST_F(DataPacketFiles, SavingIntoAMissingFolderFailsAndNamesTheFile) {
    ClientDataSet ds;
    defineArchive(ds);
    EXPECT_FALSE(ds.SaveToFile(folder.file("manca/allievo.RKD")));
    EXPECT_TRUE(ds.ErrorString().contains("allievo.RKD"));
}

// The loaded packet replaces the layout defined beforehand: the old file has only IdMaster, so
// TagSk no longer exists afterwards and FindField is how a caller finds that out.
TEST_F(DataPacketFiles, AnOlderLayoutLoadsAndTheCallerTestsFieldsByName) {
    ClientDataSet old;
    old.AddFieldDef("IdMaster", FieldKind::Integer);
    ASSERT_TRUE(old.CreateDataSet());
    old.Append();
    old.FieldByName("IdMaster").SetAsInteger(5);
    old.Post();
    ASSERT_TRUE(old.SaveToFile(folder.file("vecchio.RKD")));

    ClientDataSet ds;
    defineArchive(ds);
    // An index on a field that the file lacks cannot be kept. The load succeeds all the same and
    // clears the index names.
    ds.SetIndexFieldNames("TagSk");
    ASSERT_TRUE(ds.LoadFromFile(folder.file("vecchio.RKD")));
    EXPECT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FindField("TagSk"), nullptr);
    EXPECT_EQ(ds.IndexFieldNames(), "");
    EXPECT_EQ(ds.FieldByName("IdMaster").AsInteger(), 5);
}

// CHANGE_LOG is read in groups of three: row, row it replaces, state. "3 2 8" makes row 3 the new
// version of row 2, "4 0 2" deletes row 4 and "5 0 4" inserts row 5, so rows 1, 3 and 5 remain.
// The unknown attributes and the unknown element must be skipped without an error.
TEST_F(DataPacketFiles, AWrittenXmlPacketWithAChangeLogLoadsItsCurrentRows) {
    writeAll(folder.file("log.xml"), R"(<?xml version="1.0" standalone="yes"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS>
<FIELD attrname="nRec" fieldtype="i4" SUBTYPE="Autoinc"/>
<FIELD attrname="Nome" fieldtype="string" WIDTH="10"/>
<FIELD attrname="Quando" fieldtype="dateTime"/>
<FIELD attrname="Ok" fieldtype="boolean"/>
<FIELD attrname="Extra" fieldtype="i4" fieldname="ignorato"/>
</FIELDS><PARAMS CHANGE_LOG="3 2 8 4 0 2 5 0 4" AUTOINCVALUE="9" LCID="1040"/><ALTRO/></METADATA>
<ROWDATA>
<ROW nRec="1" Nome="Anna" Quando="20240102T10:00:00" Ok="true" Sconosciuto="x"/>
<ROW RowState="1" nRec="2" Nome="Bruno" Quando="20240103" Ok="FALSE"/>
<ROW RowState="8" Nome="Bruna"/>
<ROW RowState="2" nRec="3" Nome="Carlo"/>
<ROW RowState="4" nRec="5"/>
</ROWDATA></DATAPACKET>)");
    ClientDataSet ds;
    ASSERT_TRUE(ds.LoadFromFile(folder.file("log.xml"))) << ds.ErrorString().toStdString();
    ASSERT_EQ(ds.RecordCount(), 3);
    ds.First();
    EXPECT_EQ(ds.FieldByName("Nome").AsString(), "Anna");
    EXPECT_EQ(ds.FieldByName("Quando").AsDateTime(), at(2, 10));
    EXPECT_TRUE(ds.FieldByName("Ok").AsBoolean());
    ds.Next();
    // Row 3 carries only Nome, so its nRec, Quando and Ok have to come from row 2, the original it
    // replaces.
    EXPECT_EQ(ds.FieldByName("nRec").AsInteger(), 2);
    EXPECT_EQ(ds.FieldByName("Nome").AsString(), "Bruna");
    // A dateTime value without a time part, here 20240103, means midnight.
    EXPECT_EQ(ds.FieldByName("Quando").AsDateTime(), QDateTime(QDate(2024, 1, 3), QTime(0, 0)));
    EXPECT_FALSE(ds.FieldByName("Ok").AsBoolean());
    ds.Next();
    EXPECT_EQ(ds.FieldByName("nRec").AsInteger(), 5);
    EXPECT_TRUE(ds.FieldByName("Nome").IsNull());
    ds.Append();
    ds.Post();
    // The number comes from AUTOINCVALUE, which is the next value to give out, and not from the
    // highest nRec present, which is 5.
    EXPECT_EQ(ds.FieldByName("nRec").AsInteger(), 9);

    // Saved again, nothing of the log is left.
    ASSERT_TRUE(ds.SaveToFile(folder.file("log2.xml")));
    const QByteArray saved = readAll(folder.file("log2.xml"));
    EXPECT_FALSE(saved.contains("RowState"));
    EXPECT_FALSE(saved.contains("CHANGE_LOG"));
}

// Byte 0x80 is the euro sign in windows-1252 but a control character in Latin-1, so the test tells
// the declared encoding apart from its near twin. Neither accented byte is valid UTF-8 here.
TEST_F(DataPacketFiles, AWindows1252XmlPacketKeepsItsAccents) {
    writeAll(folder.file("ansi.xml"), QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"
                                                 "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                                                 "<FIELD attrname=\"T\" fieldtype=\"string\" WIDTH=\"20\"/>"
                                                 "</FIELDS></METADATA><ROWDATA><ROW T=\"Citt\xE0 \x80\"/>"
                                                 "</ROWDATA></DATAPACKET>"));
    ClientDataSet ds;
    ASSERT_TRUE(ds.LoadFromFile(folder.file("ansi.xml"))) << ds.ErrorString().toStdString();
    EXPECT_EQ(ds.FieldByName("T").AsString(), QString::fromUtf8("Città €"));
}

// A binary packet laid out byte by byte.
class PacketBytes {
public:
    QByteArray bytes;
    // The template argument fixes how many bytes are written, whatever the type of the value
    // passed, so spell it out at each call: a wrong width shifts all that follows.
    template <typename T> PacketBytes& n(T value) {
        char raw[sizeof(T)];
        qToLittleEndian(value, raw);
        bytes.append(raw, sizeof(T));
        return *this;
    }
    PacketBytes& name(const QByteArray& text) {
        // The length takes one byte, so the text must stay under 256 bytes. Field names, property
        // names and short string values share this form.
        n<quint8>(quint8(text.size()));
        bytes.append(text);
        return *this;
    }
    PacketBytes& raw(const QByteArray& b) {
        bytes.append(b);
        return *this;
    }
};

constexpr double kMsPerDay = 86400000.0;
// Turns a serial day number, counted from 30 December 1899, into milliseconds counted from the
// start of year 1. For example 45293 + 693594 = 738887 days, which is 2 January 2024.
double timestamp(double serial) {
    return (serial + 693594.0) * kMsPerDay;
}

// Each row is a status byte, a bitmap and the values present. The bitmap has two bits per field,
// lowest bits first: 0 means a value follows, 1 null, 2 unchanged from the original row. So 0x62,
// binary 01 10 00 10, reads from the right as nRec unchanged, Nome present, Quando unchanged, Ok
// null. A value must be written exactly for the fields marked 0, or the rows after it are misread.
QByteArray handMadePacket() {
    PacketBytes p;
    // Other tests patch this header by position: three 4-byte items put the field count at offset
    // 12 and the record count at offset 14. The count of 5 includes the log's rows, not just the 3
    // current ones.
    p.raw(QByteArray("\x96\x19\xE0\xBD", 4)).n<quint32>(1).n<quint32>(18).n<quint16>(4).n<quint32>(5).n<quint32>(3);
    p.n<quint16>(0); // header size: not checked
    // nRec: INT 4 with SUBTYPE "Autoinc" (a fixed-size text property this time)
    p.name("nRec").n<quint16>(4).n<quint16>(1).n<quint16>(0).n<quint16>(1);
    // The size of 8 covers the seven letters and the closing NUL, hence the explicit length. The
    // last number of the line above announces this one property.
    p.name("SUBTYPE").n<quint16>(8).n<quint16>(9).raw(QByteArray("Autoinc\0", 8));
    // Nome: varying string, 1-byte length, WIDTH 10
    p.name("Nome").n<quint16>(1).n<quint16>(0x49).n<quint16>(0).n<quint16>(1);
    p.name("WIDTH").n<quint16>(2).n<quint16>(2).n<quint16>(10);
    p.name("Quando").n<quint16>(8).n<quint16>(8).n<quint16>(0).n<quint16>(0);
    p.name("Ok").n<quint16>(2).n<quint16>(3).n<quint16>(0).n<quint16>(0);
    // Data-set properties: an unknown array, then the counter.
    p.n<quint16>(2);
    // Here the number of elements, 2, stands before the values. A reader that does not know the
    // property needs it to step over the array and reach the counter behind it.
    p.name("ALTRO").n<quint16>(4).n<quint16>(0x81).n<quint32>(2).n<qint32>(7).n<qint32>(8);
    // The next number to give out. It is far above the nRec values in the rows, so an appended
    // record that gets 12 proves the property was read.
    p.name("AUTOINCVALUE").n<quint16>(4).n<quint16>(1).n<qint32>(12);
    // 1: plain row
    p.n<quint8>(0).n<quint8>(0x00).n<qint32>(1).name("Ann\xE0").n<double>(timestamp(45293 + 10.0 / 24)).n<qint16>(1);
    // 2: original of row 3
    p.n<quint8>(1).n<quint8>(0x10).n<qint32>(2).name("Bruno").n<qint16>(0);
    // 3: its modified version: nRec and Quando unchanged, Ok now null
    p.n<quint8>(8).n<quint8>(0x62).name("Bruna");
    // 4: deleted
    p.n<quint8>(2).n<quint8>(0x54).n<qint32>(3);
    // 5: inserted, all null but nRec
    p.n<quint8>(4).n<quint8>(0x54).n<qint32>(4);
    return p.bytes;
}

// Loads the five rows into three: the plain one, the modified version of Bruno and the inserted
// one. The field kind comes from SUBTYPE and the size from WIDTH, not from the field's type alone.
TEST_F(DataPacketFiles, AHandMadeBinaryPacketLoadsItsCurrentRows) {
    writeAll(folder.file("fatto.cds"), handMadePacket());
    ClientDataSet ds;
    ASSERT_TRUE(ds.LoadFromFile(folder.file("fatto.cds"))) << ds.ErrorString().toStdString();
    ASSERT_EQ(ds.FieldCount(), 4);
    EXPECT_EQ(ds.Fields(0).Kind(), FieldKind::AutoInc);
    EXPECT_EQ(ds.Fields(1).Size(), 10);
    ASSERT_EQ(ds.RecordCount(), 3);
    ds.First();
    EXPECT_EQ(ds.FieldByName("Nome").AsString(), QString::fromUtf8("Annà"));
    EXPECT_EQ(ds.FieldByName("Quando").AsDateTime(), at(2, 10));
    EXPECT_TRUE(ds.FieldByName("Ok").AsBoolean());
    ds.Next();
    EXPECT_EQ(ds.FieldByName("nRec").AsInteger(), 2);
    EXPECT_EQ(ds.FieldByName("Nome").AsString(), "Bruna");
    // Quando is marked unchanged and its original is null, while Ok had a value in the original
    // and is explicitly null in the new version. Both end up null by different routes.
    EXPECT_TRUE(ds.FieldByName("Quando").IsNull());
    EXPECT_TRUE(ds.FieldByName("Ok").IsNull());
    ds.Next();
    EXPECT_EQ(ds.FieldByName("nRec").AsInteger(), 4);
    ds.Append();
    ds.Post();
    EXPECT_EQ(ds.FieldByName("nRec").AsInteger(), 12);
}

// --- Bad input -----------------------------------------------------------------------------------

class BadInput : public DataPacketFiles {
protected:
    // Leaves the cursor on the second record, so that a failed load which reset the position would
    // be noticed.
    void SetUp() override {
        defineArchive(ds);
        fillArchive(ds, {{7, "1", "A1", at(1), true, "E"}, {8, "2", "B1", {}, {}, ""}});
        ds.Locate("IdMaster", 8);
    }

    // The load fails, names the file and leaves the data set as it was.
    void expectRefused(const QByteArray& bytes, const std::string& what) {
        QBuffer file;
        file.setData(bytes);
        file.open(QIODevice::ReadOnly);
        EXPECT_FALSE(ds.LoadFromStream(file, "rotto.RKD")) << what;
        EXPECT_TRUE(ds.ErrorString().contains("rotto.RKD")) << what << ": " << ds.ErrorString().toStdString();
        // These two stop the helper early, since the field read below means nothing on a closed or
        // emptied data set.
        ASSERT_TRUE(ds.Active()) << what;
        ASSERT_EQ(ds.RecordCount(), 2) << what;
        EXPECT_EQ(ds.FieldByName("IdMaster").AsInteger(), 8) << what;
    }

    ClientDataSet ds;
};

// Tries each length from zero up to one byte short of a complete packet, so no cut may pass for a
// shorter but valid archive.
TEST_F(BadInput, EveryTruncationOfEitherFormIsRefused) {
    for (auto format : {ClientDataSet::PacketFormat::Binary, ClientDataSet::PacketFormat::Xml}) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(ds.SaveToStream(buffer, format));
        const QByteArray whole = buffer.data();
        // The XML form may lose only trailing white space.
        const qsizetype last = format == ClientDataSet::PacketFormat::Xml ? whole.lastIndexOf('>') + 1 : whole.size();
        for (qsizetype size = 0; size < last; ++size)
            expectRefused(whole.left(size), "cut at " + std::to_string(size));
    }
}

TEST_F(BadInput, CorruptOrHostileBytesAreRefused) {
    const QByteArray valid = handMadePacket();
    // Counted from this position, offset 1 is the bitmap, 2 to 5 are nRec and 6 is the length of
    // the text, which are the places patched below.
    const qsizetype firstRecord = valid.indexOf(QByteArray("Ann\xE0")) - 1 - 4 - 2; // status, bitmap, nRec, length
    // Overwrites bytes in a copy without changing its length, so the rest of the packet keeps its
    // place and only the patched item is wrong.
    auto patched = [&](qsizetype at, const QByteArray& bytes) {
        return QByteArray(valid).replace(at, bytes.size(), bytes);
    };

    // Offsets count from a name found in the packet. After "ALTRO", 5 letters and two 2-byte
    // numbers lead to the element count at 9; after "Ok", 2 letters and the 2-byte size lead to
    // the type at 4. The replacement for Bruno is 11 characters in a field of 10, with the NUL
    // inside so that it is not dropped as padding. Its literals are split because a B right after
    // \x05 would be read as another hex digit.
    const struct {
        std::string what;
        QByteArray bytes;
    } cases[] = {
        {"empty file", {}},
        {"signature only", QByteArray("\x96\x19\xE0\xBD", 4)},
        {"huge field count", patched(12, QByteArray("\xFF\xFF", 2))},
        {"huge declared record count", patched(14, QByteArray("\xFF\xFF\xFF\x7F", 4))},
        {"huge property array", patched(valid.indexOf("ALTRO") + 9, QByteArray("\xFF\xFF\xFF\xFF", 4))},
        {"string longer than the file", patched(firstRecord + 6, QByteArray("\xFF", 1))},
        {"unknown field status", patched(firstRecord + 1, QByteArray("\x03", 1))},
        {"unknown field type", patched(valid.indexOf("Ok") + 4, QByteArray("\x0F", 1))},
        {"date out of range", patched(valid.indexOf(QByteArray("Ann\xE0")) + 4, QByteArray(8, '\x7F'))},
        // Cut to its width it would save differently from what was read.
        {"text longer than its field", QByteArray(valid).replace(QByteArray("\x05"
                                                                            "Bruno",
                                                                            6),
                                                                 QByteArray("\x0B"
                                                                            "Bruno\0Bruno",
                                                                            12))},
        {"text", "questo non è un archivio"},
        {"XML not well formed", "<DATAPACKET><METADATA>"},
        {"XML with a bad value",
         "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"B\" fieldtype=\"boolean\"/></FIELDS></METADATA>"
         "<ROWDATA><ROW B=\"forse\"/></ROWDATA></DATAPACKET>"},
        {"XML with an impossible date",
         "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"D\" fieldtype=\"dateTime\"/></FIELDS></METADATA>"
         "<ROWDATA><ROW D=\"20260230T10:00:00\"/></ROWDATA></DATAPACKET>"},
        {"XML with an impossible time",
         "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"D\" fieldtype=\"dateTime\"/></FIELDS></METADATA>"
         "<ROWDATA><ROW D=\"20260315T25:61:00\"/></ROWDATA></DATAPACKET>"},
        {"XML with an integer out of range",
         "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"B\" fieldtype=\"ui1\"/></FIELDS></METADATA>"
         "<ROWDATA><ROW B=\"256\"/></ROWDATA></DATAPACKET>"},
        {"XML rows without fields", "<DATAPACKET><ROWDATA><ROW/></ROWDATA></DATAPACKET>"},
        {"XML of another kind", "<?xml version=\"1.0\"?><html/>"},
    };
    for (const auto& c : cases)
        expectRefused(c.bytes, c.what);

    // The fixed seed repeats the same inputs on each run, so the number in a failure message
    // identifies its case.
    QRandomGenerator random(1234);
    for (int i = 0; i < 200; ++i) {
        // Lengths run from 1 to 399, as the upper bound is excluded. The bytes start uninitialized
        // and are all filled by the loop.
        QByteArray noise(random.bounded(1, 400), Qt::Uninitialized);
        for (char& b : noise)
            b = char(random.bounded(256));
        // Pure noise would be turned down at the signature, so odd rounds begin with half of a
        // valid packet to reach the code behind it. Noise shorter than that half becomes just the
        // truncated packet.
        if (i % 2)
            noise.replace(0, valid.size() / 2, valid.left(valid.size() / 2)); // a believable start
        expectRefused(noise, "noise " + std::to_string(i));
    }
}

TEST_F(BadInput, MissingFileIsReportedByName) {
    EXPECT_FALSE(ds.LoadFromFile(folder.file("assente.RKD")));
    EXPECT_TRUE(ds.ErrorString().contains("assente.RKD"));
    EXPECT_EQ(ds.RecordCount(), 2);
}

// --- Counting without loading -----------------------------------------------------------------------

// Counting must say yes exactly where loading does, with the same number of records, or a file
// check would pass a packet that the session then fails to open.
void expectCountAgreesWithLoad(const QByteArray& bytes, const std::string& what) {
    // Runs the loader and the counter on the same bytes and compares verdict, error text and
    // number. The number is compared only after a successful load, as there is nothing to match
    // otherwise.
    RecordStore rows;
    QString loadError;
    const bool loads = datapacket::read(bytes, &rows, &loadError);
    int count = -1;
    QString countError;
    EXPECT_EQ(datapacket::countRecords(bytes, &count, &countError), loads) << what;
    EXPECT_EQ(countError, loadError) << what;
    if (loads) {
        EXPECT_EQ(count, rows.recordCount()) << what;
    }
}

TEST_F(BadInput, CountingRecordsRefusesWhatLoadingRefuses) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(ds.SaveToStream(buffer, ClientDataSet::PacketFormat::Binary));
    const QByteArray saved = buffer.data();
    // Includes the full size, unlike the truncation test, so that the successful case is compared
    // too.
    for (qsizetype size = 0; size <= saved.size(); ++size)
        expectCountAgreesWithLoad(saved.left(size), "cut at " + std::to_string(size));

    // The header's record count is a claim: fewer rows than claimed is a cut file, more are read.
    auto claiming = [&](quint32 records) {
        QByteArray bytes = saved;
        // Offset 14 is the record count in the header. The non-const data() detaches the copy, so
        // the saved packet is not altered.
        qToLittleEndian(records, bytes.data() + 14);
        return bytes;
    };
    int count = -1;
    QString error;
    // The packet holds 2 rows, so a claim of 3 fails with both numbers in the message, while a
    // claim of 1 below still counts 2.
    EXPECT_FALSE(datapacket::countRecords(claiming(3), &count, &error));
    EXPECT_TRUE(error.contains("2 record su 3")) << error.toStdString();
    ASSERT_TRUE(datapacket::countRecords(claiming(1), &count, &error));
    EXPECT_EQ(count, 2);
    expectCountAgreesWithLoad(claiming(0), "claims none");

    // With a change log only the merge tells which rows remain.
    ASSERT_TRUE(datapacket::countRecords(handMadePacket(), &count, &error));
    // Out of five rows, the original and the deleted one are not counted.
    EXPECT_EQ(count, 3);

    const QByteArray valid = handMadePacket();
    QRandomGenerator random(4321);
    for (int i = 0; i < 300; ++i) {
        QByteArray bytes = i % 2 ? valid : saved;
        // Replaces one to three bytes at random places. Some results still load, which is why
        // agreement is tested here and not refusal.
        for (int flips = 1 + random.bounded(3); flips > 0; --flips)
            bytes[random.bounded(bytes.size())] = char(random.bounded(256));
        expectCountAgreesWithLoad(bytes, "flipped " + std::to_string(i));
    }
}

TEST_F(BadInput, CountingAFileGivesTheLoadsCountOrItsError) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(ds.SaveToStream(buffer, ClientDataSet::PacketFormat::Binary));
    writeAll(folder.file("buono.RKD"), buffer.data());
    // Losing the last 3 bytes cuts into the final record, so the file keeps a believable header
    // but must be refused.
    writeAll(folder.file("rotto.RKD"), buffer.data().chopped(3));
    ASSERT_TRUE(ds.SaveToFile(folder.file("buono.xml")));

    const struct {
        QString name;
        int records; // -1: refused
    } cases[] = {{"buono.RKD", 2}, {"buono.xml", 2}, {"rotto.RKD", -1}, {"assente.RKD", -1}, {"", -1}};
    for (const auto& c : cases) {
        // The empty name is passed on as an empty path, since joining it to the folder would test
        // the folder instead.
        const QString path = c.name.isEmpty() ? QString() : folder.file(c.name);
        int count = -1;
        QString error;
        // Counted before the load below: a successful load leaves its count behind, and the
        // counter would then answer from that instead of reading the file.
        const bool counted = datapacket::countRecordsInFile(path, &count, &error);
        ClientDataSet loaded;
        EXPECT_EQ(loaded.LoadFromFile(path), counted) << c.name.toStdString();
        EXPECT_EQ(counted ? count : -1, c.records) << c.name.toStdString();
        if (!counted) {
            EXPECT_EQ(error, loaded.ErrorString()) << c.name.toStdString();
        }
    }
}

// A file check right after a loading takes the loading's count instead of reading the file again,
// but only while the file is the one that was read.
TEST_F(BadInput, ALoadedFileIsCountedFromItsLoadingUntilItChanges) {
    const QString path = folder.file("ricordato.RKD");
    ASSERT_TRUE(ds.SaveToFile(path));
    ClientDataSet loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path));
    // Loading alone has stored the count under the file's stamp, with no counting call before it.
    EXPECT_EQ(datapacket::rememberedRecordCount(path), 2);

    // A count no reading could give shows where the answer comes from.
    datapacket::rememberRecordCount(platform::FileStamp::of(path), 99);
    int count = -1;
    QString error;
    ASSERT_TRUE(datapacket::countRecordsInFile(path, &count, &error));
    EXPECT_EQ(count, 99);

    // One of the two records goes, so the old count of 2, the planted 99 and the right answer of 1
    // can be told apart.
    ds.Delete();
    ASSERT_TRUE(ds.SaveToFile(path));
    EXPECT_EQ(datapacket::rememberedRecordCount(path), std::nullopt) << "saved anew";
    ASSERT_TRUE(datapacket::countRecordsInFile(path, &count, &error));
    EXPECT_EQ(count, 1);

    // The file that was just counted now holds plain text, so an earlier count must not be given
    // for it either.
    writeAll(path, "rotto");
    EXPECT_FALSE(loaded.LoadFromFile(path));
    EXPECT_FALSE(datapacket::countRecordsInFile(path, &count, &error)) << "a refused loading is not kept";
}

} // namespace
