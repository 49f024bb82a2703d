#include "app/textfit/TextFit.h"
#include "engine/ExamSheetFixture.h"

#include "core/DisplayState.h"
#include "core/InstallPaths.h"
#include "engine/ExamDispatcher.h"
#include "quiz/FormSchedaEsame.h"
#include "simulators/FNewSim.h"
#include "simulators/FSimCde.h"
#include "simulators/FSimCqc.h"
#include "simulators/FSimRev.h"
#include "simulators/FormCigSim.h"
#include "simulators/FormSimCap.h"

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <utility>
#include <vector>

namespace {

bool translated(int language) {
    return language == liFrancese || language == liTedesco;
}

std::unique_ptr<OlderLayoutExamWindow> examWindow(TFinestraEsame kind) {
    switch (kind) {
    case TFinestraEsame::FNewSim:
        return std::make_unique<TFNewSim>();
    case TFinestraEsame::FSimCde:
        return std::make_unique<TFSimCde>();
    case TFinestraEsame::FSimCqc:
        return std::make_unique<TFSimCqc>();
    case TFinestraEsame::FSimRev:
        return std::make_unique<TFSimRev>();
    case TFinestraEsame::FormCigSim:
        return std::make_unique<TFormCigSim>();
    case TFinestraEsame::FormSimCap:
        return std::make_unique<TFormSimCap>();
    case TFinestraEsame::FormSchedaEsame:
        break;
    }
    return nullptr;
}

// The exam windows of the older layout, every licence class the screenshots take, on both window
// widths: the question page as the sheet opens, its summary and the result that ends it.
class ExamWindowsTextFitTest : public ExamSheetTest, public testing::WithParamInterface<TvtScreenMode> {
protected:
    void SetUp() override {
        ExamSheetTest::SetUp();
        displayState().vtScreenMode = GetParam();
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PEnableMenuInterno"), QStringLiteral("Disabilitata"));
        // With the questions' audio installed, its button shows too.
        installPaths().PathAud = folder.path() + QStringLiteral("Audio/");
        QDir().mkpath(installPaths().PathAud);
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PImgsFormsFade"), QStringLiteral("Disabilitata"));
        // A sheet may be ended from its summary however many questions are answered.
        Opzioni.Param_EBase.SetParameter(QStringLiteral("PDisableExitSimEs"), QStringLiteral("Disabilitato"));
    }
};

TEST_P(ExamWindowsTextFitTest, EveryTextOfTheQuestionPageAndTheSummaryIsWhole) {
    const TModalitaQuiz modes[] = {mqAuto, mqSuperC, mqCqc1M, mqRevAb, mqCig, mqAm, mqCapB};
    for (int language = liItaliano; language <= liSloveno; ++language) {
        for (TModalitaQuiz mode : modes) {
            SCOPED_TRACE(enumName(mode).toStdString() + " language " + std::to_string(language));
            openStudent(mode);
            studentSession().IdLingua = language;
            std::unique_ptr<OlderLayoutExamWindow> form = examWindow(FinestraEsamePerModo(mode, false));
            if (!form)
                form = examWindow(TFinestraEsame::FNewSim);
            form->collega(servizi, THooksSchedaEsame{});
            form->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
            EXPECT_TRUE(textFits(form.get(), "question page"));
            if (translated(language) && mode != mqCapB) { // CAP-B speaks Italian alone
                EXPECT_TRUE(shownInLanguage(form.get(), language, "question page"));
            }
            QTest::keyClick(form.get(), Qt::Key_Escape);
            QCoreApplication::processEvents();
            EXPECT_TRUE(textFits(form.get(), "summary"));
            if (translated(language) && mode != mqCapB) {
                EXPECT_TRUE(shownInLanguage(form.get(), language, "summary"));
            }
            OpenedBoxesTextFit opened;
            boxes->pushAnswer(QStringLiteral("Uscita"));
            QTest::keyClick(form.get(), Qt::Key_Return);
            EXPECT_EQ(opened.walked(), 1) << "the result";
            EXPECT_TRUE(opened.fit());
            form->hide();
        }
    }
}

// The exam sheet of the newer layout, the one the program opens unless a school asks for the older
// windows: the question page, the summary and the result that ends it; every licence the newer
// sheet takes, read in Italian, French and German, and the A and B sheet in the fourth column too.
TEST_P(ExamWindowsTextFitTest, TheNewLayoutSheetItsSummaryAndItsResult) {
    std::vector<std::pair<TModalitaQuiz, int>> cases = {{mqAuto, liSloveno}};
    for (TModalitaQuiz mode : {mqAuto, mqSuperC, mqCqc1M, mqRevAb, mqAm})
        for (int language : {liItaliano, liFrancese, liTedesco})
            cases.emplace_back(mode, language);
    for (const auto& [mode, language] : cases) {
        SCOPED_TRACE(enumName(mode).toStdString() + " language " + std::to_string(language));
        openStudent(mode);
        studentSession().IdLingua = language;
        TFormSchedaEsame form;
        form.collega(servizi, THooksSchedaEsame{});
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.TimerSim->isActive(); }, 20000));
        EXPECT_TRUE(textFits(&form, "question page"));
        if (translated(language)) {
            EXPECT_TRUE(shownInLanguage(&form, language, "question page"));
        }
        clock.clock.advanceMs(250);
        form.Bt_FineSk->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(textFits(&form, "summary"));
        if (translated(language)) {
            EXPECT_TRUE(shownInLanguage(&form, language, "summary"));
        }
        OpenedBoxesTextFit opened;
        boxes->pushAnswer(QStringLiteral("Uscita"));
        clock.clock.advanceMs(250);
        form.BtConferma->click();
        EXPECT_EQ(opened.walked(), 1) << "the result";
        EXPECT_TRUE(opened.fit());
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenModes, ExamWindowsTextFitTest, testing::Values(smFilm, smNormal),
                         [](const testing::TestParamInfo<TvtScreenMode>& info) {
                             return info.param == smFilm ? std::string("Wide1366") : std::string("Normal1024");
                         });

} // namespace
