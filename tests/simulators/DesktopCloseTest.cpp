#include "engine/ExamSheetFixture.h"

#include "quiz/FormSchedaEsame.h"
#include "simulators/FNewSim.h"
#include "simulators/FSimCde.h"
#include "simulators/FSimCqc.h"
#include "simulators/FSimRev.h"
#include "simulators/FormCigSim.h"
#include "simulators/FormSimCap.h"
#include "support/DesktopClose.h"

#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// An exam window of either layout and what the test reads of it: whether its summary shows, and
// the button that ends the sheet from there.
struct ExamWindow {
    std::unique_ptr<QWidget> window;
    TFinestraEsameCollegabile* link = nullptr;
    std::function<bool()> summaryShown;
    QPushButton* endButton = nullptr;
};

template <class Window> ExamWindow olderLayout() {
    auto* w = new Window;
    return {std::unique_ptr<QWidget>(w), w, [w] { return w->SpBtRiepilogo->isVisible(); }, w->BtConferma};
}

ExamWindow newerLayout() {
    auto* w = new TFormSchedaEsame;
    return {std::unique_ptr<QWidget>(w), w, [w] { return w->SpRiepilogo->isVisible(); }, w->BtConferma};
}

struct Case {
    const char* name;
    TModalitaQuiz mode;
    std::function<ExamWindow()> make;
    Qt::Key answerKey; // answers the question on show
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// The desktop's close button on an exam sheet: what the window's own way out does, never more.
class DesktopCloseTest : public ExamSheetTest, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        ExamSheetTest::SetUp();
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PEnableMenuInterno"), QStringLiteral("Disabilitata"));
    }
    void TearDown() override {
        exam.window.reset();
        ExamSheetTest::TearDown();
    }

    // The sheet on show with its first question answered by key.
    void openWithOneAnswer() {
        openStudent(GetParam().mode);
        exam = GetParam().make();
        exam.link->collega(servizi, THooksSchedaEsame{});
        exam.window->show();
        ASSERT_TRUE(exam.window->isVisible());
        QTest::keyClick(exam.window.get(), GetParam().answerKey);
        clock.clock.advanceMs(250);
        ASSERT_EQ(history(), 0);
        ASSERT_GT(answered(), 0);
    }
    // The close button, then whatever the window does in answer.
    void closeButton() {
        EXPECT_FALSE(closeFromDesktop(exam.window.get())) << "the desktop never closes a sheet by itself";
        QCoreApplication::processEvents();
    }
    int history() { return session.CdsStoricoSchede() ? session.CdsStoricoSchede()->RecordCount() : 0; }
    int answered() {
        int n = 0;
        for (int q = 1; q <= 60; ++q)
            n += session.ArrDomandeEsame()[q].Svolta.trimmed().isEmpty() ? 0 : 1;
        return n;
    }

    ExamWindow exam;
};

TEST_P(DesktopCloseTest, WithTheClosingRuleOnTheSheetStaysAndNothingIsStored) {
    openWithOneAnswer();
    const int answers = answered();
    closeButton();
    // The summary, as "Riepilogo" shows it, with its end refused.
    EXPECT_TRUE(exam.window->isVisible());
    EXPECT_TRUE(exam.summaryShown());
    EXPECT_FALSE(exam.endButton->isEnabled());
    closeButton();
    closeButton();
    EXPECT_TRUE(exam.window->isVisible());
    EXPECT_EQ(history(), 0);
    EXPECT_EQ(answered(), answers);
    EXPECT_TRUE(boxes->shownDialogs().isEmpty());
}

TEST_P(DesktopCloseTest, WithTheRuleOffItIsTheWayOutOfTheWindowItself) {
    ScopedBaseOption free(QStringLiteral("PDisableExitSimEs"), QStringLiteral("Disabilitato"));
    openWithOneAnswer();
    closeButton();
    EXPECT_TRUE(exam.window->isVisible());
    ASSERT_TRUE(exam.summaryShown());
    ASSERT_TRUE(exam.endButton->isEnabled());
    EXPECT_EQ(history(), 0);
    // From the summary the close button is its end button: the sheet is stored, the result
    // dialog answered "Uscita" closes the window.
    boxes->pushAnswer(QStringLiteral("Uscita"));
    closeButton();
    EXPECT_FALSE(exam.window->isVisible());
    EXPECT_EQ(history(), 1);
    ASSERT_EQ(boxes->shownDialogs().size(), 1);
    EXPECT_EQ(boxes->shownDialogs().front().caption, QStringLiteral("Simulazione quiz fac-simile esame"));
    EXPECT_TRUE(boxes->problems().isEmpty()) << boxes->problems().join('\n').toStdString();
}

// The window's own close, as its result dialog closes it, is no request: it closes at once.
TEST_P(DesktopCloseTest, TheWindowsOwnCloseStillCloses) {
    openWithOneAnswer();
    EXPECT_TRUE(exam.window->close());
    EXPECT_FALSE(exam.window->isVisible());
    EXPECT_EQ(history(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryExamWindow, DesktopCloseTest,
                         testing::Values(Case{"NewLayout", mqAuto, newerLayout, Qt::Key_V},
                                         Case{"AB", mqAuto, olderLayout<TFNewSim>, Qt::Key_V},
                                         Case{"CDE", mqSuperC1, olderLayout<TFSimCde>, Qt::Key_F},
                                         Case{"CQC", mqCqc5B, olderLayout<TFSimCqc>, Qt::Key_V},
                                         Case{"Revision", mqRevAb, olderLayout<TFSimRev>, Qt::Key_V},
                                         Case{"AM", mqAm, olderLayout<TFormCigSim>, Qt::Key_V},
                                         Case{"Moped", mqCig, olderLayout<TFormCigSim>, Qt::Key_F},
                                         Case{"CapB", mqCapB, olderLayout<TFormSimCap>, Qt::Key_1}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
