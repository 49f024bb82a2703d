#include "engine/ExamDispatcher.h"
#include "core/Globals.h"
#include "core/StudentSession.h"
#include "engine/QuizSession.h"
#include "engine/RandomSource.h"
#include "quiz/EngineForms.h"
#include "settings/Opzioni.h"
#include "widgets/DialogScript.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Every exam window as a plain stand-in named as the real one; the dispatcher records which one it
// shows instead of showing it.
class ExamDispatcherTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGlobalsForTesting();
        // With the internal menu off and `review` false, a run ends in the general menu; the tests
        // that want another ending change one of the two afterwards.
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PEnableMenuInterno"), QStringLiteral("Disabilitata"));
        // The exam sheet's window has to stay first: the missing window test removes it through
        // `windows.front()`.
        for (TFinestraEsame f :
             {TFinestraEsame::FormSchedaEsame, TFinestraEsame::FNewSim, TFinestraEsame::FormCigSim,
              TFinestraEsame::FSimCde, TFinestraEsame::FSimCqc, TFinestraEsame::FormSimCap, TFinestraEsame::FSimRev}) {
            windows.push_back(std::make_unique<QWidget>());
            windows.back()->setObjectName(NomeFinestraEsame(f));
        }
        hooks.finestra = finestraEsameDiProgramma;
        hooks.pulisciInterfaccia = [this] { calls << QStringLiteral("pulisci"); };
        hooks.mostraModale = [this](QWidget* w) { calls << w->objectName(); };
        hooks.gotoMenuGenerale = [this] { calls << QStringLiteral("menu"); };
        // Reads `review` at the moment of the call, so a test can change it after the hooks are
        // set.
        hooks.correzioneVisibile = [this] { return review; };
    }
    void TearDown() override { ResetGlobalsForTesting(); }

    QStringList run(TModalitaQuiz mode, const QString& layout) {
        studentSession().ModoQuiz = mode;
        Opzioni.Param_EBase.SetParameter(QStringLiteral("PNewStyleVerSimEs"), layout);
        calls.clear();
        // A value other than 1, so that the check after the run proves the dispatcher itself went
        // back to the first question.
        scoring.IdDomandaEsame = 9;
        for (int s = 0; s < kNumChapterSchemes; ++s)
            chapterArray(ChapterScheme(s)).clear();
        // True is expected even when the mode's window does not exist, since the missing window
        // test comes through here too.
        EXPECT_TRUE(AvviaSimulazioneEsame(scoring, random, hooks));
        EXPECT_EQ(scoring.IdDomandaEsame, 1);
        // Only the mode's own chapter array was shuffled into place.
        for (int s = 0; s < kNumChapterSchemes; ++s)
            EXPECT_EQ(chapterArray(ChapterScheme(s)).isEmpty(), ChapterScheme(s) != chapterSchemeFor(mode))
                << enumName(ChapterScheme(s)).toStdString();
        return calls;
    }

    DialogScript boxes;
    std::vector<std::unique_ptr<QWidget>> windows;
    QuizSession session;
    // Built on `session`, which must stay declared above it: members are constructed in the order
    // of declaration.
    ExamScoring scoring{session};
    SeededRandomSource random{7};
    TDispatcherHooks hooks;
    QStringList calls;
    bool review = false;
};

TEST_F(ExamDispatcherTest, EachModeOpensItsWindowInBothLayouts) {
    struct Case {
        TModalitaQuiz mode;
        const char* nuovo;
        const char* vecchio;
    };
    const Case cases[] = {
        {mqAuto, "FormSchedaEsame", "FNewSim"},    {mqAdr, "FormSchedaEsame", "FNewSim"},
        {mqCqcC, "FormSchedaEsame", "FNewSim"},    {mqCig, "FormCigSim", "FormCigSim"},
        {mqCapB, "FormSimCap", "FormSimCap"},      {mqAm, "FormSchedaEsame", "FormCigSim"},
        {mqSuperC1, "FormSchedaEsame", "FSimCde"}, {mqSuperDx, "FormSchedaEsame", "FSimCde"},
        {mqOld1M, "FormSchedaEsame", "FSimCqc"},   {mqOld4P, "FormSchedaEsame", "FSimCqc"},
        {mqCqc1M, "FormSchedaEsame", "FSimCqc"},   {mqCqc5B, "FormSchedaEsame", "FSimCqc"},
        {mqRevAm, "FormSchedaEsame", "FSimRev"},   {mqRevP, "FormSchedaEsame", "FSimRev"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(enumName(c.mode).toStdString());
        EXPECT_EQ(run(c.mode, QStringLiteral("Versione 2023")), QStringList({"pulisci", c.nuovo, "menu"}));
        EXPECT_EQ(run(c.mode, QStringLiteral("Versione 2016")), QStringList({"pulisci", c.vecchio, "menu"}));
        // A layout text that is neither of the two versions opens the same window as the 2023 one.
        // For mqAm that is FormSchedaEsame, while only "Versione 2016" gives FormCigSim.
        EXPECT_EQ(run(c.mode, QStringLiteral("qualsiasi")), QStringList({"pulisci", c.nuovo, "menu"}));
    }
}

TEST_F(ExamDispatcherTest, MenuFollowsUnlessReviewOrInternalMenu) {
    review = true;
    EXPECT_EQ(run(mqAuto, QStringLiteral("Versione 2023")), QStringList({"pulisci", "FormSchedaEsame"}));
    review = false;
    // The review flag is off again here, so the internal menu alone is what keeps the general menu
    // away.
    Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PEnableMenuInterno"), QStringLiteral("Abilitata"));
    EXPECT_EQ(run(mqAuto, QStringLiteral("Versione 2023")), QStringList({"pulisci", "FormSchedaEsame"}));
}

TEST_F(ExamDispatcherTest, MissingWindowIsSkipped) {
    // Destroys the widget and leaves a null entry in the vector, so the lookup by name finds
    // nothing; the clearing and the menu must still come.
    windows.front().reset(); // no FormSchedaEsame
    EXPECT_EQ(run(mqAuto, QStringLiteral("Versione 2023")), QStringList({"pulisci", "menu"}));
}

} // namespace
