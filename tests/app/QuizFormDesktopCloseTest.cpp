// The desktop's close button on the quiz form is its "USCITA": the question, and once the student
// leaves, the login panels back for the next one; a school station is never left on a login
// window without them.
#include "shell/LoginFixture.h"

#include "core/StudentSession.h"
#include "quiz/FormSimVr.h"
#include "support/DemoTreeFixture.h"
#include "support/DesktopClose.h"
#include "widgets/PanelReflection.h"
#include "widgets/SmoothPanel.h"

#include <QCoreApplication>

#include <memory>

namespace {

class QuizFormDesktopCloseTest : public LoginTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        saveSettings([&] {
            Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PEnableMenuInterno"), QLatin1String(GetParam()));
        });
        ASSERT_TRUE(startLogin());
        ASSERT_TRUE(login->isStarted());
        demoTree = std::make_unique<DemoTreeFixture>(demoFolder);
        ASSERT_TRUE(demoTree->built()) << demoTree->error().toStdString();
        quiz = std::make_unique<TFormSimVr>();
        studentSession().ModoQuiz = mqAuto;
        studentSession().CodiceAllievo = 1;
        ASSERT_TRUE(quiz->Session().CreaNuovoAllievo(1, mqAuto));
        studentSession().ArchivioAllievoAperto = quiz->Session().ApriArchivioAllievo(1, true, mqAuto);
        // A student logged in: the login panels are away.
        login->SpLogin->hide();
        login->SpLoginRiflesso->hide();
        quiz->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override { quiz.reset(); }

    void closeButton() {
        EXPECT_FALSE(closeFromDesktop(quiz.get()));
        QCoreApplication::processEvents();
    }

    TestFolder demoFolder;
    std::unique_ptr<DemoTreeFixture> demoTree;
    std::unique_ptr<TFormSimVr> quiz;
};

TEST_P(QuizFormDesktopCloseTest, AsksAndOnlyALeavingStudentGetsTheLoginPanelsBack) {
    script.pushAnswer(QStringLiteral("No"));
    closeButton();
    EXPECT_TRUE(quiz->isVisible());
    EXPECT_FALSE(login->SpLogin->isVisible());

    script.pushAnswer(QStringLiteral("Si"));
    closeButton();
    EXPECT_FALSE(quiz->isVisible());
    EXPECT_TRUE(login->SpLogin->isVisible());
    EXPECT_TRUE(login->SpLoginRiflesso->isVisible());

    ASSERT_EQ(script.shownDialogs().size(), 2);
    for (const ShownDialog& box : script.shownDialogs())
        EXPECT_EQ(box.caption, QStringLiteral("Uscita da Vantorigo"));
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
}

// With the internal menu the form shows no "USCITA"; its close asks all the same.
INSTANTIATE_TEST_SUITE_P(BothMenus, QuizFormDesktopCloseTest, testing::Values("Disabilitata", "Abilitata"));

} // namespace
