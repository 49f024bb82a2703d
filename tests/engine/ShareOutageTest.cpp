// A save that fails because the school's server went away is told once per outage, in words that
// say so and say where the answers wait; other failures are told every time, with the save's own
// error.
#include "engine/ShareOutage.h"

#include "support/FakeMessages.h"

#include <gtest/gtest.h>

namespace {

struct Outage : testing::Test {
    FakeMessages boxes;
    bool serverGone = true;
    ShareOutage outage{[this](const QString&) { return serverGone; }};

    void fail(ShareOutage::Kept kept = ShareOutage::Kept::OnStation) {
        outage.saveFailed("/mnt/Varisten/Schede/NQA0001.RKD", "log - Input/output error",
                          "Impossibile salvare il database allievo.", "tecnica - Input/output error", kept);
    }
};

TEST_F(Outage, OneBoxPerOutageInItalianAndAgainAfterTheServerCameBack) {
    fail();
    fail();
    fail();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].lines[0], ShareOutage::serverUnreachableText());
    EXPECT_TRUE(boxes.shown[0].lines[0].contains("server della scuola non è raggiungibile"));
    EXPECT_TRUE(boxes.shown[0].lines[0].contains("conservate su questa postazione"));
    for (const QString& line : boxes.shown[0].lines)
        EXPECT_FALSE(line.contains("Input/output error")) << line.toStdString();
    EXPECT_EQ(boxes.shown[0].lines[1], "Cartella del server: /mnt/Varisten/Schede");
    EXPECT_TRUE(outage.ongoing());

    outage.saveSucceeded("/mnt/Varisten/Schede/NQA0001.RKD");
    EXPECT_FALSE(outage.ongoing());
    // Answers that could not even be kept on the station are said to be in memory.
    fail(ShareOutage::Kept::InMemory);
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_TRUE(boxes.shown[1].lines[0].contains("restano in memoria"));
}

TEST_F(Outage, AFailureOfAnotherKindIsToldEveryTimeWithItsOwnError) {
    serverGone = false;
    fail();
    fail(ShareOutage::Kept::InMemory);
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].lines[0],
              QStringLiteral("Impossibile salvare il database allievo. ") + ShareOutage::keptOnStationText());
    EXPECT_EQ(boxes.shown[1].lines,
              QStringList({"Impossibile salvare il database allievo.", "tecnica - Input/output error"}));
    EXPECT_FALSE(outage.ongoing());
}

} // namespace
