#include "app/textfit/TextFit.h"
#include "quiz/MenuFixture.h"

#include "core/DisplayState.h"
#include "packages/JfPkgImages.h"
#include "quiz/BlockCheckPanel.h"
#include "quiz/FormSchedaEsame.h"
#include "widgets/SmoothPanel.h"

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
    EXPECT_TRUE(QTest::qWaitFor([this] { return simVr->SpPopupFineSk->slidIn(); }, 20000));
    EXPECT_TRUE(textFits(simVr.get(), "block check"));
    simVr->hide();
}

// An exam sheet ended with "Correzione": its result, then the quiz form on the first wrong answer.
TEST_P(QuizFormTextFitTest, TheResultAndTheReviewOfAnExamSheet) {
    Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PEnableMenuInterno"), QStringLiteral("Disabilitata"));
    TFormSchedaEsame sheet;
    OpenedBoxesTextFit opened;
    bool chosen = false;
    bool ended = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (menu->isVisible() && !chosen) {
            chosen = true;
            for (int key : {Qt::Key_7, Qt::Key_Return})
                releaseKey(menu.get(), key);
        } else if (sheet.isVisible() && sheet.TimerSim->isActive() && !ended) {
            ended = true;
            SchedaEsameModel& model = *sheet.modello();
            for (int q = 1; q <= model.NumDomXSkd_Sim; ++q) {
                model.VisualizzaDomandaEsame(q);
                const bool vero = (model.svoltaGiusta() == QLatin1String("V")) != (q == 4 || q == 9);
                model.BtVeroFalsoClick(vero ? QStringLiteral("V") : QStringLiteral("F"), true);
            }
            boxes.pushAnswer(QStringLiteral("Correzione"));
            sheet.Bt_FineSk->click();
            sheet.BtConferma->click();
        }
    });
    poll.start(0);
    simVr->GotoMenuGenerale();
    poll.stop();
    ASSERT_TRUE(ended);
    ASSERT_TRUE(QTest::qWaitFor([this] { return simVr->SpDomEsame->caption().endsWith(QStringLiteral("(4)")); }));
    EXPECT_GE(opened.walked(), 1) << "the result";
    EXPECT_TRUE(opened.fit());
    EXPECT_TRUE(textFits(simVr.get(), "exam review"));
    simVr->hide();
}

// The topic chooser of practice by topic.
TEST_P(QuizFormTextFitTest, TheTopicChooser) {
    studentSession().TipoSequenza = tsNormale;
    studentSession().TipoOrdineSq = toArgomentoMista;
    whileModal(
        argomenti.get(),
        [this] {
            EXPECT_TRUE(textFits(argomenti.get(), "topic chooser"));
            releaseKey(argomenti.get(), Qt::Key_Escape);
        },
        [this] { argomenti->ShowModal(); });
}

// The menu of the stick edition, with its own buttons.
TEST_P(QuizFormTextFitTest, TheStickEditionsMenu) {
    OperateMode = omCustomKey;
    TTipoSequenza kind = tsNulla;
    TTipoOrdineSq order = toNulla;
    whileModal(
        menu.get(),
        [this] {
            QTimer::singleShot(100, [this] {
                EXPECT_TRUE(textFits(menu.get(), "stick edition's menu"));
                releaseKey(menu.get(), Qt::Key_Escape);
            });
        },
        [&] { SelezioneMenuGenerale(kind, order); });
}

INSTANTIATE_TEST_SUITE_P(ScreenModes, QuizFormTextFitTest, testing::Values(smFilm, smNormal),
                         [](const testing::TestParamInfo<TvtScreenMode>& info) {
                             return info.param == smFilm ? std::string("Wide1366") : std::string("Normal1024");
                         });

} // namespace
