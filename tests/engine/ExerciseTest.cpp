/*
 * Drives the practice engine through whole sequences and checks its three outputs: the archive
 * fields, the running counters and the calls recorded by the view. A sequence begins with start(),
 * and an answer is written as a date and a result for each list it concerns, which also decides
 * whether the question stays in the filtered view. A plain right answer moves on by itself,
 * whereas a correction blocks answers until ProssimaDomanda. The clock is a fake one, so times can
 * be compared exactly.
 */
#include "PracticeFixture.h"

#include "core/StudentSession.h"
#include "toolbox/TrkTools.h"

namespace {

QString answerWord(bool value) {
    return TrkToolsText::BoolToVF(value);
}

TEST_F(PracticeTest, WrongNormalAnswerWritesBothPairsAtOneTimeAndWaitsOnTheCorrection) {
    ScopedOption autoAudio(Opzioni.Param_EBase, "PAutoAudioPlayBase", "Abilitata");
    ASSERT_TRUE(start(tsNormale, toMista));
    const int total = masterCount();
    ASSERT_EQ(view.questions.size(), 1);
    EXPECT_EQ(view.strips.last(), QString("Domanda|Allievo:  |1 / %1").arg(total));
    EXPECT_EQ(view.audio, QStringList({"domanda"}));
    EXPECT_TRUE(exercise.PermessoDiRispondere);

    // Moves the time away from the start of the sequence, so a stored start time could not pass
    // for the time of the answer.
    clock.clock.advanceMs(61234);
    // Kept before answering, because IdDomandaAllievo changes once the exercise moves on and the
    // stored fields are looked up by this id.
    const int id = exercise.IdDomandaAllievo;
    ASSERT_EQ(answer(false), TAnswerOutcome::Correction);
    // The fake clock stands still between calls, so both pairs must carry exactly this time.
    const QDateTime when = clock.clock.now();
    EXPECT_EQ(stored(id, "dtNormali").toDateTime(), when);
    EXPECT_EQ(stored(id, "dtErrori").toDateTime(), when);
    EXPECT_EQ(stored(id, "rsNormali"), QVariant(false));
    EXPECT_EQ(stored(id, "rsErrori"), QVariant(false));
    // A wrong answer without a doubt mark leaves the doubtful pair untouched, so its date stays
    // null.
    EXPECT_TRUE(stored(id, "dtDubbie").isNull());
    EXPECT_EQ(exercise.ErroriPerScheda, 1);
    EXPECT_EQ(exercise.ErroriInTotale, 1);

    const bool giusta = rightAnswerOf(id);
    EXPECT_EQ(view.strips.last(), "Risposta|Risposta|ERRORE, INVECE LA RISPOSTA È " + answerWord(giusta) + "!");
    ASSERT_EQ(view.corrections.size(), 1);
    EXPECT_FALSE(view.corrections[0].right);
    EXPECT_EQ(view.corrections[0].rispostaGiusta, giusta);
    // The question's audio is stopped before the comment starts, so the two do not overlap.
    EXPECT_EQ(view.audio, QStringList({"domanda", "stop", "commento"}));

    EXPECT_TRUE(exercise.BloccoCommento);
    EXPECT_EQ(answer(true), TAnswerOutcome::Ignored) << "no answer while the correction is shown";
    exercise.ProssimaDomanda();
    EXPECT_FALSE(exercise.BloccoCommento);
    EXPECT_NE(exercise.IdDomandaAllievo, id) << "the answered question left the view";
    // The record count falls by one because the answered question no longer passes the filter, yet
    // the strip still shows the original total: progress is measured against the start of the
    // sequence.
    EXPECT_EQ(archive().RecordCount(), total - 1);
    EXPECT_EQ(view.strips.last(), QString("Domanda|Allievo:  |2 / %1").arg(total));
    EXPECT_TRUE(boxes.shownTexts().isEmpty());
}

TEST_F(PracticeTest, RightAnswersGoOnAndDoubtMarksFillTheDoubtfulList) {
    ASSERT_TRUE(start(tsNormale, toArgSequenziale));
    struct Case {
        bool dubbia;
        const char* commentOption;
        TAnswerOutcome outcome;
    };
    // All three answers are right. Only a doubt mark together with the enabled comment option
    // stops on the correction; either one alone goes straight to the next question.
    const Case cases[] = {
        {false, "Abilitata", TAnswerOutcome::NextQuestion},
        {true, "Disabilitata", TAnswerOutcome::NextQuestion},
        {true, "Abilitata", TAnswerOutcome::Correction},
    };
    QList<int> doubtful;
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so each case starts from the base option again.
        ScopedOption comment(Opzioni.Param_EBase, "PCommentoSuDubbie", c.commentOption);
        const int id = exercise.IdDomandaAllievo;
        EXPECT_EQ(answer(true, c.dubbia), c.outcome) << c.commentOption;
        EXPECT_EQ(stored(id, "rsNormali"), QVariant(true));
        EXPECT_TRUE(stored(id, "dtErrori").isNull());
        EXPECT_EQ(stored(id, "dtDubbie").isNull(), !c.dubbia);
        if (c.dubbia) {
            // For the doubtful list, false means still open: the answer was right, but the mark
            // alone keeps the question in the list. An unmarked question has no date at all.
            EXPECT_EQ(stored(id, "rsDubbie"), QVariant(false));
            doubtful << id;
        }
    }
    EXPECT_TRUE(view.strips.contains("|Risposta|Hai risposto correttamente, proseguiamo..."));
    ASSERT_EQ(view.corrections.size(), 1);
    EXPECT_TRUE(view.corrections[0].right);
    EXPECT_FALSE(view.corrections[0].fillCommentPanel);
    EXPECT_TRUE(view.strips.last().startsWith("Ok|Risposta|SI, LA RISPOSTA È "));
    EXPECT_EQ(exercise.ErroriInTotale, 0);

    // The doubtful sequence keeps a question marked doubtful again and lets a plain right one go.
    ASSERT_TRUE(start(tsDubbia, toArgSequenziale));
    // Two of the three questions above were marked, so exactly those make up the sequence.
    ASSERT_EQ(archive().RecordCount(), 2);
    const int first = exercise.IdDomandaAllievo;
    EXPECT_TRUE(doubtful.contains(first));
    ScopedOption comment(Opzioni.Param_EBase, "PCommentoSuDubbie", "Disabilitata");
    EXPECT_EQ(answer(true, true), TAnswerOutcome::NextQuestion);
    EXPECT_EQ(archive().RecordCount(), 2);
    EXPECT_EQ(stored(first, "rsDubbie"), QVariant(false));
    // The previous answer already moved on, so the question is called back by its id to be
    // answered again, this time without the mark. That sets rsDubbie to true and takes it out of
    // the view, from 2 records to 1.
    exercise.Esercitazione(first);
    EXPECT_EQ(answer(true), TAnswerOutcome::NextQuestion);
    EXPECT_EQ(archive().RecordCount(), 1);
    EXPECT_EQ(stored(first, "rsDubbie"), QVariant(true));
}

TEST_F(PracticeTest, BlockCheckComesWithThe31stRequestAndBlockTwoStartsClean) {
    ScopedOption check(Opzioni.Param_EBase, "PStopVerificaSk", "Temporizzata");
    ASSERT_TRUE(start(tsNormale, toArgSequenziale));
    // The block check reports the time its block began, not the time spent, so the start is noted
    // before the clock moves.
    const QDateTime blockStart = clock.clock.now();
    EXPECT_EQ(exercise.ProgressivoScheda, 1);
    for (int n = 1; n <= 30; ++n) {
        clock.clock.advanceMs(5000);
        const bool wrong = n % 10 == 0; // the 10th, 20th and 30th
        ASSERT_EQ(answer(!wrong), wrong ? TAnswerOutcome::Correction : TAnswerOutcome::NextQuestion) << n;
        // The 30th answer is wrong and is left on its correction, so the checks below can see the
        // state between the end of the block and the next request.
        if (wrong && n < 30)
            exercise.ProssimaDomanda();
    }
    EXPECT_TRUE(view.blockChecks.isEmpty()) << "shown when the student moves on, not before";
    EXPECT_EQ(exercise.ErroriPerScheda, 3);

    exercise.ProssimaDomanda();
    ASSERT_EQ(view.blockChecks.size(), 1);
    // The check carries the figures of the finished block, while the exercise itself has already
    // moved to block 2: errors per block are back at 0, the overall count stays at 3 and the block
    // time starts anew.
    const TBlockCheck& shown = view.blockChecks[0];
    EXPECT_EQ(shown.type, mesTimePopup);
    EXPECT_EQ(shown.erroriPerScheda, 3);
    EXPECT_EQ(shown.erroriInTotale, 3);
    EXPECT_EQ(shown.progressivoScheda, 1);
    EXPECT_EQ(shown.tempoPerScheda, blockStart);
    EXPECT_EQ(exercise.ProgressivoDomanda, 31);
    EXPECT_EQ(exercise.ProgressivoScheda, 2);
    EXPECT_EQ(exercise.ErroriPerScheda, 0);
    EXPECT_EQ(exercise.ErroriInTotale, 3);
    EXPECT_EQ(exercise.TempoPerScheda, clock.clock.now());
}

TEST_F(PracticeTest, SequentialErrorSequenceRepeatsAWrongAnswer) {
    ASSERT_TRUE(start(tsNormale, toArgSequenziale));
    // Three wrong answers in the normal sequence supply the error list that the next sequence
    // works through.
    for (int n = 0; n < 3; ++n) {
        ASSERT_EQ(answer(false), TAnswerOutcome::Correction);
        exercise.ProssimaDomanda();
    }

    ASSERT_TRUE(start(tsErrore, toArgSequenziale));
    const int first = exercise.IdDomandaAllievo;
    EXPECT_TRUE(view.strips.last().endsWith("|1 / 3"));
    ASSERT_EQ(answer(false), TAnswerOutcome::Correction);
    EXPECT_EQ(stored(first, "rsErrori"), QVariant(false));
    // A question answered wrong again stays in the error view, so sequential order returns to it
    // at once. The repeat counts as a further question, which turns "1 / 3" into "2 / 4".
    exercise.ProssimaDomanda();
    EXPECT_EQ(exercise.IdDomandaAllievo, first);
    EXPECT_TRUE(view.strips.last().endsWith("|2 / 4")) << "the total grows by the repeat";

    ASSERT_EQ(answer(true), TAnswerOutcome::NextQuestion);
    EXPECT_EQ(stored(first, "rsErrori"), QVariant(true));
    EXPECT_NE(exercise.IdDomandaAllievo, first);
    // The right answer sets rsErrori to true and drops the question from the view, leaving 2 of
    // the 3 errors.
    EXPECT_EQ(archive().RecordCount(), 2);
}

TEST_F(PracticeTest, EmptyViewShowsQuestionsExhausted) {
    // Nothing has been answered yet, so the error list is empty. That is no failure: the start
    // succeeds, the view shows the closing strip, and answers are refused.
    ASSERT_TRUE(start(tsErrore, toMista));
    EXPECT_EQ(view.strips, QStringList({"|Esercitazione|Domande ESAURITE, scegli un'altro tipo"}));
    EXPECT_EQ(view.panel, std::make_pair(false, false));
    EXPECT_TRUE(view.questions.isEmpty());
    EXPECT_TRUE(view.blockChecks.isEmpty());
    EXPECT_FALSE(exercise.PermessoDiRispondere);
    EXPECT_EQ(exercise.RispostaAllaDomandaCorrente(true, false), TAnswerOutcome::Ignored);
}

TEST_F(PracticeTest, FaultyQuestionsTakeNoAnswer) {
    ASSERT_TRUE(start(tsNormale, toMista));
    // An id that the archive does not hold gives a message and withdraws the permission to answer,
    // so a late answer cannot be booked on the question shown before.
    EXPECT_FALSE(exercise.Esercitazione(99999));
    EXPECT_EQ(boxes.shownTexts().value(0), "È avvenuto un errore durante l'esercitazione.");
    EXPECT_FALSE(exercise.PermessoDiRispondere);
    EXPECT_EQ(answer(true), TAnswerOutcome::Ignored);

    // An archive record that no longer matches its master statement is never written.
    ASSERT_TRUE(exercise.Esercitazione(0));
    const int id = exercise.IdDomandaAllievo;
    ASSERT_TRUE(archive().Edit());
    // Turns the archive's copy of the answer against the master's. The answer given next is
    // refused as inconsistent before any date or counter changes, and no further one is accepted.
    archive().FieldByName("Risposta").SetAsBoolean(!rightAnswerOf(id));
    ASSERT_TRUE(archive().Post());
    EXPECT_EQ(answer(false), TAnswerOutcome::Inconsistent);
    EXPECT_TRUE(stored(id, "dtNormali").isNull());
    EXPECT_TRUE(stored(id, "dtErrori").isNull());
    EXPECT_EQ(exercise.ErroriInTotale, 0);
    EXPECT_FALSE(exercise.PermessoDiRispondere);
}

TEST_F(PracticeTest, ReviewedExamSheetRecordsNothing) {
    archive().First();
    const int id = archive().FieldByName("IdMaster").AsInteger();
    // While an exam is reviewed, the question comes from the sheet and not from the filtered view:
    // IdDomandaEsame selects the slot and its IdMaster the record. Both must be set before the
    // sequence starts.
    session.ArrDomandeEsame()[1].IdMaster = id;
    exercise.IdDomandaEsame = 1;
    view.reviewing = true;
    ASSERT_TRUE(start(tsEsame, toMista));
    EXPECT_EQ(exercise.IdDomandaAllievo, id);
    ASSERT_EQ(view.questions.size(), 1);
    EXPECT_EQ(view.questions[0].material, TQuestionMaterial::ExamReview);
    // A wrong answer is used on purpose, as it would otherwise write the error pair and raise the
    // error count.
    EXPECT_EQ(answer(false), TAnswerOutcome::NotRecorded);
    EXPECT_TRUE(stored(id, "dtEsame").isNull());
    EXPECT_TRUE(stored(id, "dtErrori").isNull());
    EXPECT_EQ(exercise.ErroriInTotale, 0);

    exercise.IdDomandaEsame = 0; // a position outside the sheet
    EXPECT_FALSE(exercise.Esercitazione(0));
}

// "Salta domanda" passes over a question waiting for its answer, outside the debug state too,
// and does nothing while a correction is on screen.
TEST_F(PracticeTest, SkippingPassesOverTheWaitingQuestionOnly) {
    // Fixes the order of the questions, so that the step to another one does not depend on a
    // random draw.
    ScopedOption order(Opzioni.Param_EBase, "POrdineArgomento", "Sequenziale");
    ASSERT_EQ(StatoDebug, 0);
    ASSERT_TRUE(start(tsNormale, toArgSequenziale));
    const int first = exercise.IdDomandaAllievo;
    exercise.SaltaDomanda();
    const int second = exercise.IdDomandaAllievo;
    EXPECT_NE(second, first);
    EXPECT_TRUE(stored(first, "dtNormali").isNull()) << "a skipped question is not answered";
    EXPECT_EQ(exercise.ProgressivoDomanda, 1) << "the skipped question is not counted";

    ASSERT_EQ(answer(false), TAnswerOutcome::Correction);
    // The correction must be left through ProssimaDomanda; skipping here keeps both the block and
    // the current question.
    exercise.SaltaDomanda();
    EXPECT_TRUE(exercise.BloccoCommento);
    EXPECT_EQ(exercise.IdDomandaAllievo, second);
}

// Each answer is on disk once it is given: a program that dies later loses none of them.
TEST_F(PracticeTest, EveryAnswerReachesTheArchiveFileAtOnce) {
    ASSERT_TRUE(start(tsNormale, toArgSequenziale));
    for (int i = 0; i < 3; ++i) {
        const int id = exercise.IdDomandaAllievo;
        ASSERT_EQ(answer(true), TAnswerOutcome::NextQuestion);
        // A separate data set loaded from the file sees only what was saved, whereas the open
        // archive would show the answer even if it were still in memory alone.
        ClientDataSet onDisk;
        ASSERT_TRUE(onDisk.LoadFromFile(archive().FileName()));
        ASSERT_TRUE(onDisk.Locate("IdMaster", id));
        EXPECT_FALSE(onDisk.FieldByName("dtNormali").IsNull()) << "answer " << i + 1;
    }
}

// Uses no fixture, since the fixture would open an archive. The globals are therefore reset by
// hand at both ends, and the session is left without any data set.
TEST(ExerciseWithoutArchive, ReportsClosedDataSets) {
    ResetGlobalsForTesting();
    DialogScript boxes;
    QuizSession session;
    SeededRandomSource random{1};
    RandomDraw draw{random};
    RecordingListener view;
    TExercise exercise{session, draw, view};
    studentSession().TipoSequenza = tsNormale;
    EXPECT_FALSE(exercise.startSequence());
    EXPECT_EQ(boxes.shownTexts().value(0), "È avvenuto un errore durante l'esercitazione.");
    EXPECT_FALSE(exercise.PermessoDiRispondere);

    // With no sequence chosen, the closed archive is not an error, so the same session that has
    // just failed now reports success.
    studentSession().TipoSequenza = tsNulla;
    EXPECT_TRUE(exercise.Esercitazione(0)) << "nothing to do is no failure";
    ResetGlobalsForTesting();
}

} // namespace
