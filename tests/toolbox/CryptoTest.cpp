/*
 * Checks that rkTools.Crypto scrambles with true and restores with false. The cases cover empty
 * input, every length up to 200, one fixed expected output and input longer than the key table.
 */
#include "toolbox/TrkTools.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

TEST(Crypto, EmptyStaysEmpty) {
    EXPECT_TRUE(rkTools.Crypto(QByteArray(), true).isEmpty());
    EXPECT_TRUE(rkTools.Crypto(QByteArray(), false).isEmpty());
}

TEST(Crypto, RoundTripKeepsEveryLengthAndByte) {
    // The fixed seed yields the same bytes on each run, so a failing length can be reproduced.
    QRandomGenerator random(20240611);
    for (int length = 0; length <= 200; ++length) {
        QByteArray plain(length, Qt::Uninitialized);
        for (char& c : plain)
            c = static_cast<char>(random.bounded(256));
        const QByteArray scrambled = rkTools.Crypto(plain, true);
        ASSERT_EQ(scrambled.size(), length);
        ASSERT_EQ(rkTools.Crypto(scrambled, false), plain) << "length " << length;
    }
}

TEST(Crypto, ScrambledTextDiffersFromPlainAndIsStable) {
    const QByteArray plain = "Autoscuola Centrale";
    const QByteArray scrambled = rkTools.Crypto(plain, true);
    EXPECT_NE(scrambled, plain);
    // Settings files written by earlier runs must keep reading back: the key table is fixed.
    EXPECT_EQ(scrambled.toHex(), QByteArray("10b0530158256ad60341b3e42010c2977ce667"));
}

TEST(Crypto, LongInputsCycleTheKeyTable) {
    const QByteArray zeros(130, '\0');
    const QByteArray scrambled = rkTools.Crypto(zeros, true);
    // With all input bytes equal, only the position can change the output: bytes 60 to 119 must
    // repeat bytes 0 to 59.
    EXPECT_EQ(scrambled.mid(60, 60), scrambled.left(60));
    EXPECT_EQ(scrambled.mid(120), scrambled.left(10));
}
