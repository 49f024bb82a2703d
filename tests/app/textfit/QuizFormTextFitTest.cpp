#include "app/textfit/TextFit.h"
#include "quiz/MenuFixture.h"

#include "core/DisplayState.h"
#include "core/InstallPaths.h"
#include "core/TextTable.h"
#include "packages/JfPkgImages.h"
#include "quiz/BlockCheckPanel.h"
#include "quiz/FormSchedaEsame.h"
#include "quiz/MenuOptionsPanel.h"
#include "widgets/SmoothPanel.h"

#include <functional>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The main menu and the quiz form of a student of the demo tree, on both window widths: the
// menu, then practice as the menu starts it: a question with its figure and help, a wrong
// answer's correction, a doubtful answer's comment and the block check after thirty answers.
class QuizFormTextFitTest : public MenuTest, public testing::WithParamInterface<std::tuple<TvtScreenMode, int>> {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        displayState().vtScreenMode = std::get<0>(GetParam());
        // The student reads the menus and the questions in this language from his own record.
        studentSession().InfoCustomAllievo.LinguaTxtDom = TLinguaggioId(language());
        ASSERT_TRUE(session().ArkInfoCustomAllievo(&archive(), rwWrite));
        studentSession().IdLingua = language();
        signs.SetInitMode(rimFILE);
        QString error;
        ASSERT_TRUE(signs.SetPkgName(QStringLiteral("Signal"), &error)) << error.toStdString();
        ASSERT_TRUE(signs.LoadFromFile(demoTree->root() + QStringLiteral("Program/Signal.pim"), &error))
            << error.toStdString();
        studentSession().InfoCustomAllievo.Cogn_Allievo = QStringLiteral("Rossi");
        studentSession().InfoCustomAllievo.Nome_Allievo = QStringLiteral("Anna Maria");
        Opzioni.Param_EBase.SetParameter(QStringLiteral("PStopVerificaSk"), QStringLiteral("Abilitata"));
        // With the questions' audio installed, its button shows too.
        installPaths().PathAud = folder.path() + QStringLiteral("Audio/");
        QDir().mkpath(installPaths().PathAud);
    }

    static int language() { return std::get<1>(GetParam()); }
    // Whole and, for a student who reads French or German, in his language.
    static testing::AssertionResult readable(QWidget* window, const char* showing) {
        testing::AssertionResult fits = textFits(window, showing);
        if (!fits || language() == liItaliano)
            return fits;
        return shownInLanguage(window, language(), showing);
    }

    bool rightAnswer() {
        return session().CdsMaster().Lookup("Id", {simVr->Exercise().IdDomandaAllievo}, "Risposta").toBool();
    }
    QPushButton* answerButton(bool right) { return rightAnswer() == right ? simVr->TbRispostaV : simVr->TbRispostaF; }
    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    // Opens the main menu of the given edition and runs `inMenu` once it has shown, which must
    // leave the menu.
    void whileMenuShows(TOperateModes edition, const std::function<void()>& inMenu) {
        OperateMode = edition;
        TTipoSequenza kind = tsNulla;
        TTipoOrdineSq order = toNulla;
        whileModal(
            menu.get(), [&] { QTimer::singleShot(100, inMenu); }, [&] { SelezioneMenuGenerale(kind, order); });
    }

    TJfPkgImages signs;
};

TEST_P(QuizFormTextFitTest, TheMenuAndPractice) {
    whileModal(
        menu.get(),
        [this] {
            // Once the activation has laid the panels out.
            QTimer::singleShot(100, [this] {
                EXPECT_TRUE(readable(menu.get(), "main menu"));
                for (int key : {Qt::Key_1, Qt::Key_6, Qt::Key_Return})
                    releaseKey(menu.get(), key);
            });
        },
        [this] { simVr->GotoMenuGenerale(); });
    ASSERT_TRUE(simVr->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(simVr.get()));
    EXPECT_TRUE(readable(simVr.get(), "first question"));

    click(answerButton(false));
    ASSERT_TRUE(simVr->BtOkCommento->isVisible());
    EXPECT_TRUE(readable(simVr.get(), "correction"));
    click(simVr->BtOkCommento);

    click(simVr->LbDubbF);
    ASSERT_TRUE(simVr->BtOkCommento->isVisible());
    EXPECT_TRUE(readable(simVr.get(), "doubtful answer"));
    click(simVr->BtOkCommento);

    for (int n = 3; n <= 30; ++n)
        click(answerButton(true));
    ASSERT_TRUE(simVr->SpPopupFineSk->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([this] { return simVr->SpPopupFineSk->slidIn(); }, 20000));
    EXPECT_TRUE(readable(simVr.get(), "block check"));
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
            boxes.pushAnswer(tableText(Txt::Correzione, language()));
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
    EXPECT_TRUE(readable(simVr.get(), "exam review"));
    simVr->hide();
}

// The topic chooser of practice by topic.
TEST_P(QuizFormTextFitTest, TheTopicChooser) {
    studentSession().TipoSequenza = tsNormale;
    studentSession().TipoOrdineSq = toArgomentoMista;
    whileModal(
        argomenti.get(),
        [this] {
            EXPECT_TRUE(readable(argomenti.get(), "topic chooser"));
            releaseKey(argomenti.get(), Qt::Key_Escape);
        },
        [this] { argomenti->ShowModal(); });
}

// The menu's options panel of the home edition: the student's page, then the general page with the
// options a student at home may change.
TEST_P(QuizFormTextFitTest, TheHomeEditionsOptionsPanel) {
    whileMenuShows(omVtHome, [this] {
        menu->BtOpzioni->click();
        ASSERT_TRUE(menu->SpOpzioni->isVisible());
        EXPECT_TRUE(readable(menu.get(), "student's options"));
        menu->SpOpzioni->ParamLOpzioniGenClick();
        ASSERT_TRUE(menu->SpOpzioni->SpGenerali->isVisible());
        EXPECT_TRUE(readable(menu.get(), "general options"));
        menu->SpOpzioni->hide();
        for (int key : {Qt::Key_1, Qt::Key_6, Qt::Key_Return})
            releaseKey(menu.get(), key);
    });
    simVr->hide();
}

// The menu of the stick edition, with its own buttons.
TEST_P(QuizFormTextFitTest, TheStickEditionsMenu) {
    whileMenuShows(omCustomKey, [this] {
        EXPECT_TRUE(readable(menu.get(), "stick edition's menu"));
        releaseKey(menu.get(), Qt::Key_Escape);
    });
}

INSTANTIATE_TEST_SUITE_P(ScreenModesAndLanguages, QuizFormTextFitTest,
                         testing::Combine(testing::Values(smFilm, smNormal),
                                          testing::Values(liItaliano, liFrancese, liTedesco)),
                         screenModeAndLanguageName);

} // namespace
