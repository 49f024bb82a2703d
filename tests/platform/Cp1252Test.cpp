/*
 * Checks the conversion between Windows-1252 bytes and text in both directions, one byte to one
 * character, with a question mark for what the code page lacks.
 */
#include "platform/Cp1252.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Cp1252, EveryByteFromSpaceUpRoundTrips) {
    // The range includes bytes such as 0x81 that the code page leaves unassigned; they too must
    // come back unchanged.
    for (int b = 0x20; b <= 0xFF; ++b) {
        const QByteArray one(1, static_cast<char>(b));
        const QString text = cp1252::decode(one);
        ASSERT_EQ(text.size(), 1);
        EXPECT_EQ(cp1252::encode(text), one) << "byte " << b;
    }
}

TEST(Cp1252, MapsTheWindowsPunctuationAndAccents) {
    EXPECT_EQ(cp1252::decode(QByteArray("\x80\x96\xE0\xE8", 4)), QString::fromUtf8("€–àè"));
    EXPECT_EQ(cp1252::encode(QString::fromUtf8("Perché €")), QByteArray("Perch\xE9 \x80"));
}

TEST(Cp1252, UnmappableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(cp1252::encode(QString::fromUtf8("a\u4E2Db")), QByteArray("a?b"));
    EXPECT_FALSE(cp1252::canEncode(QString::fromUtf8("\u4E2D")));
    EXPECT_TRUE(cp1252::canEncode(QString::fromUtf8("Città")));
}
