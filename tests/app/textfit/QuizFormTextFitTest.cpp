#include "app/textfit/TextFit.h"
#include "quiz/MenuFixture.h"

#include "core/DisplayState.h"
#include "packages/JfPkgImages.h"
#include "quiz/BlockCheckPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// The main menu and the quiz form of a student of the demo tree, on both window widths: the
// menu, then practice as the menu starts it: a question with its figure and help, a wrong
// answer's correction, a doubtful answer's comment and the block check after thirty answers.
class QuizFormTextFitTest : public MenuTest, public testing::WithParamInterface<TvtScreenMode> {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        displayState().vtScreenMode = GetParam();
        signs.SetInitMode(rimFILE);
        QString error;
        ASSERT_TRUE(signs.SetPkgName(QStringLiteral("Signal"), &error)) << error.toStdString();
        ASSERT_TRUE(signs.LoadFromFile(demoTree->root() + QStringLiteral("Program/Signal.pim"), &error))
            << error.toStdString();
        studentSession().InfoCustomAllievo.Cogn_Allievo = QStringLiteral("Rossi");
        studentSession().InfoCustomAllievo.Nome_Allievo = QStringLiteral("Anna Maria");
        Opzioni.Param_EBase.SetParameter(QStringLiteral("PStopVerificaSk"), QStringLiteral("Abilitata"));
    }

    bool rightAnswer() {
        return session().CdsMaster().Lookup("Id", {simVr->Exercise().IdDomandaAllievo}, "Risposta").toBool();
    }
    QPushButton* answerButton(bool right) { return rightAnswer() == right ? simVr->TbRispostaV : simVr->TbRispostaF; }
    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    TJfPkgImages signs;
};

TEST_P(QuizFormTextFitTest, TheMenuAndPractice) {
    whileModal(
        menu.get(),
        [this] {
            // Once the activation has laid the panels out.
            QTimer::singleShot(100, [this] {
                EXPECT_TRUE(textFits(menu.get(), "main menu"));
                for (int key : {Qt::Key_1, Qt::Key_6, Qt::Key_Return})
                    releaseKey(menu.get(), key);
            });
        },
        [this] { simVr->GotoMenuGenerale(); });
    ASSERT_TRUE(simVr->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(simVr.get()));
    EXPECT_TRUE(textFits(simVr.get(), "first question"));

    click(answerButton(false));
    ASSERT_TRUE(simVr->BtOkCommento->isVisible());
    EXPECT_TRUE(textFits(simVr.get(), "correction"));
    click(simVr->BtOkCommento);

    click(simVr->LbDubbF);
    ASSERT_TRUE(simVr->BtOkCommento->isVisible());
    EXPECT_TRUE(textFits(simVr.get(), "doubtful answer"));
    click(simVr->BtOkCommento);

    for (int n = 3; n <= 30; ++n)
        click(answerButton(true));
    ASSERT_TRUE(simVr->SpPopupFineSk->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([this] { return simVr->SpPopupFineSk->slidIn(); }, 3000));
    EXPECT_TRUE(textFits(simVr.get(), "block check"));
    simVr->hide();
}

INSTANTIATE_TEST_SUITE_P(ScreenModes, QuizFormTextFitTest, testing::Values(smFilm, smNormal),
                         [](const testing::TestParamInfo<TvtScreenMode>& info) {
                             return info.param == smFilm ? std::string("Wide1366") : std::string("Normal1024");
                         });

} // namespace
