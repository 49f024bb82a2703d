/*
 * Checks the rules of an exam sheet without opening a window, then the dialog that announces its
 * result. The sheet tests drive the model directly on the fixture's session: the questions sit in
 * the session's array, answers go through the model, and closing adds a record to the history
 * dataset. Time passes when a test advances the fixture's clock, so a tick sees a chosen instant.
 * The dialog tests need no student and call free functions alone, with lambdas standing in for the
 * windows.
 */
#include "engine/ExamSheetFixture.h"

#include "engine/ExamResultDialog.h"
#include "simulators/FNewSim.h"
#include "widgets/MessageDialog.h"

namespace {

// A sheet of 30 with every position answered but `open`.
void sheetOpenAt(TArrDomandeEsame& sheet, std::initializer_list<int> open) {
    // Positions count from 1. The loop writes all thirty, so gaps left by an earlier case
    // disappear, and an empty string is what marks a position as open.
    for (int q = 1; q <= 30; ++q)
        sheet[q].Svolta = std::find(open.begin(), open.end(), q) == open.end() ? QStringLiteral("V") : QString();
}

TEST_F(ExamSheetTest, FirstOpenQuestionFollowsTheWindowsRule) {
    struct Case {
        // The lists stay valid through the loop because aggregate initialization keeps their
        // backing arrays alive as long as the table itself.
        std::initializer_list<int> open;
        int current;
        int newer; // the newer sheet: after the current one first
        int older; // the older windows: from the current one on, else from the start
    };
    const Case cases[] = {
        {{3, 8}, 5, 8, 8},    // current answered: the next open one
        {{3, 5, 8}, 5, 8, 3}, // current open: the newer moves on, the older goes back to the earlier gap
        {{5, 8}, 5, 8, 5},    // current open, none before: the older stays
        {{3, 8}, 8, 3, 3},    // current open, the last gap: both go back
        {{}, 7, 30, 7},       // every position answered
        {{30}, 30, 30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        sheetOpenAt(session.ArrDomandeEsame(), c.open);
        // Both rules run on the same answers. With 3, 5 and 8 open and 5 current, DopoCorrente
        // looks from 6 on and gives 8, while the other rule gives 3.
        for (const TRegola999 rule : {TRegola999::DopoCorrente, TRegola999::DomandaDopoPasso}) {
            TConfigScheda config;
            config.regola999 = rule;
            SchedaEsameModel sheet(servizi, config);
            sheet.NumDomXSkd_Sim = 30;
            // The position is set by hand and the sheet is never started, so the result depends on
            // the array, the current position and the rule alone.
            sheet.IndiceDomSim = c.current;
            EXPECT_EQ(sheet.VisualizzaDomandaEsame(999), rule == TRegola999::DopoCorrente ? c.newer : c.older);
        }
    }
}

TEST_F(ExamSheetTest, LateTickTimesOutOnceAndTheSheetEndsOnce) {
    openStudent(mqAuto);
    SchedaEsameModel sheet(servizi, TFNewSim::Variante().scheda);
    sheet.AvviaSchedaEsame();
    EXPECT_EQ(sheet.testoCountdown(), "20:00");
    clock.clock.advanceMs(25 * 60 * 1000); // the machine slept past the end
    EXPECT_EQ(sheet.tick(), "00:00");
    EXPECT_TRUE(sheet.TempoScaduto);
    // The time-out itself may have played a cue, so the list is emptied first and whatever appears
    // afterwards belongs to the second tick.
    testSoundCue().played.clear();
    EXPECT_EQ(sheet.tick(), "00:00");
    EXPECT_TRUE(testSoundCue().played.isEmpty()) << "a tick after the time-out does nothing";

    const int before = session.CdsStoricoSchede()->RecordCount();
    // The first call stores the sheet. The second, even with the other argument, must hand back
    // the same number and add no record.
    const TEsitoScheda first = sheet.TerminaSchedaEsame(true);
    const TEsitoScheda second = sheet.TerminaSchedaEsame(false);
    EXPECT_EQ(session.CdsStoricoSchede()->RecordCount(), before + 1);
    EXPECT_EQ(second.numScheda, first.numScheda);
    // Nothing was answered, and an open position counts as an error, hence 30.
    EXPECT_EQ(first.esito, "TEMPO SCADUTO! Hai commesso 30 errori.");
}

TEST_F(ExamSheetTest, MismatchStopsTheAnswerInTheOlderWindowsOnly) {
    for (const bool ferma : {true, false}) {
        SCOPED_TRACE(ferma);
        openStudent(mqAuto);
        TConfigScheda config = TFNewSim::Variante().scheda;
        config.fermaSuIncongruenza = ferma;
        SchedaEsameModel sheet(servizi, config);
        sheet.AvviaSchedaEsame();
        ClientDataSet& archive = *session.CdsAllievo();
        // The archive record behind position 1 gets another Blocco after the sheet was composed,
        // so the two no longer agree when the answer arrives.
        ASSERT_TRUE(archive.Locate(QStringLiteral("IdMaster"), session.ArrDomandeEsame()[1].IdMaster));
        ASSERT_TRUE(archive.Edit());
        archive.FieldByName(QStringLiteral("Blocco")).SetAsString(QStringLiteral("mismatch"));
        ASSERT_TRUE(archive.Post());

        EXPECT_EQ(sheet.BtVeroFalsoClick(QStringLiteral("V")),
                  ferma ? TEsitoRisposta::Incongruente : TEsitoRisposta::Registrata);
        EXPECT_EQ(sheet.svolta(1), "V") << "the answer stays in the sheet";
        // A stopped answer is not counted and leaves the sheet on 1. Otherwise the count becomes 1
        // and the sheet moves on to 2.
        EXPECT_EQ(sheet.TotaleSimSvolte, ferma ? 0 : 1);
        EXPECT_EQ(sheet.IndiceDomSim, ferma ? 1 : 2);
        ASSERT_TRUE(archive.Locate(QStringLiteral("IdMaster"), session.ArrDomandeEsame()[1].IdMaster));
        EXPECT_TRUE(archive.FieldByName(QStringLiteral("dtEsame")).IsNull()) << "nothing written";
    }
}

TEST_F(ExamSheetTest, ClosingRuleByAnswersAndOption) {
    struct Case {
        int answered;
        const char* option;
        bool allowed;
    };
    // With the option at Abilitato a sheet may close untouched or complete but not half done: 0
    // and 30 pass, 1 and 12 do not. Disabilitato lets any of these counts close.
    const Case cases[] = {{30, "Abilitato", true},    {12, "Abilitato", false},   {1, "Abilitato", false},
                          {0, "Abilitato", true},     {30, "Disabilitato", true}, {12, "Disabilitato", true},
                          {1, "Disabilitato", true},  {0, "Disabilitato", true}};
    openStudent(mqAuto);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.answered) + " " + c.option);
        model.AvviaSchedaEsame();
        for (int q = 1; q <= c.answered; ++q)
            answer(q);
        // Set after the sheet has started and been answered, so the model has to read the option
        // when it is asked about closing.
        ScopedBaseOption option(QStringLiteral("PDisableExitSimEs"), QString::fromLatin1(c.option));
        EXPECT_EQ(model.terminaAbilitato(), c.allowed);
    }
}

TEST(ExamResultDialog, ButtonsFollowTheErrorsAndTheSheetsLeft) {
    struct Case {
        int errori;
        bool nuova; // at school always; on a stick only while enough questions are left
        QStringList buttons;
    };
    const Case cases[] = {
        {0, true, {"Nuova", "Risultati", "Uscita"}},
        {0, false, {"Risultati", "Uscita"}},
        {3, true, {"Correzione", "Nuova", "Risultati", "Uscita"}},
        {3, false, {"Correzione", "Risultati", "Uscita"}},
    };
    for (const Case& c : cases) {
        // The message speaks of 3 errors even where the count is 0, which shows that the buttons
        // follow the number and not the text.
        const TDialogoEsito dialogo = DialogoEsito(c.errori, QStringLiteral("Hai commesso 3 errori."), c.nuova);
        QStringList captions;
        for (const TBottoneEsito& b : dialogo.buttons)
            captions << b.caption;
        EXPECT_EQ(captions, c.buttons);
        EXPECT_EQ(dialogo.caption, "Simulazione quiz fac-simile esame");
        EXPECT_TRUE(dialogo.body.contains("<b>Hai commesso 3 errori.</b>"));
        EXPECT_EQ(dialogo.fill, QColor(0xD1, 0xE7, 0xD8));
    }
}

TEST(ExamResultDialog, ResultsComeBackAndAClosedDialogLeaves) {
    // One answer is taken for each showing, so the list allows exactly three dialogs. The last one
    // stands for a dialog closed without a button.
    QList<int> answers{EsitoRisultati, EsitoRisultati, MessageDialog::CancelResult};
    QStringList calls;
    TAzioniEsito azioni;
    azioni.mostra = [&](const TDialogoEsito& d) {
        calls << QStringLiteral("dialog:%1").arg(d.buttons.size());
        return answers.takeFirst();
    };
    azioni.risultati = [&] { calls << "risultati"; };
    azioni.uscita = [&] { calls << "uscita"; };
    azioni.nuova = [&] { calls << "nuova"; };
    // The closed dialog is returned as EsitoUscita and runs the same action as the button.
    // Risultati instead leads back to the dialog.
    EXPECT_EQ(ComputaErrori(2, QStringLiteral("x"), azioni), EsitoUscita);
    EXPECT_EQ(calls, QStringList({"dialog:4", "risultati", "dialog:4", "risultati", "dialog:4", "uscita"}));
}

TEST(ExamResultDialog, WhatFollowsTheClosing) {
    // The same stand-alone mode leads to the login panels or to the menu cover depending on the
    // first argument. The other combinations listed ask for nothing more.
    EXPECT_EQ(DopoChiusuraEsame(true, omStandAlone, false), TDopoChiusuraEsame::PannelliLogin);
    EXPECT_EQ(DopoChiusuraEsame(true, omVtHome, false), TDopoChiusuraEsame::Nulla);
    EXPECT_EQ(DopoChiusuraEsame(true, omCustomKey, true), TDopoChiusuraEsame::Nulla);
    EXPECT_EQ(DopoChiusuraEsame(false, omStandAlone, false), TDopoChiusuraEsame::CoperturaMenu);
    EXPECT_EQ(DopoChiusuraEsame(false, omVtScClient, true), TDopoChiusuraEsame::Nulla);
}

} // namespace
