/*
 * Takes the demo data from files to results in one pass. The tree and its master come first
 * because the archive has to fit that master; then the work is written, QuizSession opens it and
 * RicalcolaRisultati fills the samples from the session's data sets. The last loop parses each
 * sheet's stored answers again and compares them with the stored error count, so the two cannot
 * drift apart unnoticed.
 */
#include "ResultsFixture.h"

#include "core/StudentSession.h"
#include "demo/DemoStudentWork.h"
#include "engine/QuizSession.h"
#include "results/model/ArchivedSheets.h"
#include "results/model/ResultSamples.h"
#include "results/model/ResultsRecount.h"
#include "support/DemoTreeFixture.h"

namespace {

// The demo student's work, written into a demo tree with an A/B master of 700 statements, reads
// back through the results as a student's own would.
TEST_F(ResultsTest, DemoStudentWorkReadsBackThroughTheResults) {
    DemoTreeFixture tree(folder);
    ASSERT_TRUE(tree.built()) << tree.error().toStdString();
    ASSERT_TRUE(tree.rewriteMaster(mqAuto, 700)) << tree.error().toStdString();
    QString error;
    const QDateTime now = time.clock.now();
    ASSERT_TRUE(demo::writeStudentWork(tree.root(), 1, demo::demoStudentWork(), now, &error)) << error.toStdString();

    QuizSession session;
    ASSERT_TRUE(session.ApriArchivioAllievo(1, false, mqAuto)) << "the archive fits the master it was built on";
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.value(0).lines.join('\n').toStdString();
    EXPECT_EQ(studentSession().InfoCustomAllievo.NumSchedeEsa, 40);

    TCampioniRisultati samples;
    const TEsitoRicalcolo r =
        RicalcolaRisultati(session.CdsAllievo(), session.CdsStoricoSchede(),
                           {rmStatistica, trAndamentoGenerale, now.addMonths(-6), mqAuto, 30}, samples);
    ASSERT_TRUE(r.contato);
    EXPECT_EQ(r.conteggi.c.SvolteNormali, 300);
    EXPECT_EQ(r.conteggi.c.SvolteDifficili, 120);
    EXPECT_GT(r.conteggi.c.SvolteDubbie, 0);
    EXPECT_GT(r.conteggi.c.ErrateDubbie, 0);
    EXPECT_GT(r.conteggi.c.SvolteErrori, 0);
    EXPECT_GT(r.conteggi.c.SvolteEsame, 0);
    EXPECT_EQ(r.conteggi.c.NumSchede, "40");
    EXPECT_EQ(r.conteggi.G, 40);
    // One sample stands for 30 questions: 300 normal ones give 10 and 120 difficult ones give 4.
    EXPECT_EQ(samples.ArrMedieNormali.inUso(), 10);
    EXPECT_EQ(samples.ArrMedieDifficili.inUso(), 4);

    // Index 1 is the oldest sheet and 40 the newest, dated at the moment of writing.
    EXPECT_LE(samples.ArrMedieEsame[1].Quando, now.addDays(-89));
    EXPECT_EQ(samples.ArrMedieEsame[40].Quando, now);
    int unanswered = 0;
    for (int k = 1; k <= 40; ++k) {
        const TStoricoEsame& sheet = samples.ArrStoricoEsame[k];
        EXPECT_GE(sheet.Errate, 0);
        EXPECT_LE(sheet.Errate, 6);
        const TDomandeScheda d = LeggiListaRisposte(sheet.List_IdMaster_Risp_Ok, sheet.TotDomande);
        int wrong = 0;
        for (int p = 1; p <= 30; ++p) {
            EXPECT_TRUE(d[p].letta) << k << "/" << p;
            // errata also counts unanswered questions, so both kinds must add up to the stored
            // Errate.
            wrong += d.errata(p);
            unanswered += d[p].Svolta.isEmpty();
        }
        EXPECT_EQ(wrong, sheet.Errate) << k;
    }
    EXPECT_GT(unanswered, 0);
}

} // namespace
