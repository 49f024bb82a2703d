/*
 * Checks the string package: reading and writing its binary form, and the numbering of its labels,
 * messages and texts. Streams are put together by hand from small typed pieces, loaded into the
 * fixture's package, and the result is looked up by id, by text or by position. Version 5 is also
 * saved again and compared byte for byte. Ids passed to Add are checked, while those read from a
 * stream are accepted as they come.
 */
#include "PkgBytes.h"

#include "packages/JfPkgStrings.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace pkgbytes;

namespace {

class JfPkgStringsTest : public testing::Test {
protected:
    JfPkgStringsTest() { strings.setObjectName(QStringLiteral("Testi")); }
    // Loading replaces whatever the package held before, so one test can load several streams in
    // turn. The error text is reported here; the result is returned so that the caller can stop.
    bool load(const QByteArray& bytes) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QString error;
        const bool ok = strings.LoadFromStream(buffer, &error);
        EXPECT_TRUE(ok) << error.toStdString();
        return ok;
    }
    PackageEnvironment env;
    TJfPkgStrings strings;
};

} // namespace

TEST_F(JfPkgStringsTest, VersionFiveRoundTripsAndVersionFourHasNoMarks) {
    // clang-format off
    const QByteArray v5 = concat({header("JfPkgStrings", 5), ansi("Lingua"), i8(1), i8(2), i8(1),
                                  i8(7), ansi("OK"), ansi("Conferma"), boolean(true),
                                  i8(3), utf8(QString::fromUtf8("Già")), boolean(false),
                                  i8(3), ansi("Doppio"), boolean(false),
                                  i16(200), emptyString(), boolean(true),
                                  i8(10), i8(20), i16(300), i16(400), i8(2)});
    // clang-format on
    ASSERT_TRUE(load(v5));
    EXPECT_EQ(strings.Labels()->FindId(7)->Hint(), QStringLiteral("Conferma"));
    EXPECT_TRUE(strings.Labels()->FindId(7)->Protected());
    EXPECT_EQ(strings.Messages()->FindId(3)->Text(), QString::fromUtf8("Già")); // the first of two
    // Both messages with id 3 are kept in the list though only the first is found by id; dropping
    // one would break the comparison of the saved bytes.
    EXPECT_EQ(strings.Messages()->Count(), 2);
    EXPECT_EQ(strings.DesignWindow().State, 2);
    QByteArray saved;
    QBuffer out(&saved);
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(strings.SaveToStream(out));
    // Equal bytes also require the writer to pick the same integer widths as the sample. Hex keeps
    // a mismatch readable.
    EXPECT_EQ(saved.toHex(), v5.toHex());

    // The same layout without the mark behind the label, which therefore reads as not protected.
    // The message count of 0 also shows that the earlier messages are gone.
    const QByteArray v4 = concat({header("JfPkgStrings", 4), emptyString(), i8(1), i8(0), i8(0), i8(7), ansi("Ok"),
                                  emptyString(), i8(1), i8(2), i8(3), i8(4), i8(0)});
    ASSERT_TRUE(load(v4));
    EXPECT_FALSE(strings.Labels()->FindId(7)->Protected());
    // Searching by text ignores letter case: "OK" finds "Ok".
    EXPECT_EQ(strings.Labels()->FindLabel(QStringLiteral("OK")), strings.Labels()->FindId(7));
    EXPECT_EQ(strings.Messages()->Count(), 0);
}

TEST_F(JfPkgStringsTest, IdsAreCheckedAndFreeOnesFound) {
    TJfPkgStringsMessages* messages = strings.Messages();
    ASSERT_NE(messages->Add(0, QStringLiteral("a")), nullptr);
    ASSERT_NE(messages->Add(2, QStringLiteral("b")), nullptr);
    // The gap between 0 and 2 is offered first; once it is filled, the next free id is 3.
    EXPECT_EQ(messages->UniqueId(), 1);
    ASSERT_NE(messages->Add(1, QStringLiteral("c")), nullptr);
    EXPECT_EQ(messages->UniqueId(), 3);
    QString error;
    EXPECT_EQ(messages->Add(2, QStringLiteral("d"), &error), nullptr);
    EXPECT_EQ(error, QString::fromUtf8("(Testi) Numero identificativo ' 2 ' già esistente."));
    EXPECT_FALSE(strings.Labels()->CheckId(10000, &error));
    EXPECT_EQ(error, QStringLiteral("(Testi) Numero identificativo ' 10000 ' troppo grande."));
    // The lists are numbered separately: ids 0 to 2 are taken among the messages, but 0 is still
    // free among the texts.
    EXPECT_EQ(strings.Texts()->UniqueId(), 0);

    TJfPkgStringsLabel* label = strings.Labels()->Add(5, QStringLiteral("Esci"), {});
    ASSERT_TRUE(label->SetId(6));
    EXPECT_EQ(strings.Labels()->FindId(5), nullptr);
    EXPECT_EQ(strings.Labels()->FindId(6), label);
    EXPECT_EQ(strings.Labels()->UniqueId(), 0);
    delete label;
    EXPECT_EQ(strings.Labels()->FindId(6), nullptr);
    EXPECT_EQ(strings.Labels()->Count(), 0);
}

TEST_F(JfPkgStringsTest, LabelIdsOutsideAnyIndexStayListed) {
    // A file may number a label anywhere; such a label is kept but found by position only.
    ASSERT_TRUE(load(concat({header("JfPkgStrings", 5), emptyString(), i8(2), i8(0), i8(0), i32(2000000000),
                             ansi("Lontano"), emptyString(), boolean(false), i8(-4), ansi("Negativo"), emptyString(),
                             boolean(false), windowTrailer()})));
    EXPECT_EQ(strings.Labels()->Count(), 2);
    EXPECT_EQ(strings.Labels()->FindId(2000000000), nullptr);
    EXPECT_EQ(strings.Labels()->GetItems(0)->Text(), QStringLiteral("Lontano"));
    // Neither label takes up a place in the index, so numbering still starts at 0.
    EXPECT_EQ(strings.Labels()->UniqueId(), 0);
}
