/*
 * Follows an exam sheet through its life: starting it composes the questions and sets the
 * countdown, answers go into both the session's sheet and the student's archive, and ending it
 * counts the errors and adds a record to the history. A student must be opened in a mode before
 * the sheet starts. Time comes from the fake clock, and advancing it shows in the countdown only
 * after a call to tick(). Several tests load the files again from disk to compare them with the
 * sheet in memory.
 */
#include "ExamSheetFixture.h"

#include "core/StudentSession.h"
#include "engine/DomandeEsame.h"
#include "results/model/ArchivedSheets.h"
#include "students/QuizFiles.h"

#include <QRegularExpression>

namespace {

const QString CountdownCue = QStringLiteral("tone 5000 3");

qsizetype cues() {
    // Counts the countdown tone alone, so that other sounds, such as the one for a completed
    // sheet, do not disturb the totals.
    return testSoundCue().played.count(CountdownCue);
}

TEST_F(ExamSheetTest, CountdownStartsAtTheModeTimeAndCuesTheLastTenSeconds) {
    struct Case {
        TModalitaQuiz mode;
        quint8 debug;
        QString start;
    };
    // Debug state 1 ("Modalità debug" "Abilitata") keeps the mode's time; only 2 shortens it.
    for (const Case& c :
         {Case{mqAuto, 0, "20:00"}, Case{mqOld1M, 0, "90:00"}, Case{mqAuto, 1, "20:00"}, Case{mqAuto, 2, "02:00"}}) {
        SCOPED_TRACE(c.start.toStdString());
        StatoDebug = c.debug;
        openStudent(c.mode);
        model.AvviaSchedaEsame();
        EXPECT_EQ(model.testoCountdown(), c.start);
        // All four cases run in one test body, so the cues of the previous case have to be dropped
        // first.
        testSoundCue().played.clear();

        const qint64 total = qint64(model.minutiScheda()) * 60;
        // Stopping 11 seconds before the end shows that no cue comes early. The seconds from 10 to
        // 1 then bring ten cues and 00:00 one more, which makes the 11 expected below.
        clock.clock.advanceMs((total - 11) * 1000);
        EXPECT_EQ(model.tick(), "00:11");
        EXPECT_EQ(cues(), 0);
        for (int left = 10; left >= 1; --left) {
            clock.clock.advanceMs(1000);
            EXPECT_EQ(model.tick(), QStringLiteral("00:%1").arg(left, 2, 10, QLatin1Char('0')));
            EXPECT_FALSE(model.TempoScaduto);
        }
        clock.clock.advanceMs(1000);
        EXPECT_EQ(model.tick(), "00:00");
        EXPECT_TRUE(model.TempoScaduto);
        EXPECT_FALSE(model.countdownAttivo());
        EXPECT_EQ(cues(), 11);
    }
}

TEST_F(ExamSheetTest, NinetyMinuteSheetPassesTheHourAsMinutes) {
    openStudent(mqOld1M);
    model.AvviaSchedaEsame();
    // 90:00 less 29:01 leaves 60:59. The minutes simply run above 59, with no hour part, and one
    // minute later the display reads 59:59.
    clock.clock.advanceMs(29 * 60 * 1000 + 1000);
    EXPECT_EQ(model.tick(), "60:59");
    clock.clock.advanceMs(60 * 1000);
    EXPECT_EQ(model.tick(), "59:59");
    EXPECT_EQ(cues(), 0);
}

TEST_F(ExamSheetTest, ClickingThePressedAnswerTakesItBackInSheetAndArchive) {
    openStudent(mqAuto);
    // With automatic advance on, the answer would move the sheet to another question and the
    // clicks below would no longer apply to question 4. The override lasts until the end of the
    // test.
    ScopedBaseOption advance(QStringLiteral("PAutoAvanzaAllaRisposta"), QStringLiteral("Disabilitato"));
    model.AvviaSchedaEsame();
    answer(4, true);
    EXPECT_EQ(model.IndiceDomSim, 4);
    EXPECT_EQ(model.TotaleSimSvolte, 1);
    ClientDataSet& archive = *session.CdsAllievo();
    ASSERT_TRUE(archive.Locate(QStringLiteral("IdMaster"), session.ArrDomandeEsame()[4].IdMaster));
    EXPECT_TRUE(archive.FieldByName(QStringLiteral("rsEsame")).AsBoolean());

    const QString pressed = model.svolta(4);
    // svoltaDopoClick works out the mark a click would lead to: pressing the current one gives an
    // empty mark, pressing the other one switches. The result is what BtVeroFalsoClick expects as
    // its argument.
    EXPECT_EQ(model.svoltaDopoClick(pressed == "V"), QString());
    EXPECT_EQ(model.svoltaDopoClick(pressed != "V"), pressed == "V" ? "F" : "V");
    // The clock has not moved since the answer, so this click falls within the guard.
    EXPECT_EQ(model.BtVeroFalsoClick(QString()), TEsitoRisposta::Scartata)
        << "a click inside the guard time is dropped";
    clock.clock.advanceMs(250);
    ASSERT_EQ(model.BtVeroFalsoClick(model.svoltaDopoClick(pressed == "V")), TEsitoRisposta::Registrata);
    EXPECT_FALSE(model.risposta(4));
    EXPECT_EQ(model.TotaleSimSvolte, 0);
    ASSERT_TRUE(archive.Locate(QStringLiteral("IdMaster"), session.ArrDomandeEsame()[4].IdMaster));
    // Taking an answer back does not restore the archive record: a right answer turns to False in
    // both result fields and the exam date stays.
    EXPECT_FALSE(archive.FieldByName(QStringLiteral("rsEsame")).AsBoolean());
    EXPECT_FALSE(archive.FieldByName(QStringLiteral("rsErrori")).AsBoolean());
    EXPECT_FALSE(archive.FieldByName(QStringLiteral("dtEsame")).IsNull());
}

TEST_F(ExamSheetTest, AutoAdvanceGoesToTheNextOpenQuestion) {
    openStudent(mqAuto);
    model.AvviaSchedaEsame();
    ASSERT_EQ(model.NumDomXSkd_Sim, 30);
    // Marks are set directly in the sheet, without clicks, which leaves only 3, 5, 6 and 30 open.
    for (int q = 1; q <= 30; ++q)
        if (q != 3 && q != 5 && q != 6 && q != 30)
            session.ArrDomandeEsame()[q].Svolta = QStringLiteral("V");
    answer(5);
    EXPECT_EQ(model.IndiceDomSim, 6);
    // After 6 the next open question is 30, and from 30 the search wraps round to 3.
    answer(6);
    answer(30);
    EXPECT_EQ(model.IndiceDomSim, 3);
    testSoundCue().played.clear();
    answer(3);
    EXPECT_EQ(model.IndiceDomSim, 30) << "a complete sheet stays on the last question";
    EXPECT_TRUE(model.SchedaSimEsameCompletata);
    EXPECT_EQ(testSoundCue().played, QStringList{QStringLiteral("tone 1760 5")});
}

TEST_F(ExamSheetTest, EndingIsRefusedWhileOneQuestionIsOpen) {
    openStudent(mqAuto);
    model.AvviaSchedaEsame();
    EXPECT_TRUE(model.terminaAbilitato()) << "nothing answered yet";
    for (int q = 1; q <= 29; ++q)
        answer(q);
    EXPECT_FALSE(model.terminaAbilitato());
    {
        // The inner block limits the override. Once it closes, the option has its former value, so
        // the last check shows that the thirtieth answer is what allows the ending.
        ScopedBaseOption free(QStringLiteral("PDisableExitSimEs"), QStringLiteral("Disabilitato"));
        EXPECT_TRUE(model.terminaAbilitato());
    }
    answer(30);
    EXPECT_TRUE(model.terminaAbilitato());
}

TEST_F(ExamSheetTest, EndedSheetIsStoredOnceAndFilesAgree) {
    openStudent(mqAuto);
    model.AvviaSchedaEsame();
    // Questions 7 and 12 are answered wrongly, which gives the two errors expected below.
    for (int q = 1; q <= 30; ++q)
        answer(q, q != 7 && q != 12);
    const int historyBefore = session.CdsStoricoSchede()->RecordCount();

    const TEsitoScheda esito = model.TerminaSchedaEsame(false);
    EXPECT_EQ(esito.errori, 2);
    EXPECT_EQ(esito.esito, "Hai commesso 2 errori.");
    EXPECT_EQ(esito.numScheda, 1);
    EXPECT_FALSE(model.countdownAttivo());
    EXPECT_TRUE(boxes->shownDialogs().isEmpty()) << boxes->shownTexts().join('\n').toStdString();

    ClientDataSet archiveOnDisk;
    ASSERT_TRUE(archiveOnDisk.LoadFromFile(GetNameArkAllievo(studentSession().CodiceAllievo)));
    // Record 1 of the student's archive carries the sheet counter in its Data field, and it must
    // agree with the number in the history.
    ASSERT_TRUE(archiveOnDisk.Locate(QStringLiteral("nRec"), 1));
    EXPECT_EQ(archiveOnDisk.FieldByName(QStringLiteral("Data")).AsInteger(), esito.numScheda);
    ClientDataSet historyOnDisk;
    ASSERT_TRUE(historyOnDisk.LoadFromFile(GetNameArkStorico(studentSession().CodiceAllievo)));
    ASSERT_EQ(historyOnDisk.RecordCount(), historyBefore + 1);
    historyOnDisk.Last();
    EXPECT_EQ(historyOnDisk.FieldByName(QStringLiteral("NumScheda")).AsInteger(), esito.numScheda);
    EXPECT_EQ(historyOnDisk.FieldByName(QStringLiteral("ErrScheda")).AsInteger(), 2);
    const QString list = historyOnDisk.FieldByName(QStringLiteral("List_IdMaster_Risp_Ok")).AsString();
    EXPECT_EQ(list, ListIdMasterRispOk(session.ArrDomandeEsame(), 30));
    for (int q = 1; q <= 30; ++q) {
        const TDomandaEsame& d = session.ArrDomandeEsame()[q];
        const QString entry = QStringLiteral("[%1_%2_%3_%4]")
                                  .arg(q, 2, 10, QLatin1Char('0'))
                                  .arg(d.IdMaster, 4, 10, QLatin1Char('0'))
                                  .arg(d.Svolta, (q == 7 || q == 12) ? QStringLiteral("F") : QStringLiteral("V"));
        // With a mark on each question and four-digit identifiers each item is 13 characters long,
        // so the item of question 3 starts at offset 26.
        EXPECT_EQ(list.mid((q - 1) * 13, 13), entry);
    }
    // Every answer given reached the archive on disk too.
    ASSERT_TRUE(archiveOnDisk.Locate(QStringLiteral("IdMaster"), session.ArrDomandeEsame()[12].IdMaster));
    EXPECT_FALSE(archiveOnDisk.FieldByName(QStringLiteral("rsEsame")).AsBoolean());
    EXPECT_FALSE(archiveOnDisk.FieldByName(QStringLiteral("dtEsame")).IsNull());
}

// A sheet the composer refuses is over before it starts: no countdown, and neither the student
// ending it nor a time-out stores it as a sheet without errors.
TEST_F(ExamSheetTest, RefusedSheetIsNeitherTimedNorStored) {
    openStudent(mqAuto);
    ClientDataSet& archive = *session.CdsAllievo();
    archive.SetFiltered(false);
    // Deleting brings the following record into the current place, so Next is called only when
    // nothing was deleted. Calling it each time would skip every record that follows a deleted
    // one.
    for (archive.First(); !archive.Eof();) {
        if (archive.FieldByName(QStringLiteral("nRec")).AsInteger() > 7) // the student's own records stay
            ASSERT_TRUE(archive.Delete());
        else
            archive.Next();
    }
    archive.SetFiltered(true);
    const int historyBefore = session.CdsStoricoSchede()->RecordCount();

    EXPECT_FALSE(model.AvviaSchedaEsame());
    EXPECT_FALSE(model.countdownAttivo());
    EXPECT_TRUE(model.schedaTerminata());
    // Both ways of ending return -1 in place of a sheet number, and the history count below must
    // not change.
    for (const bool perTempo : {true, false})
        EXPECT_EQ(model.TerminaSchedaEsame(perTempo).numScheda, -1);
    EXPECT_EQ(session.CdsStoricoSchede()->RecordCount(), historyBefore);
    // Called with rwRead, this returns the stored counter without taking a new number; 0 means
    // that no sheet has been numbered yet.
    EXPECT_EQ(model.StoreSchedaEsame(rwRead, 0), 0) << "the sheet counter stays";
}

// A master numbered past four digits: the seventy items of a CQC sheet keep their width, fit the
// history's field and read back as the questions the student answered.
TEST_F(ExamSheetTest, SheetOverIdentifiersPastFourDigitsIsStoredAndReadBackWhole) {
    const QString masterFile = demoTree->masterFile(mqCqc1M);
    ClientDataSet master;
    ASSERT_TRUE(master.LoadFromFile(masterFile));
    // The field reference follows the current record, so it is fetched once and used through the
    // whole loop.
    Field& id = master.FieldByName(QStringLiteral("Id"));
    for (master.First(); !master.Eof(); master.Next()) {
        // Id 1 becomes 10061 and id 2 becomes 10122: different ids stay different and all lie
        // above 9999. The check below keeps them within the highest identifier allowed. The file
        // must be rewritten before the student is opened.
        const int renumbered = 10000 + id.AsInteger() * 61;
        ASSERT_LE(renumbered, MaxIdMaster);
        ASSERT_TRUE(master.Edit());
        id.SetAsInteger(renumbered);
        ASSERT_TRUE(master.Post());
    }
    master.MergeChangeLog();
    ASSERT_TRUE(master.SaveToFile(masterFile)) << master.ErrorString().toStdString();
    openStudent(mqCqc1M);
    ASSERT_TRUE(model.AvviaSchedaEsame()) << boxes->shownDialogs().value(0).text.toStdString();
    ASSERT_EQ(model.NumDomXSkd_Sim, 70);
    for (int q = 1; q <= 70; ++q) {
        ASSERT_GE(session.ArrDomandeEsame()[q].IdMaster, 10000);
        // Multiples of 9 are answered wrongly: 9, 18 and so on up to 63, seven in all.
        answer(q, q % 9 != 0);
    }
    ASSERT_EQ(model.TerminaSchedaEsame(false).errori, 7);

    ClientDataSet history;
    ASSERT_TRUE(history.LoadFromFile(GetNameArkStorico(studentSession().CodiceAllievo)));
    history.Last();
    const QString list = history.FieldByName(QStringLiteral("List_IdMaster_Risp_Ok")).AsString();
    // Identifiers from 10000 up are written as a capital letter and three digits, so they still
    // take four characters. Each item stays 13 characters long, and seventy of them make 910.
    static const QRegularExpression items(QStringLiteral("^(\\[\\d\\d_[A-Z]\\d{3}_[VF]_[VF]\\]){70}$"));
    EXPECT_TRUE(items.match(list).hasMatch()) << list.toStdString();
    const TDomandeScheda read = LeggiListaRisposte(list, 70);
    for (int q = 1; q <= 70; ++q) {
        const TDomandaEsame& given = session.ArrDomandeEsame()[q];
        ASSERT_TRUE(read[q].letta) << q;
        EXPECT_EQ(read[q].IdMaster, given.IdMaster) << q;
        EXPECT_EQ(read[q].Svolta, given.Svolta) << q;
        EXPECT_EQ(read[q].ok, q % 9 != 0) << q;
    }
}

TEST_F(ExamSheetTest, TimeOutPutsTheTimeOutWordsBeforeTheVerdict) {
    openStudent(mqAuto);
    model.AvviaSchedaEsame();
    answer(1);
    // The whole time passes in one step, and the display must stop at 00:00 instead of running
    // below it.
    clock.clock.advanceMs(20 * 60 * 1000);
    EXPECT_EQ(model.tick(), "00:00");
    const TEsitoScheda esito = model.TerminaSchedaEsame(model.TempoScaduto);
    EXPECT_EQ(esito.errori, 29) << "unanswered questions count as errors";
    EXPECT_EQ(esito.esito, "TEMPO SCADUTO! Hai commesso 29 errori.");
}

TEST_F(ExamSheetTest, BookmarksAndSummaryRowsFollowTheSheet) {
    openStudent(mqAuto);
    model.AvviaSchedaEsame();
    model.SetDomBookFlag(3, true);
    answer(2, true);
    const QList<TRigaRiepilogo> rows = model.CaricaRiepilogo();
    ASSERT_EQ(rows.size(), 30);
    // Rows are counted from 0 and questions from 1, so rows[1] is question 2 and rows[2] is the
    // bookmarked question 3.
    EXPECT_EQ(rows[1].svolta, rightAnswer(2) ? "V" : "F");
    EXPECT_TRUE(rows[0].svolta.isEmpty());
    EXPECT_TRUE(rows[2].segnalibro);
    EXPECT_FALSE(rows[1].segnalibro);
    EXPECT_FALSE(rows[0].testo.isEmpty());
    EXPECT_FALSE(model.gruppoCompleto(0));

    model.AvviaSchedaEsame();
    EXPECT_FALSE(model.segnalibro(3)) << "a new sheet starts without bookmarks";
    EXPECT_EQ(model.ContaSimEsame(), 0);
}

TEST_F(ExamSheetTest, QuestionTextLosesItsFigureReference) {
    openStudent(mqAuto);
    model.AvviaSchedaEsame();
    for (int q = 1; q <= 30; ++q) {
        // LetturaDomandaDaDb takes no argument and reads the question shown last, so the two calls
        // must stay in this order.
        model.VisualizzaDomandaEsame(q);
        const TDomandaMostrata shown = model.LetturaDomandaDaDb();
        ASSERT_TRUE(shown.inArchivio && shown.inMaster);
        if (!shown.figura.isEmpty()) {
            EXPECT_FALSE(shown.testo.contains(" (" + shown.figura + ")", Qt::CaseInsensitive));
        }
    }
    // An identifier with no record must be reported through inArchivio, not by leaving the
    // previous question's data in place.
    session.ArrDomandeEsame()[1].IdMaster = 999999;
    model.VisualizzaDomandaEsame(1);
    EXPECT_FALSE(model.LetturaDomandaDaDb().inArchivio);
}

TEST(SchedaEsameScroll, StepsByWholeRows) {
    // Seventy rows of 195 in a view of 500 give a range of 13150, which is not a multiple of 195.
    // Steps go to the next row edge, so 300 moves down to 390 and 100 moves up to 0, and both
    // directions stop at the ends of the range.
    const int range = 70 * 195 - 500;
    EXPECT_EQ(SchedaEsameModel::scrollGiu(0, range), 195);
    EXPECT_EQ(SchedaEsameModel::scrollGiu(300, range), 390);
    EXPECT_EQ(SchedaEsameModel::scrollGiu(range, range), range);
    EXPECT_EQ(SchedaEsameModel::scrollSu(390), 195);
    EXPECT_EQ(SchedaEsameModel::scrollSu(100), 0);
    EXPECT_EQ(SchedaEsameModel::scrollSu(0), 0);
}

} // namespace
