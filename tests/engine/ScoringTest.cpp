/*
 * These tests put a known sheet of exam answers into a session and check what the scoring makes of
 * it: the judgement text, the error list, the ok flags, the sound and the moves between questions.
 * Scoring looks up the right answer in the student's open archive through the record number kept
 * with each sheet position, so takeSheet opens an archive before it fills the sheet. The mode
 * chosen in studentSession() sets the sheet length and the errors allowed, and IdLingua sets the
 * language. The navigation and window tests need no archive.
 */
#include "SelectionFixture.h"

#include "core/StudentSession.h"
#include "support/FakeSoundCue.h"

namespace {

class ScoringTest : public SelectionTest {
protected:
    // The student's archive open in the session and a sheet of the mode's first N statements, all
    // answered right.
    void takeSheet(TModalitaQuiz mode) {
        // The mode has to be set before the sheet is scored, because scoring takes the number of
        // questions and the error limit from it. The statements come from mqAuto in every case,
        // since only their stored answers matter here.
        studentSession().ModoQuiz = mode;
        auto archive = archiveOf(statementsOf(mqAuto, 6));
        ASSERT_TRUE(openInSession(*archive));
        ClientDataSet& open = *session.CdsAllievo();
        open.First();
        for (int q = 1; q <= GetNumDomXScheda(mode); ++q, open.Next()) {
            const bool vera = open.FieldByName("Risposta").AsBoolean();
            // The last value starts the ok flag at false, so a flag that is true after scoring was
            // set by the scoring itself.
            sheet()[q] =
                TDomandaEsame{open.FieldByName("IdMaster").AsInteger(), vera ? "V" : "F",
                              open.FieldByName("Blocco").AsString(), open.FieldByName("nRec").AsInteger(), false};
        }
    }
    // Flips the answer, so a second call on the same position makes it right again; an empty
    // answer becomes "V".
    void answerWrong(int q) { sheet()[q].Svolta = sheet()[q].Svolta == "V" ? "F" : "V"; }
};

TEST_F(ScoringTest, JudgementInEveryLanguage) {
    struct Case {
        TModalitaQuiz mode;
        int errors;
        QString texts[4];
    };
    // The pairs of cases sit on both sides of the limit: mqAuto passes with 3 errors and fails
    // with 4, mqSuperC0 passes with 1 and fails with 2. An empty text means that language is not
    // checked for the case.
    const Case cases[] = {
        {mqAuto,
         0,
         {"Complimenti, non hai commesso errori!", "Félicitations, vous faites pas de fautes!",
          "Herzlichen Glückwunsch, Sie haben keine Fehler!", "Congratulations, you made no mistakes!"}},
        {mqAuto,
         1,
         {"IDONEO, ma hai commesso 1 errore!", "APTE, mais tu as commis 1 erreur!",
          "GEEIGNET, aber Sie haben einen Fehler gemacht!", "SUITABLE, but you made a mistake!"}},
        {mqAuto,
         3,
         {"IDONEO, ma hai commesso 3 errori!", "APTE, mais tu as commis 3 erreurs!",
          "GEEIGNET, aber Sie haben sich verpflichtet 3 Fehler!", "SUITABLE, but you have committed 3 errors!"}},
        {mqAuto,
         4,
         {"NON IDONEO, hai commesso 4 errori!", "PAS APTE, tu as commis 4 erreurs!",
          "NICHT GEEIGNET, haben Sie begangen 4 Fehler!", "NOT SUITABLE, you have committed 4 errors!"}},
        {mqSuperC0, 1, {"IDONEO, ma hai commesso 1 errore!", "", "", ""}},
        {mqSuperC0, 2, {"NON IDONEO, hai commesso 2 errori!", "", "", ""}},
    };
    for (const Case& c : cases) {
        for (int lingua = 0; lingua < 4; ++lingua) {
            if (c.texts[lingua].isEmpty())
                continue;
            // Each language needs a new sheet, or answerWrong would turn the previous round's
            // wrong answers back into right ones.
            takeSheet(c.mode);
            // Wrong answers go to positions 3, 6, 9 and 12, so position 2 stays right in each case
            // and position 3 is wrong as soon as there is one error.
            for (int e = 1; e <= c.errors; ++e)
                answerWrong(3 * e);
            studentSession().IdLingua = lingua;
            EXPECT_EQ(scoring.ErroriFattiInSkEsame(), c.texts[lingua]) << enumName(c.mode).toStdString();
            ASSERT_EQ(scoring.TotaleErroriSkeda, c.errors);
            for (int e = 1; e <= c.errors; ++e)
                EXPECT_EQ(scoring.ArrErroriEsame[e], 3 * e);
            EXPECT_EQ(sheet()[3].ok, c.errors == 0);
            EXPECT_TRUE(sheet()[2].ok);
        }
    }
}

TEST_F(ScoringTest, UnansweredIsWrongAndMissingQuestionIsLeftOut) {
    ModoBeep = 1;
    takeSheet(mqAuto);
    sheet()[4].Svolta.clear();
    // Question 7 is also answered wrongly, yet the total stays at 1: a question whose record
    // cannot be found is neither counted nor has its ok flag changed. The single error is the
    // blank question 4.
    sheet()[7].nRecAl = 9999; // no such record in the archive
    sheet()[7].ok = true;
    answerWrong(7);
    testSoundCue().played.clear();
    EXPECT_EQ(scoring.ErroriFattiInSkEsame(), "IDONEO, ma hai commesso 1 errore!");
    EXPECT_EQ(scoring.ArrErroriEsame[1], 4);
    EXPECT_FALSE(sheet()[4].ok);
    EXPECT_TRUE(sheet()[7].ok) << "left as it was";
    EXPECT_EQ(testSoundCue().played, QStringList{"tone 440 25"});
}

TEST_F(ScoringTest, NoArchiveIsNoJudgement) {
    studentSession().ModoQuiz = mqAuto;
    // The 5 is a marker: without an open archive the earlier total must survive, not be reset to
    // 0.
    scoring.TotaleErroriSkeda = 5;
    EXPECT_EQ(scoring.ErroriFattiInSkEsame(), QString());
    EXPECT_EQ(scoring.TotaleErroriSkeda, 5);
    EXPECT_EQ(boxes.shownTexts(), QStringList{"Problema durante la rilevazione degli errori nella scheda Esame."});
}

TEST_F(ScoringTest, SheetIsFinishedWhenEveryQuestionHasAnAnswer) {
    studentSession().ModoQuiz = mqSuperC0;
    for (int q = 1; q <= 70; ++q)
        sheet()[q].Svolta = q <= 10 ? "F" : "";
    EXPECT_TRUE(scoring.SchedaEsameFinita()) << "positions beyond the sheet do not count";
    // A blank counts as no answer. Together with the check above, this fixes the sheet of this
    // mode at exactly 10 questions.
    sheet()[10].Svolta = " ";
    EXPECT_FALSE(scoring.SchedaEsameFinita());
}

TEST_F(ScoringTest, NavigationSteps) {
    TArrDomandeEsame answers;
    for (int q = 1; q <= 30; ++q)
        answers[q].Svolta = q == 3 || q == 8 ? "" : "V";
    struct Case {
        int step, from, to;
    };
    // Small steps are relative and are held within 1 to 30. From 100 up, a step names a question,
    // so 105 goes to 5 and 150 stops at 30. 777 goes four back and 888 four ahead, while 999 looks
    // for an unanswered question, here 3 or 8.
    for (const Case& c : {Case{0, 12, 1}, Case{-1, 12, 11}, Case{-5, 1, 1}, Case{1, 12, 13}, Case{1, 30, 30},
                          Case{105, 12, 5}, Case{150, 12, 30}, Case{777, 12, 8}, Case{777, 2, 1}, Case{888, 28, 30},
                          Case{888, 12, 16}, Case{999, 5, 8}, Case{999, 8, 3}, Case{999, 3, 3}})
        EXPECT_EQ(DomandaDopoPasso(c.step, c.from, 30, answers), c.to) << c.step << " from " << c.from;
    for (int q = 1; q <= 30; ++q)
        answers[q].Svolta = "F";
    EXPECT_EQ(DomandaDopoPasso(999, 7, 30, answers), 7) << "nothing left unanswered";
}

TEST_F(ScoringTest, NavigationShowsTheQuestionAndTheReviewPosition) {
    studentSession().ModoQuiz = mqAuto;
    studentSession().IdLingua = 3;
    sheet()[8].Svolta = "F";
    scoring.TotaleErroriSkeda = 4;
    scoring.ProgressivoErrori = 2;
    QStringList shown;
    bool reviewing = true;
    TNavigaHooks hooks;
    hooks.fermaAudio = [&] { shown << "stop"; };
    hooks.impostaRisposta = [&](bool vero, bool falso) {
        shown << QStringLiteral("toggles %1 %2").arg(vero).arg(falso);
    };
    hooks.revisioneVisibile = [&] { return reviewing; };
    hooks.didascaliaRevisione = [&](const QString& caption) { shown << caption; };
    hooks.esercitazione = [&] { shown << QStringLiteral("question %1").arg(scoring.IdDomandaEsame); };

    // 108 jumps to question 8, whose "F" sets only the second toggle. The caption combines
    // ProgressivoErrori, TotaleErroriSkeda and the position as 2/4 (8). The hook order matters:
    // audio stops first, and the question is shown last, when IdDomandaEsame already holds the new
    // position.
    scoring.NavigaDomandaEsame(108, hooks);
    EXPECT_EQ(shown, QStringList({"stop", "toggles 0 1", "Review error of the question n. 2/4 (8)", "question 8"}));
    shown.clear();
    reviewing = false;
    scoring.NavigaDomandaEsame(1, hooks);
    EXPECT_EQ(shown, QStringList({"stop", "toggles 0 0", "question 9"}));
}

TEST_F(ScoringTest, ExamWindowPerMode) {
    using W = TFinestraEsame;
    struct Case {
        TModalitaQuiz mode;
        W newStyle, oldStyle;
    };
    // In the new style only mqCig and mqCapB keep a window of their own, the same one as in the
    // old style.
    for (const Case& c :
         {Case{mqAuto, W::FormSchedaEsame, W::FNewSim}, Case{mqCig, W::FormCigSim, W::FormCigSim},
          Case{mqCapB, W::FormSimCap, W::FormSimCap}, Case{mqAm, W::FormSchedaEsame, W::FormCigSim},
          Case{mqSuperC0, W::FormSchedaEsame, W::FSimCde}, Case{mqSuperDx, W::FormSchedaEsame, W::FSimCde},
          Case{mqOld2P, W::FormSchedaEsame, W::FSimCqc}, Case{mqCqc5B, W::FormSchedaEsame, W::FSimCqc},
          Case{mqRevAm, W::FormSchedaEsame, W::FSimRev}, Case{mqRevP, W::FormSchedaEsame, W::FSimRev},
          Case{mqCqcC, W::FormSchedaEsame, W::FNewSim}, Case{mqAdr, W::FormSchedaEsame, W::FNewSim},
          Case{mqNone, W::FormSchedaEsame, W::FNewSim}}) {
        EXPECT_EQ(FinestraEsamePerModo(c.mode, true), c.newStyle) << enumName(c.mode).toStdString();
        EXPECT_EQ(FinestraEsamePerModo(c.mode, false), c.oldStyle) << enumName(c.mode).toStdString();
    }
    // Only "Versione 2016" selects the old style; an unknown word falls back to the new one.
    for (const auto& [word, newStyle] : {std::pair{"Versione 2023", true}, {"Versione 2016", false}, {"altro", true}}) {
        ScopedOption style(Opzioni.Param_EBase, "PNewStyleVerSimEs", word);
        EXPECT_EQ(UsaSchedaNuovoStile(), newStyle) << word;
    }
}

} // namespace
