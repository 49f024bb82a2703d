/*
 * Opens the results window over one finished exam sheet and reads back its labels and counts grid.
 * The fixture opens a student and ends a sheet of 30 answers; the test then calls MostraRisultati
 * once per context. That call returns only after the window has gone, so the checks run from a
 * timer queued beforehand, which also clicks the close button.
 */
#include "ExamSheetFixture.h"

#include "results/FormRisultati.h"

#include <QGridLayout>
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
        InfoCustomAllievo.Cogn_Allievo = QStringLiteral("Rossi");
        InfoCustomAllievo.Nome_Allievo = QStringLiteral("Maria");
        model.AvviaSchedaEsame();
        // Questions 7 and 12 are answered wrong, so the grid must later read 30 done and 2 errors.
        for (int q = 1; q <= 30; ++q)
            answer(q, q != 7 && q != 12);
        ASSERT_EQ(model.TerminaSchedaEsame(false).numScheda, 1);
    }

    // The text of the counts grid at (row, column).
    static QString cell(TFormRisultati& form, int row, int column) {
        // An empty position or a widget that is no label ends as an empty string, so a misplaced
        // count fails its comparison instead of crashing.
        QLayoutItem* item = form.GrConteggi->itemAtPosition(row, column);
        auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        return label ? label->text() : QString();
    }
};

TEST_F(ResultsWindowTest, WindowShowsStudentContextAndCountsThenFreesItself) {
    struct Case {
        int context;
        const char* words;
    };
    for (const Case& c : {Case{3, "menu generale o scheda d'esame (contesto 3)"},
                          Case{1, "esercitazione su domande normali (contesto 1)"}}) {
        bool shown = false;
        // Must be queued before MostraRisultati: it fires once events are processed inside that
        // call, and shown proves that it did.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(FormRisultati && FormRisultati->isVisible());
            TFormRisultati& form = *FormRisultati;
            shown = true;
            EXPECT_EQ(form.LbAllievo->text(), "Allievo: Rossi Maria");
            EXPECT_EQ(form.LbListato->text(), QStringLiteral("Listato: ") + DescrizioneModalita(mqAuto));
            EXPECT_EQ(form.LbContesto->text(), QStringLiteral("Aperta da: ") + c.words);
            EXPECT_EQ(cell(form, 0, 2), "Svolte");
            EXPECT_EQ(cell(form, 2, 0), "Domande d'esame");
            EXPECT_EQ(cell(form, 2, 2), "30");
            EXPECT_EQ(cell(form, 2, 3), "2");
            EXPECT_EQ(form.LbSchede->text(), "Schede d'esame svolte: 1 (nello storico: 1)");
            form.BtChiudi->click();
        });
        MostraRisultati(session.CdsAllievo(), session.CdsStoricoSchede(), c.context);
        EXPECT_TRUE(shown);
        EXPECT_EQ(FormRisultati, nullptr);
    }
}

} // namespace
