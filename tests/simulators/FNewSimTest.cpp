/*
 * Drives the single-statement exam window through keys, clicks and time, and checks what it shows,
 * stores and logs. Each test opens the window with apri, which wires the hooks before showing it,
 * and then reads the result from the widgets, the model behind them, the history dataset and the
 * day's log. Message dialogs are answered from a script that must be filled before the action that
 * raises them. The clock is the fixture's, but the window's timers run on the real event loop, so
 * timed effects are awaited.
 */
#include "engine/ExamSheetFixture.h"

#include "core/Log.h"
#include "core/StudentSession.h"
#include "platform/Clock.h"
#include "simulators/FNewSim.h"
#include "simulators/FourRowSummary.h"
#include "students/QuizFiles.h"
#include "widgets/MessageDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The file is named after the day of the platform clock, which the tests control. If it cannot be
// opened the result is empty, and a check for a line then fails with no other harm.
QString todayLog() {
    QFile file(logwriter::logFolder() + platform::clock().now().toString(QStringLiteral("yyyyMMdd")) +
               QStringLiteral(".log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class FNewSimTest : public ExamSheetTest {
protected:
    void SetUp() override {
        ExamSheetTest::SetUp();
        ModoLogging = 2;
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PEnableMenuInterno"), QStringLiteral("Disabilitata"));
        openStudent(mqAuto);
    }

    // The variant is taken by value, so a test can change its settings first. Hooks are connected
    // before show because the sheet is already running when show returns. A second call replaces
    // the earlier window.
    void apri(TVarianteEsame variante = TFNewSim::Variante()) {
        form = std::make_unique<SingleStatementExamWindow>(std::move(variante));
        THooksSchedaEsame hooks;
        hooks.clearInterfaccia = [this] { calls << QStringLiteral("clear"); };
        hooks.correzione = [this] { calls << QStringLiteral("correzione"); };
        hooks.nomeAllievo = [] { return QStringLiteral("Rossi Maria"); };
        form->collega(servizi, hooks);
        form->show();
    }

    // Valid only after apri, since before it there is no window to ask.
    SchedaEsameModel& sheet() { return *form->modello(); }
    int history() { return session.CdsStoricoSchede()->RecordCount(); }
    // A click is a press and a release, which is what recording an answer takes. It goes to the
    // window itself and not to whichever child has the focus.
    void key(int k) { QTest::keyClick(form.get(), Qt::Key(k)); }
    // Answers the question shown right with the keys.
    void answerShown() { key(rightAnswer(sheet().IndiceDomSim) ? Qt::Key_V : Qt::Key_F); }

    std::unique_ptr<SingleStatementExamWindow> form;
    // Hook calls in the order they came, so a test can check both which ones ran and how often.
    QStringList calls;
};

TEST_F(FNewSimTest, PageShowsTheSheetAndLogsItsWindow) {
    apri();
    EXPECT_EQ(form->objectName(), "FNewSim");
    EXPECT_EQ(form->LbTimeSim->text(), "20:00");
    EXPECT_EQ(form->Lb_NumDomSim->text(), "1");
    EXPECT_EQ(form->EdNomeAll->text(), "Rossi Maria");
    EXPECT_FALSE(form->MemoDom->text().isEmpty());
    EXPECT_FALSE(form->BtIndietro->isVisible());
    EXPECT_TRUE(form->BtAvanti->isVisible());
    // Blocks of ten count from 0 and positions inside a block from 1. Block 2 therefore starts at
    // 21, and its tenth position is 20 + 10 = 30. A sheet of 30 has no use for block 3.
    EXPECT_TRUE(form->SpNavigator->scheda(2)->isVisible());
    EXPECT_FALSE(form->SpNavigator->scheda(3)->isVisible());
    ASSERT_TRUE(form->SpNavigator->cella(30));
    EXPECT_FALSE(form->SpNavigator->cella(31));

    QTest::mouseClick(form->SpNavigator->scheda(2), Qt::LeftButton);
    EXPECT_EQ(sheet().IndiceDomSim, 21);
    QTest::mouseClick(form->SpNavigator->posizione(10), Qt::LeftButton);
    EXPECT_EQ(sheet().IndiceDomSim, 30);
    EXPECT_FALSE(form->BtAvanti->isVisible());
    key(Qt::Key_Right);
    EXPECT_EQ(sheet().IndiceDomSim, 30) << "nothing beyond the last position";
    const QString log = todayLog();
    EXPECT_TRUE(log.contains("TFNewSim.FormShow() > Show form simulazione esame AB")) << log.toStdString();
}

TEST_F(FNewSimTest, AnswerKeysRecordOnReleaseOnly) {
    apri();
    QTest::keyPress(form.get(), Qt::Key_V);
    EXPECT_TRUE(form->BtVero->isChecked());
    EXPECT_EQ(sheet().svolta(1), QString()) << "pressed, not yet recorded";
    // The last argument marks the event as auto-repeat, which is why it is built by hand: a key
    // held down sends such releases, and they must not record anything.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_V, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(form.get(), &repeat);
    EXPECT_EQ(sheet().svolta(1), QString()) << "auto-repeat is ignored";
    QTest::keyRelease(form.get(), Qt::Key_V);
    EXPECT_EQ(sheet().svolta(1), "V");
    EXPECT_EQ(sheet().IndiceDomSim, 2) << "auto-advance";

    // Recording moved the sheet on to 2, so each further try on position 1 first has to step back.
    // There the answer goes from V to F and then to empty.
    key(Qt::Key_Left);
    QTest::mouseClick(form->BtFalso, Qt::LeftButton);
    EXPECT_EQ(sheet().svolta(1), "F");
    key(Qt::Key_Left);
    QTest::mouseClick(form->BtFalso, Qt::LeftButton);
    EXPECT_EQ(sheet().svolta(1), QString()) << "the pressed answer clicked again is taken back";
    EXPECT_FALSE(form->BtVero->isChecked() || form->BtFalso->isChecked());

    key(Qt::Key_G);
    EXPECT_EQ(sheet().svolta(1), QString()) << "G answers only in debug state 2";
}

TEST_F(FNewSimTest, SummaryClosesTheSheetAsTheRuleAllows) {
    struct Case {
        int answered;
        const char* option;
        bool ends;
    };
    const Case cases[] = {{30, "Abilitato", true},    {12, "Abilitato", false},   {0, "Abilitato", true},
                          {30, "Disabilitato", true}, {12, "Disabilitato", true}, {0, "Disabilitato", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.answered) + " " + c.option);
        // Set before the window opens and kept until the end of the pass, so it holds when the
        // summary decides whether Conferma is enabled.
        ScopedBaseOption option(QStringLiteral("PDisableExitSimEs"), QString::fromLatin1(c.option));
        boxes->pushAnswer(QStringLiteral("Nuova"));
        apri();
        // Each right answer moves the sheet on by itself, so repeated calls fill it from position
        // 1 upwards.
        for (int q = 0; q < c.answered; ++q)
            answerShown();
        const int before = history();
        key(Qt::Key_Escape);
        ASSERT_TRUE(form->SpRiepilogo->isVisible());
        EXPECT_EQ(form->BtConferma->isEnabled(), c.ends);
        // Return confirms the summary. Where the button is disabled the key must do nothing
        // either, so the history keeps its count.
        key(Qt::Key_Return);
        EXPECT_EQ(history(), before + (c.ends ? 1 : 0));
        EXPECT_EQ(form->SpRiepilogo->isVisible(), !c.ends) << "a new sheet hides the summary";
        // A refused closing leaves its scripted answer unused, so the script is replaced for the
        // next case. The old one goes first because assigning directly would build the new one
        // while the old still exists.
        boxes.reset();
        boxes = std::make_unique<DialogScript>();
    }
}

TEST_F(FNewSimTest, SummaryRowsScrollAndLeadBackToTheirQuestion) {
    apri();
    answerShown();
    form->findChild<QPushButton*>(QStringLiteral("Bt_FineSk"))->click();
    FourRowSummary* rows = form->ScrollScheda_4;
    EXPECT_EQ(rows->findChild<QLabel*>("L4_1")->text(), "1");
    EXPECT_FALSE(form->BtUp->isEnabled());
    // Forty steps are more than the list can take. Four rows fit, so scrolling stops at 30 - 4 =
    // 26, with question 27 in the first row.
    for (int step = 0; step < 40; ++step)
        key(Qt::Key_Down);
    EXPECT_EQ(form->ScrollTop, 26);
    EXPECT_EQ(rows->findChild<QLabel*>("L4_4")->text(), "30");
    EXPECT_FALSE(form->BtDown->isEnabled());
    // Rows count from 1, so with 26 questions scrolled away the second row is 26 + 2 = 28.
    QTest::mouseClick(rows->area(2), Qt::LeftButton);
    EXPECT_FALSE(form->SpRiepilogo->isVisible());
    EXPECT_EQ(sheet().IndiceDomSim, 28);
}

TEST_F(FNewSimTest, TimeOutWithTheSummaryOpenStoresOneSheet) {
    apri();
    answerShown();
    key(Qt::Key_Escape);
    ASSERT_TRUE(form->SpRiepilogo->isVisible());
    const int before = history();
    boxes->pushAnswer(QString()); // closed without a button: the student leaves
    // Twenty-one minutes pass at once on a sheet of twenty. The window notices at its next real
    // timer event, which the wait below lets through.
    clock.clock.advanceMs(21 * 60 * 1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes->shownDialogs().isEmpty(); }, 20000));
    // One right answer was given, so the 29 open positions are the errors.
    EXPECT_TRUE(boxes->shownDialogs().front().text.contains("TEMPO SCADUTO! Hai commesso 29 errori."));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(calls, QStringList{"clear"});
    // Nothing left ticking: no later time-out can end the sheet a second time.
    for (const QTimer* timer : form->findChildren<QTimer*>())
        EXPECT_FALSE(timer->isActive()) << timer->interval();
    EXPECT_EQ(history(), before + 1);
    EXPECT_EQ(boxes->shownDialogs().size(), 1);

    // Read back from the student's file and not from the session, so this covers what reached the
    // disk.
    ClientDataSet stored;
    ASSERT_TRUE(stored.LoadFromFile(GetNameArkStorico(studentSession().CodiceAllievo)));
    stored.Last();
    EXPECT_EQ(stored.FieldByName("TotDomande").AsInteger(), 30);
    // An answered entry takes 13 characters and an open one 12, because its answer is empty: 13 +
    // 29 * 12 = 361.
    EXPECT_EQ(stored.FieldByName("List_IdMaster_Risp_Ok").AsString().size(), 13 + 29 * 12);
    const QString log = todayLog();
    EXPECT_TRUE(log.contains(QStringLiteral("TFNewSim.StoreSchedaEsame() - End accesso allo storico schede = True - "
                                            "Mode: rwWrite Result: %1")
                                 .arg(stored.FieldByName("NumScheda").AsInteger())));
}

TEST_F(FNewSimTest, AutoFillStopsAtTheCapOrAtAFailingCounter) {
    StatoDebug = 2;
    for (const bool counterFails : {false, true}) {
        SCOPED_TRACE(counterFails);
        openStudent(mqAuto);
        if (counterFails) {
            ClientDataSet& archive = *session.CdsAllievo();
            // The filter could hide the record with nRec 1, so it is off while that record is
            // found and deleted. Without it the counter cannot be stored.
            archive.SetFiltered(false);
            ASSERT_TRUE(archive.Locate(QStringLiteral("nRec"), 1));
            ASSERT_TRUE(archive.Delete());
            archive.SetFiltered(true);
        }
        TVarianteEsame variante = TFNewSim::Variante();
        // At most three sheets are filled. Three are stored when the counter works, but filling
        // ends after the first when it does not.
        variante.scheda.capAutomatica = 3;
        boxes->pushAnswer(QStringLiteral("Uscita"));
        apri(variante);
        // In debug state 2 the sheet starts at two minutes and not at twenty.
        EXPECT_EQ(form->LbTimeSim->text(), "02:00");
        const int before = history();
        key(Qt::Key_A);
        // A filling that went on past a counter it could not store would never show the result.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes->shownDialogs().isEmpty(); }, 20000));
        EXPECT_EQ(boxes->shownDialogs().size(), 1);
        EXPECT_EQ(history(), before + (counterFails ? 1 : 3));
        EXPECT_FALSE(form->rispostaAutomaticaAttiva());
        boxes.reset();
        boxes = std::make_unique<DialogScript>();
    }
}

TEST_F(FNewSimTest, ResultsComeBackAndCorrectionClosesTheWindow) {
    // One answer out of thirty would keep the sheet open under the other setting, and the dialog
    // would never appear.
    ScopedBaseOption option(QStringLiteral("PDisableExitSimEs"), QStringLiteral("Disabilitato"));
    boxes->pushAnswer(QStringLiteral("Risultati"));
    boxes->pushAnswer(QStringLiteral("Correzione"));
    apri();
    const int before = history();
    answerShown();
    key(Qt::Key_Escape);
    key(Qt::Key_Return);
    ASSERT_EQ(boxes->shownDialogs().size(), 2);
    EXPECT_EQ(boxes->shownDialogs()[0].buttons, QStringList({"Correzione", "Nuova", "Risultati", "Uscita"}));
    // Coming back from the results shows the same outcome again. The sheet is not closed a second
    // time, and the history grows by one.
    EXPECT_EQ(boxes->shownDialogs()[1].text, boxes->shownDialogs()[0].text);
    EXPECT_EQ(calls, QStringList{"correzione"});
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(history(), before + 1);
}

} // namespace
