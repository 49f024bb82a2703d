/*
 * Checks that a row of four texts gives back what was put in, whether the cells are filled
 * together at construction or replaced one at a time.
 */
#include "students/CompactCells.h"

#include <gtest/gtest.h>

namespace {

using Four = CompactCells<4>;

QStringList cellsOf(const Four& row) {
    QStringList cells;
    for (int i = 0; i < 4; ++i)
        cells << row.at(i).toString();
    return cells;
}

} // namespace

TEST(CompactCellsTest, HoldsItsTextsAsGivenWithMissingOnesEmptyAndExtraOnesDropped) {
    EXPECT_EQ(cellsOf(Four()), QStringList({"", "", "", ""}));
    EXPECT_EQ(cellsOf(Four({"a", "", "Giò", "dd"})), QStringList({"a", "", "Giò", "dd"}));
    EXPECT_EQ(cellsOf(Four({"a", "b"})), QStringList({"a", "b", "", ""}));
    // The fifth text has no cell and is dropped without disturbing the first four.
    EXPECT_EQ(cellsOf(Four({"a", "b", "c", "d", "e"})), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(Four({"x", "", "yz"}).toList(), QStringList({"x", "", "yz", ""}));
}

// A cell replaced by a longer, a shorter or an empty text leaves its neighbours as they were.
TEST(CompactCellsTest, ACellSetLeavesTheOthersAsTheyWere) {
    const struct {
        int cell;
        const char* text;
        QStringList expected;
    } cases[] = {
        {0, "", {"", "bb", "ccc", "dddd"}}, {0, "AAAAAA", {"AAAAAA", "bb", "ccc", "dddd"}},
        {1, "", {"a", "", "ccc", "dddd"}},  {2, "C", {"a", "bb", "C", "dddd"}},
        {3, "", {"a", "bb", "ccc", ""}},    {3, "ddddDDDD", {"a", "bb", "ccc", "ddddDDDD"}},
    };
    // Each case starts from a new row, so one replacement cannot hide the effect of another.
    for (const auto& c : cases) {
        Four row({"a", "bb", "ccc", "dddd"});
        row.set(c.cell, QString::fromUtf8(c.text));
        EXPECT_EQ(cellsOf(row), c.expected) << c.cell << " " << c.text;
    }
    // Filling from the last cell to the first puts every new text before those already there. It
    // gives a, bb, ccc, dddd, and then bb becomes a single accented letter.
    Four row;
    for (int i = 3; i >= 0; --i)
        row.set(i, QString(i + 1, QLatin1Char('a' + i)));
    row.set(1, QStringLiteral("é"));
    EXPECT_EQ(cellsOf(row), QStringList({"a", "é", "ccc", "dddd"}));
}
