/*
 * Opens the real results window on a finished exam sheet and reads its labels while it is up.
 * SetUp builds the session data through the exam fixture: student, sheet, answers, end of sheet,
 * in that order. The test then hands the session's two data sets to MostraRisultati, and a queued
 * lambda inspects the form and closes it by its OK button. After the call no live form may remain.
 */
#include "engine/ExamSheetFixture.h"

#include "core/StudentSession.h"
#include "results/FormRisultati.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

class ResultsWindowTest : public ExamSheetTest {
protected:
    // One ended sheet with two errors, on a logged-in student.
    void SetUp() override {
        ExamSheetTest::SetUp();
        openStudent(mqAuto);
        studentSession().InfoCustomAllievo.Cogn_Allievo = QStringLiteral("Rossi");
        studentSession().InfoCustomAllievo.Nome_Allievo = QStringLiteral("Maria");
        model.AvviaSchedaEsame();
        for (int q = 1; q <= 30; ++q)
            answer(q, q != 7 && q != 12);
        ASSERT_EQ(model.TerminaSchedaEsame(false).numScheda, 1);
    }
};

TEST_F(ResultsWindowTest, WindowShowsTheStudentAndTheSheetsCountsThenFreesItself) {
    for (int context : {3, 1}) {
        bool shown = false;
        // Queued before MostraRisultati because that call returns only once the window has closed,
        // so the checks must run from its event loop.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(liveForm<TFormRisultati>() && liveForm<TFormRisultati>()->isVisible());
            TFormRisultati& form = *liveForm<TFormRisultati>();
            shown = true;
            EXPECT_EQ(form.SpStatistiche->text(), QString::fromUtf8("Risultati ottenuti dall'allievo: Rossi Maria"));
            // The default opening ("Esame", "Schede") shows the sheets one by one, whatever the context.
            EXPECT_EQ(form.GrResultMode, rmLegacy);
            const QString summary = form.LbSintesi->text();
            EXPECT_TRUE(summary.contains(QStringLiteral("Domande tipo esame svolte: <B>30</B>")))
                << summary.toStdString();
            EXPECT_TRUE(summary.contains(QStringLiteral("Errate: <B>2</B>"))) << summary.toStdString();
            form.BtResultOk->click();
        });
        MostraRisultati(session.CdsAllievo(), session.CdsStoricoSchede(), context);
        EXPECT_TRUE(shown);
        EXPECT_EQ(liveForm<TFormRisultati>(), nullptr);
    }
}

} // namespace
