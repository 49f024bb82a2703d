/*
 * Tests the CAP exam window, whose sheet has twenty questions with three statements each and one
 * choice per question. Tests open it through apri and then use keys, clicks and the wheel,
 * checking the model, the widgets, the stored history and the log. Two clocks matter: the
 * fixture's clock drives the guard against quick repeated choices, while the move to the next
 * question waits for real events. Some keys work only while the fake debugger probe reports a
 * debugger.
 */
#include "engine/ExamSheetFixture.h"

#include "core/StudentSession.h"
#include "platform/Clock.h"
#include "simulators/FormSimCap.h"
#include "simulators/NavigatorWidget.h"
#include "simulators/PagedSummary.h"
#include "students/QuizFiles.h"
#include "support/FakeDebuggerProbe.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace {

QString todayLog() {
    QFile file(logwriter::logFolder() + platform::clock().now().toString(QStringLiteral("yyyyMMdd")) +
               QStringLiteral(".log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class FormSimCapTest : public ExamSheetTest {
protected:
    void SetUp() override {
        ExamSheetTest::SetUp();
        ModoLogging = 2;
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PEnableMenuInterno"), QStringLiteral("Disabilitata"));
        openStudent(mqCapB);
    }

    // Builds a new window and connects the hooks before showing it, because the first question is
    // already on the page when show returns.
    void apri() {
        form = std::make_unique<TFormSimCap>();
        THooksSchedaEsame hooks;
        hooks.clearInterfaccia = [this] { calls << QStringLiteral("clear"); };
        hooks.correzione = [this] { calls << QStringLiteral("correzione"); };
        hooks.nomeAllievo = [] { return QStringLiteral("Gallo Sara"); };
        // Calls whatever the test has stored at that moment, or nothing. A test can therefore
        // change the data while the results are supposedly on screen.
        hooks.mostraRisultati = [this] {
            if (risultati)
                risultati();
        };
        form->collega(servizi, hooks);
        form->show();
    }

    SchedaCapModel& cap() { return *form->modello(); }
    int history() { return session.CdsStoricoSchede()->RecordCount(); }
    // Moves the clock 250 ms after the key, past the 200 ms in which a repeated choice is ignored.
    // Without it the second of two keys in a row could be lost.
    void key(int k) {
        QTest::keyClick(form.get(), Qt::Key(k));
        clock.clock.advanceMs(250);
    }
    // Returns the scroll offset in pixels, not a page number.
    int pagina() { return form->ScrollScheda_KB->verticalScrollBar()->value(); }
    // One notch of a wheel is 120, and a negative value turns it towards the user, that is, down
    // the list. The event goes to the viewport, where a scroll area receives it.
    void ruota(int delta) {
        QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(form->ScrollScheda_KB->viewport(), &wheel);
    }

    // Every statement of the archive marked answered in exams, or none.
    void tuttoSvolto(bool svolto) {
        ClientDataSet& archive = *session.CdsAllievo();
        // With the filter off the loop also reaches records that the current selection would hide.
        archive.SetFiltered(false);
        for (archive.First(); !archive.Eof(); archive.Next()) {
            ASSERT_TRUE(archive.Edit());
            Field& date = archive.FieldByName(QStringLiteral("dtEsame"));
            ASSERT_TRUE(svolto ? date.SetAsDateTime(platform::clock().now()) : date.Clear());
            ASSERT_TRUE(archive.Post());
        }
    }

    std::unique_ptr<TFormSimCap> form;
    QStringList calls;
    std::function<void()> risultati;
};

TEST_F(FormSimCapTest, PageShowsTwentyQuestionsInItalianAndGivesTheLanguageBack) {
    // A language other than 0 is chosen first, so both the switch on opening and the return to 2
    // on closing can be seen.
    studentSession().IdLingua = 2;
    apri();
    EXPECT_EQ(studentSession().IdLingua, 0);
    EXPECT_EQ(form->LbTimeCap->text(), "30:00");
    EXPECT_EQ(form->EdNomeAll->text(), "Gallo Sara");
    // The labels are stored from index 0 but numbered from 1 on the page.
    EXPECT_EQ(form->JfLabel_v[0]->text(), "Vero 1");
    EXPECT_EQ(form->JfLabel_v[2]->text(), "Vero 3");
    EXPECT_EQ(form->Lb_NumDomSim->text(), "1");
    EXPECT_FALSE(form->MemoDomanda->text().isEmpty());
    for (QLabel* memo : form->MemoAffermazione)
        EXPECT_FALSE(memo->text().isEmpty());
    EXPECT_TRUE(form->SpNavigator->scheda(1)->isVisible());
    EXPECT_FALSE(form->SpNavigator->scheda(2)->isVisible());
    ASSERT_TRUE(form->SpNavigator->cella(20));
    EXPECT_FALSE(form->SpNavigator->cella(21));
    EXPECT_FALSE(form->BtIndietro->isVisible());

    // Blocks count from 0, so block 1 begins at 11 and its tenth position is 20, the last one.
    QTest::mouseClick(form->SpNavigator->scheda(1), Qt::LeftButton);
    EXPECT_EQ(cap().IndiceDomSimCap, 11);
    QTest::mouseClick(form->SpNavigator->posizione(10), Qt::LeftButton);
    EXPECT_EQ(cap().IndiceDomSimCap, 20);
    EXPECT_FALSE(form->BtAvanti->isVisible());
    key(Qt::Key_Right);
    EXPECT_EQ(cap().IndiceDomSimCap, 20);
    auto* strip = form->SpNavigator->findChild<QWidget*>(QStringLiteral("GridDom"));
    // The strip itself reacts to a press, with no release needed. The block shown begins at 11 and
    // this point lies in its second cell, which gives 12.
    QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, QPoint(500, 10));
    EXPECT_EQ(cap().IndiceDomSimCap, 12);

    form->close();
    EXPECT_EQ(studentSession().IdLingua, 2);
    const QString log = todayLog();
    EXPECT_TRUE(log.contains("TFormSimCap.FormShow() > Show form simulazione esame CAP")) << log.toStdString();
    EXPECT_TRUE(log.contains("TFormSimCap.FormShow() > Close form simulazione esame CAP"));
}

TEST_F(FormSimCapTest, ChoicesByKeyAndClickWithTheirGuardAndTheMoveOn) {
    apri();
    QTest::keyPress(form.get(), Qt::Key_2);
    EXPECT_EQ(cap().svolta(1, 2), QString()) << "chosen on release";
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_2, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(form.get(), &repeat);
    EXPECT_EQ(cap().svolta(1, 2), QString()) << "auto-repeat is ignored";
    QTest::keyRelease(form.get(), Qt::Key_2);
    EXPECT_EQ(cap().svolta(1, 2), "V");
    // Key 2 belongs to index 1. Choosing a statement marks it V and the others of the question F,
    // since a question takes one choice.
    EXPECT_EQ(form->BtVero[1]->property("scelta").toString(), "V");
    EXPECT_EQ(form->BtVero[0]->property("scelta").toString(), "F");
    // The move to question 2 does not happen inside the key event, so it is awaited.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cap().IndiceDomSimCap == 2; }, 20000)) << cap().IndiceDomSimCap;

    // The keys above were sent without the helper, so the clock has to be moved by hand before the
    // next choice.
    clock.clock.advanceMs(250);
    // Both clicks come at the same clock time, so the second falls inside the guard and the first
    // choice stays.
    QTest::mouseClick(form->BtVero[0], Qt::LeftButton);
    QTest::mouseClick(form->BtVero[0], Qt::LeftButton);
    EXPECT_EQ(cap().svolta(2, 1), "V") << "a second click within 200 ms is ignored";

    clock.clock.advanceMs(250);
    cap().NavigaDomSim(3);
    // Moving alone does not load the question. This reads it, and the number of its true statement
    // used below comes from that reading.
    cap().LetturaDomandaDaDb();
    key(Qt::Key_G);
    key(Qt::Key_S);
    // The two are questions 1 and 2. Neither key has added an answer to question 3.
    EXPECT_EQ(cap().TotaleSvolteCap, 2) << "G and S only with developer diagnostics";

    testDebuggerProbe().debugger = true;
    // Kept in a local because the model's value changes with the question, and the choice may move
    // the sheet on.
    const int vera = cap().NumAffermazGiustaCap;
    ASSERT_GE(vera, 1);
    key(Qt::Key_G);
    EXPECT_EQ(cap().svolta(3, vera), "V");
    cap().NavigaDomSim(3);
    cap().LetturaDomandaDaDb();
    key(Qt::Key_S);
    EXPECT_EQ(cap().svolta(3, vera), "F") << "S chooses a false statement";
}

TEST_F(FormSimCapTest, QuestionWithoutATrueStatementIsReportedByG) {
    testDebuggerProbe().debugger = true;
    apri();
    ClientDataSet& master = session.CdsMaster();
    // All three statements of question 1 become false in the master data, so no true one is left
    // to find.
    for (int k = 1; k <= 3; ++k) {
        ASSERT_TRUE(master.Locate(QStringLiteral("Id"), cap().ArrDomandeCAPB[1][k].IdMaster));
        ASSERT_TRUE(master.Edit());
        ASSERT_TRUE(master.FieldByName(QStringLiteral("Risposta")).SetAsBoolean(false));
        ASSERT_TRUE(master.Post());
    }
    // The page was read before the change. Clicking its own position reads it again, and the
    // number of the true statement drops to 0.
    QTest::mouseClick(form->SpNavigator->posizione(1), Qt::LeftButton);
    EXPECT_EQ(cap().NumAffermazGiustaCap, 0);
    key(Qt::Key_G);
    EXPECT_TRUE(boxes->shownTexts().join('\n').contains("NumAffermazGiustaCap non valido! 0"));
    EXPECT_EQ(cap().TotaleSvolteCap, 0) << "nothing chosen";
}

TEST_F(FormSimCapTest, SummaryTurnsFourPagesAndLeadsToAQuestion) {
    apri();
    key(Qt::Key_1);
    key(Qt::Key_Escape);
    ASSERT_TRUE(form->SpRiepilogo_KB->isVisible());
    auto* v = form->ScrollScheda_KB->widget()->findChild<QLabel*>(QStringLiteral("v1_1"));
    ASSERT_TRUE(v);
    EXPECT_FALSE(form->ScrollScheda_KB->widget()->findChild<QLabel*>(QStringLiteral("a12_2"))->text().isEmpty());
    EXPECT_EQ(pagina(), 0);
    EXPECT_FALSE(form->BtUp_KB->isEnabled());
    // Pages lie 545 pixels apart, but the last stops at 1634 and not at 3 * 545 = 1635, where the
    // scroll range ends. A fourth step stays there.
    const int pages[] = {545, 1090, 1634, 1634};
    for (const int expected : pages) {
        key(Qt::Key_Down);
        EXPECT_EQ(pagina(), expected);
    }
    EXPECT_FALSE(form->BtDown_KB->isEnabled());
    // Going back from 1634 lands on 1090 and not on 1634 - 545 = 1089, so pages have fixed starts
    // and are not found by subtraction.
    const int back[] = {1090, 545, 0};
    for (const int expected : back) {
        QTest::mouseClick(form->BtUp_KB, Qt::LeftButton);
        EXPECT_EQ(pagina(), expected);
    }
    EXPECT_FALSE(form->BtUp_KB->isEnabled());
    ruota(-120);
    EXPECT_EQ(pagina(), 545) << "the wheel turns a page";
    ruota(120);
    EXPECT_EQ(pagina(), 0);

    // A click on a statement leads to its question. The second part of the name makes no
    // difference to the position, which is 12.
    QTest::mouseClick(form->ScrollScheda_KB->widget()->findChild<QLabel*>(QStringLiteral("a12_2")), Qt::LeftButton);
    EXPECT_FALSE(form->SpRiepilogo_KB->isVisible());
    EXPECT_EQ(cap().IndiceDomSimCap, 12);
    ruota(-120);
    EXPECT_EQ(cap().IndiceDomSimCap, 12) << "the wheel does nothing else";
}

TEST_F(FormSimCapTest, EndedSheetIsStoredAndTheDialogOffersWhatIsLeft) {
    // The sheet must not move by itself here, because the loop below steps to the right after each
    // answer and would otherwise skip questions.
    ScopedBaseOption advance(QStringLiteral("PAutoAvanzaAllaRisposta"), QStringLiteral("Disabilitato"));
    testDebuggerProbe().debugger = true;
    // The small bank holds one sheet: once it is taken, fewer than 60 statements are left undone,
    // until the results window (here) finds them undone again.
    risultati = [this] { tuttoSvolto(false); };
    // Two answers for one sheet: the first opens the results, after which the dialog comes back
    // and takes the second.
    boxes->pushAnswer(QStringLiteral("Risultati"));
    boxes->pushAnswer(QStringLiteral("Uscita"));
    apri();
    // With a debugger reported the sheet starts at two minutes in place of thirty.
    EXPECT_EQ(form->LbTimeCap->text(), "02:00");
    const int before = history();
    for (int t = 1; t <= 20; ++t) {
        key(Qt::Key_G);
        key(Qt::Key_Right);
    }
    EXPECT_TRUE(cap().SkCapCompletata);
    key(Qt::Key_Escape);
    EXPECT_TRUE(form->BtConferma->isEnabled());
    key(Qt::Key_Return);
    ASSERT_EQ(boxes->shownDialogs().size(), 2);
    EXPECT_EQ(boxes->shownDialogs()[0].buttons, QStringList({"Risultati", "Uscita"}));
    EXPECT_TRUE(boxes->shownDialogs()[0].text.contains("Non hai commesso errori!"));
    // What can be offered is worked out again at each showing. The results hook has cleared the
    // exam dates in between, so Nuova now appears.
    EXPECT_EQ(boxes->shownDialogs()[1].buttons, QStringList({"Nuova", "Risultati", "Uscita"}));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(calls, QStringList{"clear"});
    EXPECT_EQ(history(), before + 1);
    EXPECT_EQ(form->SchedeEsameCapSvolte, session.CdsStoricoSchede()->FieldByName("NumScheda").AsInteger());

    // Nothing answered: every question is an error, and there is a review.
    tuttoSvolto(true);
    boxes.reset();
    boxes = std::make_unique<DialogScript>();
    boxes->pushAnswer(QStringLiteral("Uscita"));
    apri();
    key(Qt::Key_Escape);
    key(Qt::Key_Return);
    ASSERT_EQ(boxes->shownDialogs().size(), 1);
    EXPECT_EQ(boxes->shownDialogs()[0].buttons, QStringList({"Correzione", "Risultati", "Uscita"}));
    // Errors are counted by question, so an empty sheet has 20 and not 60.
    EXPECT_TRUE(boxes->shownDialogs()[0].text.contains("Hai commesso 20 errori."));
}

TEST_F(FormSimCapTest, SheetThatCannotBeComposedClosesTheWindow) {
    // Too few Blocchi for twenty questions.
    ClientDataSet& archive = *session.CdsAllievo();
    archive.SetFiltered(false);
    // Deleting starts at the end and leaves 30 statements, half of the 60 that twenty questions of
    // three need.
    archive.Last();
    while (archive.RecordCount() > 30)
        ASSERT_TRUE(archive.Delete());
    boxes->pushAnswer(QStringLiteral("OK"));
    apri();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 20000));
    EXPECT_FALSE(form->TimerCap->isActive());
    ASSERT_FALSE(boxes->shownDialogs().isEmpty());
    EXPECT_TRUE(boxes->shownDialogs()[0].text.contains("Impossibile avviare la scheda d'esame"));
    // The reason also goes to the log, under the name of the step that failed, so it outlives the
    // message box.
    EXPECT_TRUE(todayLog().contains("TFormSimCap.StartNuovaSchedaSimCap > Problema di avvio scheda CAP-B"));
}

} // namespace
