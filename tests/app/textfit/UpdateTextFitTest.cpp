#include "app/textfit/TextFit.h"
#include "maintenance/model/UpdateFixture.h"

namespace {

// The boxes of an internet update the teacher asks for: the newer build found, then its installer
// downloaded, checked and ready.
class UpdateTextFitTest : public UpdateTest {};

TEST_F(UpdateTextFitTest, TheUpdateFoundAndReadyToInstall) {
    ScopedOption confirm(Opzioni.Param_EBakUpd, "PConfermaUpdate", "Prima del download e del setup");
    site();
    script.pushAnswer(QStringLiteral("Si"));
    script.pushAnswer(QStringLiteral("Si"));
    OpenedBoxesTextFit opened;
    EXPECT_TRUE(rkUpdate.TestUpgrades());
    EXPECT_EQ(opened.walked(), 2);
    EXPECT_TRUE(opened.fit());
}

} // namespace
