/*
 * Drives the options panel of the main menu through its wheels and keys, and checks what a choice
 * does at once and what ends up stored. Before each test a volume of 50 is written to student 1's
 * archive, and each volume the session passes to its hook is recorded in volumes. withPanel opens
 * the real menu modally and lends the panel to the test; it then leaves by a normal choice, so the
 * archive is still open when a test reads the settings back with rwRead.
 */
#include "MenuFixture.h"

#include "core/StudentSession.h"
#include "core/TextTable.h"
#include "quiz/MenuOptionsPanel.h"
#include "widgets/JogWheel.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Halves go to the even neighbour: 250/100 is 2.5 and gives 2, 150/100 is 1.5 and gives 2 as well,
// and 50/100 gives 0.
TEST(MenuOptionsWheelTest, WheelValuesRoundHalvesToEven) {
    const int cases[][3] = {{250, 100, 2}, {150, 100, 2}, {251, 100, 3}, {50, 100, 0},
                            {149, 100, 1}, {5, 10, 0},    {15, 10, 2},   {1000, 10, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(MenuOptionsPanel::wheelIndex(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

class MenuOptionsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Set after MenuTest::SetUp, which builds the form that owns the session. The hook
        // captures this; TearDown destroys the form while volumes still exists.
        session().hooks.setQuizVolume = [this](int volume) { volumes.append(volume); };
        studentSession().InfoCustomAllievo.VolumeAuQuiz = 50;
        ASSERT_TRUE(session().ArkInfoCustomAllievo(&archive(), rwWrite));
    }

    // Opens the options panel of the menu, runs `inPanel`, then leaves the menu choosing normal
    // questions (any other way out would log the student out).
    void withPanel(const std::function<void(MenuOptionsPanel&)>& inPanel) {
        TTipoSequenza kind = tsNulla;
        TTipoOrdineSq order = toNulla;
        whileModal(
            menu.get(),
            [&] {
                menu->BtOpzioni->click();
                ASSERT_TRUE(menu->SpOpzioni->isVisible());
                inPanel(*menu->SpOpzioni);
                // A test may leave the panel open, and an open panel takes Enter for itself, so
                // the keys below would not choose in the menu.
                menu->SpOpzioni->hide();
                for (int key : {Qt::Key_1, Qt::Key_6, Qt::Key_Return})
                    releaseKey(menu.get(), key);
            },
            [&] { SelezioneMenuGenerale(kind, order); });
    }

    QList<int> volumes;
};

TEST_F(MenuOptionsTest, FrenchAndOkChangesTheMenuAtOnceAndIsStored) {
    withPanel([this](MenuOptionsPanel& panel) {
        panel.JwLinguaTesto->setValue(100);
        EXPECT_EQ(panel.SlbLinguaTesto->text(), QStringLiteral("Francese"));
        releaseKey(menu.get(), Qt::Key_Return); // Enter acts on the panel
        EXPECT_FALSE(panel.isVisible());
        EXPECT_EQ(studentSession().IdLingua, 1);
        EXPECT_EQ(menu->BtRisultati->text(), tableText(Txt::Risultati, 1));
        EXPECT_NE(menu->BtRisultati->text(), tableText(Txt::Risultati, 0));
    });
    // Overwritten in memory first, so that French can only come from the record read next.
    studentSession().InfoCustomAllievo.LinguaTxtDom = liItaliano;
    ASSERT_TRUE(session().ArkInfoCustomAllievo(&archive(), rwRead));
    EXPECT_EQ(studentSession().InfoCustomAllievo.LinguaTxtDom, liFrancese);
}

TEST_F(MenuOptionsTest, AnnullaPutsTheStoredVolumeBack) {
    withPanel([this](MenuOptionsPanel& panel) {
        EXPECT_EQ(panel.PbVolQuiz->value(), 50);
        panel.JwVolQuiz->setValue(800);
        EXPECT_EQ(volumes.last(), 80);
        releaseKey(menu.get(), Qt::Key_Escape); // Esc acts on the panel, not as "Log OUT"
        EXPECT_FALSE(panel.isVisible());
        EXPECT_EQ(volumes.last(), 50);
        EXPECT_TRUE(menu->isVisible());
    });
    ASSERT_TRUE(session().ArkInfoCustomAllievo(&archive(), rwRead));
    EXPECT_EQ(studentSession().InfoCustomAllievo.VolumeAuQuiz, 50);
}

TEST_F(MenuOptionsTest, AudioWheelAbove250MeansNoAudioAndLocksTheVolume) {
    withPanel([this](MenuOptionsPanel& panel) {
        panel.JwLinguaAudio->setValue(250);
        EXPECT_EQ(panel.SlbLinguaAudio->text(), QStringLiteral("Tedesco"));
        panel.JwLinguaAudio->setValue(251);
        EXPECT_EQ(panel.SlbLinguaAudio->text(), QStringLiteral("No audio"));
        EXPECT_EQ(panel.PbVolQuiz->value(), 0);
        // The volume wheel must not reach the hook while there is no audio, so the count taken
        // here has to stay.
        const qsizetype heard = volumes.size();
        panel.JwVolQuiz->setValue(300);
        EXPECT_EQ(volumes.size(), heard);
        EXPECT_EQ(panel.LocLinguaCommnt, LiNoAudio);
    });
}

} // namespace
