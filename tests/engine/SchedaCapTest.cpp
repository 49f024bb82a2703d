/*
 * Exercises the sheet of twenty questions with three statements each, from composition through
 * choosing and navigating to scoring and storing. The same sheet is seen in two ways: as positions
 * 1 to 60 in the session's array and as question t, statement k in the model, joined by p = 3 * (t
 * - 1) + k. A choice acts on the question last navigated to, and the fake clock must move past a
 * guard time between choices. Results are checked in the model, the student's archive, the history
 * file and the day's log.
 */
#include "ExamSheetFixture.h"

#include "core/StudentSession.h"
#include "engine/SchedaCapModel.h"
#include "platform/Clock.h"
#include "students/QuizFiles.h"
#include "support/FakeDebuggerProbe.h"

#include <QFile>

namespace {

QString todayLog() {
    // The file name takes its date from platform::clock(), so a log written under any other date
    // is not found. A file that cannot be opened gives an empty string, and the caller's check for
    // a text then fails without stopping the test.
    QFile file(logwriter::logFolder() + platform::clock().now().toString(QStringLiteral("yyyyMMdd")) +
               QStringLiteral(".log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class SchedaCapTest : public ExamSheetTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the student is opened in the environment it
        // prepares. Logging is set before the opening, since several tests read the day's log.
        ExamSheetTest::SetUp();
        ModoLogging = 2;
        openStudent(mqCapB);
    }

    // The archive record of sheet position p.
    Field& campo(int p, const char* name) {
        // This moves the archive's current record, and the returned field reads whatever record is
        // current. Use the value before calling campo or vera again, or it will belong to another
        // statement.
        ClientDataSet& archive = *session.CdsAllievo();
        EXPECT_TRUE(archive.Locate(QStringLiteral("IdMaster"), session.ArrDomandeEsame()[p].IdMaster));
        return archive.FieldByName(QLatin1String(name));
    }
    // Which statement of question t is the true one, from the archive.
    int vera(int t) {
        // Question 7, for example, looks at positions 19, 20 and 21. The result is 0 if none of
        // the three is true, and the archive is left on the last record looked at.
        for (int k = 1; k <= 3; ++k)
            if (campo(3 * (t - 1) + k, "Risposta").AsBoolean())
                return k;
        return 0;
    }
    // Chooses statement k of question t, past the guard time.
    void scegli(SchedaCapModel& cap, int t, int k) {
        // Navigation must come first, because the click carries only the statement number and
        // applies to the current question. The 250 ms clear the guard left by an earlier choice. A
        // failed ASSERT here leaves only this helper, and the calling test goes on.
        cap.NavigaDomSim(t);
        clock.clock.advanceMs(250);
        ASSERT_EQ(cap.BtVeroFalsoClick(k), TEsitoRisposta::Registrata);
    }

    // The model is constructed before SetUp opens the student, so its sheet can only come from a
    // later StartNuovaSchedaSimCap.
    SchedaCapModel cap{servizi};
};

TEST_F(SchedaCapTest, SheetIsTwentyQuestionsOfThreeStatementsOfOneBlocco) {
    ASSERT_TRUE(cap.StartNuovaSchedaSimCap());
    EXPECT_EQ(cap.NumQuesitiXSchedaCap, 60);
    EXPECT_EQ(cap.scheda().testoCountdown(), "30:00");
    for (int t = 1; t <= 20; ++t) {
        int vere = 0;
        for (int k = 1; k <= 3; ++k) {
            const TDomandaEsame& copia = cap.ArrDomandeCAPB[t][k];
            // In this copy nRecAl is an index into the session's array and not a record number of
            // the archive: the third statement of question 7 has 21.
            EXPECT_EQ(copia.nRecAl, 3 * (t - 1) + k) << "the copy names its sheet position";
            EXPECT_EQ(copia.IdMaster, session.ArrDomandeEsame()[copia.nRecAl].IdMaster);
            EXPECT_EQ(copia.Blocco, cap.ArrDomandeCAPB[t][1].Blocco);
            vere += campo(copia.nRecAl, "Risposta").AsBoolean() ? 1 : 0;
        }
        EXPECT_EQ(vere, 1) << "question " << t;
    }
    cap.NavigaDomSim(7);
    const TDomandaCapMostrata shown = cap.LetturaDomandaDaDb();
    EXPECT_EQ(cap.NumAffermazGiustaCap, vera(7));
    EXPECT_FALSE(shown.domanda.trimmed().isEmpty());
    for (const QString& affermazione : shown.affermazioni)
        EXPECT_FALSE(affermazione.isEmpty());

    testDebuggerProbe().debugger = true;
    ASSERT_TRUE(cap.StartNuovaSchedaSimCap());
    EXPECT_EQ(cap.scheda().testoCountdown(), "02:00") << "a debugger attached shortens the sheet";
}

TEST_F(SchedaCapTest, ChoosingAStatementMarksTheQuestionAndWritesEachStatement) {
    ASSERT_TRUE(cap.StartNuovaSchedaSimCap());
    const TArrDomandeEsame& sheet = session.ArrDomandeEsame();
    // Question 5 occupies positions 13 to 15, so choosing its statement 2 puts "V" at 14 and "F"
    // on both neighbours.
    scegli(cap, 5, 2);
    EXPECT_EQ(QStringList({sheet[13].Svolta, sheet[14].Svolta, sheet[15].Svolta}), QStringList({"F", "V", "F"}));
    EXPECT_EQ(QStringList({cap.svolta(5, 1), cap.svolta(5, 2), cap.svolta(5, 3)}), QStringList({"F", "V", "F"}));
    EXPECT_EQ(cap.TotaleSvolteCap, 1);
    scegli(cap, 5, 2);
    EXPECT_EQ(QStringList({sheet[13].Svolta, sheet[14].Svolta, sheet[15].Svolta}), QStringList({"", "", ""}))
        << "the chosen statement chosen again empties the question";
    EXPECT_EQ(cap.TotaleSvolteCap, 0);
    for (int p = 13; p <= 15; ++p)
        EXPECT_EQ(campo(p, "rsEsame").AsBoolean(), p != 14) << "emptied: the chosen one False, the others True";

    // The archive after a choice: the chosen statement whether it is true, every other one True.
    struct Case {
        bool giusta;
        int domanda;
    };
    // Questions 8 and 9 have not been touched yet, so what the archive holds for them comes from
    // this one choice.
    for (const Case c : {Case{false, 8}, Case{true, 9}}) {
        SCOPED_TRACE(c.giusta);
        const int v = vera(c.domanda);
        ASSERT_GT(v, 0);
        // v % 3 + 1 is the next statement in a circle (1 to 2, 2 to 3, 3 to 1), so it is never the
        // true one.
        const int k = c.giusta ? v : v % 3 + 1;
        scegli(cap, c.domanda, k);
        for (int m = 1; m <= 3; ++m) {
            const int p = 3 * (c.domanda - 1) + m;
            EXPECT_FALSE(campo(p, "dtEsame").IsNull());
            // After a wrong choice even the missed true statement is written as True; the failure
            // shows only on the statement that was chosen.
            EXPECT_EQ(campo(p, "rsEsame").AsBoolean(), m == k ? c.giusta : true) << "statement " << m;
            EXPECT_EQ(campo(p, "rsErrori").AsBoolean(), campo(p, "rsEsame").AsBoolean());
        }
    }
}

TEST_F(SchedaCapTest, SecondChoiceWithinTheGuardIsIgnored) {
    ASSERT_TRUE(cap.StartNuovaSchedaSimCap());
    scegli(cap, 3, 1);
    clock.clock.advanceMs(150);
    EXPECT_EQ(cap.BtVeroFalsoClick(1), TEsitoRisposta::Scartata);
    EXPECT_EQ(cap.svolta(3, 1), "V");
    // Together with the 150 ms above this makes 250 ms since the accepted choice. The click is
    // taken now, so the one thrown away did not restart the guard.
    clock.clock.advanceMs(100);
    EXPECT_EQ(cap.BtVeroFalsoClick(1), TEsitoRisposta::Registrata);
    EXPECT_EQ(cap.svolta(3, 1), QString());
    EXPECT_EQ(cap.BtVeroFalsoClick(2, true), TEsitoRisposta::Registrata) << "the auto-fill is never held back";
}

TEST_F(SchedaCapTest, MismatchKeepsTheMarksAndWritesNothing) {
    ASSERT_TRUE(cap.StartNuovaSchedaSimCap());
    ClientDataSet& archive = *session.CdsAllievo();
    // Position 5 is statement 2 of question 2. Changing its Blocco in the archive alone makes the
    // archive disagree with the sheet.
    ASSERT_TRUE(archive.Locate(QStringLiteral("IdMaster"), session.ArrDomandeEsame()[5].IdMaster));
    ASSERT_TRUE(archive.Edit());
    archive.FieldByName(QStringLiteral("Blocco")).SetAsString(QStringLiteral("altro"));
    ASSERT_TRUE(archive.Post());
    cap.NavigaDomSim(2);
    clock.clock.advanceMs(250);
    EXPECT_EQ(cap.BtVeroFalsoClick(2), TEsitoRisposta::Incongruente);
    EXPECT_EQ(cap.svolta(2, 2), "V");
    EXPECT_EQ(cap.TotaleSvolteCap, 0);
    // One mismatched statement holds back the writing of the whole question, so positions 4 and 6
    // stay without a date as well.
    for (int p = 4; p <= 6; ++p)
        EXPECT_TRUE(campo(p, "dtEsame").IsNull());
    EXPECT_TRUE(todayLog().contains(QStringLiteral("TFNewSim.BtVeroFalsoClick() > Simulazione esame: incongruenza id "
                                                   "Master/Allievo - TipoSequenza: tsEsame | ArrDomandeEsame[5]")));
    EXPECT_TRUE(todayLog().contains(QStringLiteral(" - Terzina (dom n.): 2 - CdsMaster.Id: ")));
}

TEST_F(SchedaCapTest, OnlyAMissedTrueStatementIsAnError) {
    struct Case {
        bool vera;
        const char* svolta;
        bool ok;
    };
    // A false statement marked "V" is not an error in itself. Choosing it leaves the true
    // statement at "F", and that one is counted, so a wrong question costs one error and not two.
    const Case cases[] = {{true, "V", true},  {true, "F", false}, {true, "", false},
                          {false, "V", true}, {false, "F", true}, {false, "", true}};
    ASSERT_TRUE(cap.StartNuovaSchedaSimCap());
    TArrDomandeEsame& sheet = session.ArrDomandeEsame();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vera ? "true " : "false ") + c.svolta);
        // The search has no upper bound and needs none: each question has one true and two false
        // statements, so both kinds turn up within the first three positions.
        int p = 1;
        while (campo(p, "Risposta").AsBoolean() != c.vera)
            ++p;
        // All other positions get their right mark, so p alone can add an error. The marks are
        // written straight into the session's sheet and scored without a click.
        for (int q = 1; q <= 60; ++q)
            sheet[q].Svolta = q == p ? QString::fromLatin1(c.svolta) : campo(q, "Risposta").AsBoolean() ? "V" : "F";
        scoring.ErroriFattiInSkEsameCap();
        EXPECT_EQ(sheet[p].ok, c.ok);
        EXPECT_EQ(scoring.TotaleErroriSkeda, c.ok ? 0 : 1);
        if (!c.ok) {
            // The error list is filled from index 1 and holds sheet positions, not question
            // numbers.
            EXPECT_EQ(scoring.ArrErroriEsame[1], p);
        }
    }
}

TEST_F(SchedaCapTest, StoredSheetCountsTheQuestionsWhoseTrueStatementWasMissed) {
    for (const bool nessunaRisposta : {false, true}) {
        SCOPED_TRACE(nessunaRisposta);
        ASSERT_TRUE(cap.StartNuovaSchedaSimCap());
        // Five wrong and three open questions make 8 errors; in the second round all twenty are
        // open and make 20.
        if (!nessunaRisposta) {
            // Questions 1-5 wrong, 6-8 left open, the rest right.
            for (int t = 1; t <= 20; ++t)
                if (t <= 5 || t > 8)
                    scegli(cap, t, t <= 5 ? vera(t) % 3 + 1 : vera(t));
        }
        const TEsitoScheda esito = cap.scheda().TerminaSchedaEsame(false);
        ASSERT_GT(esito.numScheda, 0);
        EXPECT_EQ(esito.errori, nessunaRisposta ? 20 : 8);
        EXPECT_EQ(esito.esito, nessunaRisposta ? "Hai commesso 20 errori." : "Hai commesso 8 errori.");

        // The history is loaded from disk into a separate dataset, so the checks see what was
        // really saved. The second round adds to the same history, which is why the last record is
        // the one to read.
        ClientDataSet stored;
        ASSERT_TRUE(stored.LoadFromFile(GetNameArkStorico(studentSession().CodiceAllievo)));
        stored.Last();
        EXPECT_EQ(stored.FieldByName("ErrScheda").AsInteger(), esito.errori);
        // The total counts statements, while the errors above count questions.
        EXPECT_EQ(stored.FieldByName("TotDomande").AsInteger(), 60);
        QString lista;
        const TArrDomandeEsame& sheet = session.ArrDomandeEsame();
        for (int p = 1; p <= 60; ++p) {
            // Position 15 gives 14 / 3 + 1 = question 5, and 14 % 3 + 1 = statement 3 below.
            const int t = (p - 1) / 3 + 1;
            const bool statementVera = campo(p, "Risposta").AsBoolean();
            QString svolta;
            if (!nessunaRisposta && (t <= 5 || t > 8))
                svolta = (p - 1) % 3 + 1 == (t <= 5 ? vera(t) % 3 + 1 : vera(t)) ? "V" : "F";
            // A false statement is ok even with no mark, so an open question contributes exactly
            // one item ending in "F".
            const bool ok = !statementVera || svolta == "V";
            // An item holds the two-digit position, the identifier modulo 10000 in four digits,
            // the mark and the verdict. An open statement leaves the mark empty, which makes its
            // item 12 characters long instead of 13, so items cannot be found by a fixed step
            // here.
            lista += QStringLiteral("[%1_%2_%3_%4]")
                         .arg(p, 2, 10, QLatin1Char('0'))
                         .arg(sheet[p].IdMaster % 10000, 4, 10, QLatin1Char('0'))
                         .arg(svolta, ok ? "V" : "F");
        }
        EXPECT_EQ(stored.FieldByName("List_IdMaster_Risp_Ok").AsString(), lista);
        EXPECT_TRUE(todayLog().contains(
            QStringLiteral("TFNewSim.StoreSchedaEsame() - End accesso allo storico schede = True - Mode: rwWrite "
                           "Result: %1")
                .arg(esito.numScheda)));
        EXPECT_TRUE(todayLog().contains(QStringLiteral("TFormSimCap.StoreSchedaEsame() - Begin accesso allo storico")));
    }
}

TEST_F(SchedaCapTest, FirstOpenQuestionAndWaysToAQuestion) {
    ASSERT_TRUE(cap.StartNuovaSchedaSimCap());
    for (int t = 1; t <= 20; ++t)
        if (t != 4 && t != 9)
            scegli(cap, t, 1);
    cap.NavigaDomSim(6);
    // 999 asks for an open question instead of naming one. The search looks ahead first: from 6 it
    // finds 9, and from 9, with nothing open behind it, it wraps round to 4.
    EXPECT_EQ(cap.NavigaDomSim(999), 9);
    EXPECT_EQ(cap.NavigaDomSim(999), 4) << "the current one open: back to the earlier gap";
    scegli(cap, 4, 2);
    scegli(cap, 9, 2);
    cap.NavigaDomSim(13);
    EXPECT_EQ(cap.NavigaDomSim(999), 13) << "every question answered: it stays";
    EXPECT_TRUE(cap.SkCapCompletata);

    struct Name {
        const char* name;
        int domanda;
    };
    // The question number stands between the first letter and the underscore, if there is one. A
    // missing number, or one above 20 such as 21 or 123, gives 0.
    for (const Name n : {Name{"d12", 12}, Name{"a19_2", 19}, Name{"d20", 20}, Name{"a1_3", 1}, Name{"d", 0},
                         Name{"d21", 0}, Name{"a123_1", 0}})
        EXPECT_EQ(SchedaCapModel::DomandaDaNomeRiepilogo(QString::fromLatin1(n.name)), n.domanda) << n.name;
    // A strip 888 wide: cells of round(44.4) = 44 pixels.
    EXPECT_EQ(SchedaCapModel::DomandaDaStriscia(0, 888), 1);
    EXPECT_EQ(SchedaCapModel::DomandaDaStriscia(43, 888), 1);
    EXPECT_EQ(SchedaCapModel::DomandaDaStriscia(44, 888), 2);
    // 500 / 44 is 11 whole cells, hence question 12. 887 / 44 is 20 whole cells, which would be
    // question 21 but is held at 20, since twenty cells cover only 880 of the 888 pixels.
    EXPECT_EQ(SchedaCapModel::DomandaDaStriscia(500, 888), 12);
    EXPECT_EQ(SchedaCapModel::DomandaDaStriscia(887, 888), 20) << "the last pixels stay on question 20";
}

TEST_F(SchedaCapTest, NewSheetNeedsSixtyStatementsNeverAnsweredInExams) {
    ClientDataSet& archive = *session.CdsAllievo();
    const int total = archive.RecordCount();
    for (const int aperte : {59, 60}) {
        SCOPED_TRACE(aperte);
        // The filter is off so that the loop reaches all the records: the first 59 or 60 lose
        // their exam date and the rest get one, which puts the count just below and just at the
        // limit.
        archive.SetFiltered(false);
        int n = 0;
        for (archive.First(); !archive.Eof(); archive.Next(), ++n) {
            ASSERT_TRUE(archive.Edit());
            Field& date = archive.FieldByName(QStringLiteral("dtEsame"));
            ASSERT_TRUE(n < aperte ? date.Clear() : date.SetAsDateTime(platform::clock().now()));
            ASSERT_TRUE(archive.Post());
        }
        // Index, filter and a position away from the first record are set on purpose. The checks
        // may scan the archive, but they must hand it back exactly as they found it.
        archive.SetIndexFieldNames(QStringLiteral("Indice"));
        archive.SetFiltered(true);
        archive.MoveBy(40);
        const int recNo = archive.RecNo();
        EXPECT_EQ(composer.CkDomSufficientiXSkEsCap(archive), aperte == 60);
        EXPECT_EQ(composer.NuovaSchedaPossibile(archive), aperte == 60);
        EXPECT_EQ(cap.scheda().nuovaSchedaPossibile(), aperte == 60);
        EXPECT_EQ(archive.IndexFieldNames(), "Indice");
        EXPECT_TRUE(archive.Filtered());
        EXPECT_EQ(archive.RecNo(), recNo);
        EXPECT_EQ(archive.RecordCount(), total);
    }
}

TEST_F(SchedaCapTest, CompositionOfAnotherModeIsLoggedAndRuns) {
    // This replaces the CAP-B student opened by SetUp. The mismatch of mode is only logged, and
    // the start still succeeds.
    openStudent(mqCig);
    ASSERT_TRUE(cap.StartNuovaSchedaSimCap());
    EXPECT_TRUE(todayLog().contains(QStringLiteral(
        "TFormSimCap.StartNuovaSchedaSimCap() > Incongruenza tra la modalità operativa e i dati CAP-B. - "
        "ModalitàQuiz: mqCig - N. domande (terzine): 10")));
}

} // namespace
