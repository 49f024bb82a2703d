/*
 * Opens the results window on two sets of data, a demo student's archive read from disk and a
 * history filled in memory, and checks its texts for fit and language. Each test prepares the
 * session and its data sets, then for each of two result styles sets the option, lets open() build
 * a fresh window and has expectEveryViewWhole() click through it. The screen mode is set in SetUp,
 * before a window exists.
 */
#include "app/textfit/TextFit.h"
#include "results/model/ResultsFixture.h"

#include "core/DisplayState.h"
#include "core/StudentSession.h"
#include "demo/DemoStudentWork.h"
#include "engine/QuizSession.h"
#include "results/FormRisultati.h"
#include "results/PanelStorico.h"
#include "settings/Opzioni.h"
#include "support/DemoTreeFixture.h"
#include "support/ScopedOption.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The results window of the demo student (forty A/B sheets over ninety days) and of a CQC student
// (seventy questions a sheet), on both window widths: the sheets one by one, the statistics, the
// sheets over time and an archived sheet.
class ResultsTextFitTest : public ResultsTest, public testing::WithParamInterface<std::tuple<TvtScreenMode, int>> {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        displayState().vtScreenMode = std::get<0>(GetParam());
        studentSession().IdLingua = language();
    }
    static int language() { return std::get<1>(GetParam()); }
    void TearDown() override {
        form.reset();
        ResultsTest::TearDown();
    }

    TFormRisultati& open(ClientDataSet* archive, ClientDataSet* history) {
        // On the second style the new window is built before the assignment destroys the first, so
        // two exist for a moment. The data sets are set before show(), so they are in place when
        // the window first appears.
        form = std::make_unique<TFormRisultati>();
        form->DataSetRisultati = archive;
        form->StoricoRisultati = history;
        form->EntryContext = 3;
        form->show();
        // EXPECT, because ASSERT returns without a value and this function has to return a
        // reference.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return *form;
    }

    // Every view the window's buttons lead to, checked one after the other: whole, and in the
    // student's language.
    void expectEveryViewWhole(TFormRisultati& f) {
        expectReadable(f, "first view");
        f.btModoSt->click();
        QCoreApplication::processEvents();
        expectReadable(f, "the other mode");
        // Pressed again without a check of its own, so the archived sheets are not opened straight
        // from the mode just checked.
        f.btModoSt->click();
        f.BtStoricoEsame->click();
        QCoreApplication::processEvents();
        expectReadable(f, "archived sheets");
    }
    static void expectReadable(TFormRisultati& f, const char* showing) {
        EXPECT_TRUE(textFits(&f, showing));
        if (language() != liItaliano) {
            EXPECT_TRUE(shownInLanguage(&f, language(), showing));
        }
    }

    ScopedOption fade{Opzioni.Param_EDisplay, QStringLiteral("PImgsFormsFade"), QStringLiteral("Disabilitata")};
    std::unique_ptr<TFormRisultati> form;
};

TEST_P(ResultsTextFitTest, TheDemoStudentsSheetsInEveryStyle) {
    DemoTreeFixture tree(folder);
    ASSERT_TRUE(tree.built()) << tree.error().toStdString();
    ASSERT_TRUE(tree.rewriteMaster(mqAuto, 700)) << tree.error().toStdString();
    QString error;
    ASSERT_TRUE(demo::writeStudentWork(tree.root(), 1, demo::demoStudentWork(), time.clock.now(), &error))
        << error.toStdString();
    studentSession().ModoQuiz = mqAuto;
    QuizSession session;
    ASSERT_TRUE(session.ApriArchivioAllievo(1, false, mqAuto));
    studentSession().IdLingua = language(); // the archive's own record spoke first
    for (const char* style : {"Schede", "Tempo"}) {
        // The view names are the same for both styles; the trace adds the style to a failure
        // message. The option below lasts for one turn of the loop and is set before open() builds
        // the window.
        SCOPED_TRACE(style);
        ScopedOption option(Opzioni.Param_EBase, QStringLiteral("PResultEsameStyle"), QLatin1String(style));
        expectEveryViewWhole(open(session.CdsAllievo(), session.CdsStoricoSchede()));
    }
}

TEST_P(ResultsTextFitTest, SeventyQuestionSheets) {
    studentSession().ModoQuiz = mqCqc1M;
    ClientDataSet archive, history;
    newArchive(archive);
    newHistory(history);
    // Forty sheets two days apart, oldest first: k = 39 is dated 78 days before the fixture's
    // clock and k = 0 at the clock itself. The third argument runs through 0 to 8, starting at 39
    // % 9 = 3.
    for (int k = 39; k >= 0; --k)
        addSheet(history, time.clock.now().addDays(-2 * k), k % 9, 70);
    for (const char* style : {"Schede", "Tempo"}) {
        SCOPED_TRACE(style);
        ScopedOption option(Opzioni.Param_EBase, QStringLiteral("PResultEsameStyle"), QLatin1String(style));
        expectEveryViewWhole(open(&archive, &history));
    }
}

// Two screen modes by three languages give six combinations, so the two tests make twelve cases,
// each checking three views in two styles.
INSTANTIATE_TEST_SUITE_P(ScreenModesAndLanguages, ResultsTextFitTest,
                         testing::Combine(testing::Values(smFilm, smNormal),
                                          testing::Values(liItaliano, liFrancese, liTedesco)),
                         screenModeAndLanguageName);

} // namespace
