// Also the screenshot command of the exam sheet: run
//     QT_QPA_PLATFORM=offscreen build/tests/examsheet/test_examsheet --gtest_filter='*Screenshots*'
// and find domanda.png, riepilogo.png and esito.png in build/tests/examsheet/screenshots/.
#include "engine/ExamSheetFixture.h"

#include "core/DisplayState.h"
#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "engine/ExamDispatcher.h"
#include "quiz/EngineForms.h"
#include "quiz/FormSchedaEsame.h"
#include "shell/FrmDebug.h"
#include "students/QuizFiles.h"
#include "widgets/MessageDialog.h"
#include "widgets/ModalShow.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

// Drives the real exam window with simulated clicks and keys, on a student opened for mqAuto. What
// the window asks of the rest of the program lands in `calls`, `audio` and `reviewCaption`.
class FormSchedaEsameTest : public ExamSheetTest {
protected:
    void SetUp() override {
        ExamSheetTest::SetUp();
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PEnableMenuInterno"), QStringLiteral("Disabilitata"));
        // The student has to be open before the window is shown, because showing it composes the
        // sheet for the mode then open. A test that wants another mode closes the window, opens
        // the student again and shows it.
        openStudent(mqAuto);
        form = std::make_unique<TFormSchedaEsame>();
        THooksSchedaEsame hooks;
        hooks.correzione = [this] {
            // What the quiz form's review does with the scored sheet: the first wrong question.
            calls << QStringLiteral("correzione");
            scoring.ProgressivoErrori = 1;
            TNavigaHooks naviga;
            naviga.revisioneVisibile = [] { return true; };
            naviga.didascaliaRevisione = [this](const QString& caption) { reviewCaption = caption; };
            scoring.NavigaDomandaEsame(scoring.ArrErroriEsame[1] + 100, naviga);
        };
        // The caption doubles as the flag of an open review: a test that runs several sheets must
        // clear it between them.
        hooks.correzioneVisibile = [this] { return !reviewCaption.isEmpty(); };
        hooks.clearInterfaccia = [this] { calls << QStringLiteral("clear"); };
        hooks.nomeAllievo = [] { return QStringLiteral("Rossi Maria"); };
        hooks.suonaAudio = [this](TLinguaggioId lingua) {
            // The question the audio would play: the master's current record.
            audio << QStringLiteral("%1:%2").arg(lingua).arg(
                session.CdsMaster().FieldByName(QStringLiteral("Id")).AsInteger());
        };
        form->collega(servizi, hooks);
        form->show();
    }

    QPushButton* button(const QString& name) { return form->findChild<QPushButton*>(name); }
    // Stops at a button that does not exist, so a click on a name also checks that the button is
    // there. The test clock moves on 250 ms first, so no two presses carry the same time.
    void click(QPushButton* b) {
        ASSERT_TRUE(b);
        clock.clock.advanceMs(250);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void key(int k) {
        clock.clock.advanceMs(250);
        QTest::keyClick(form.get(), Qt::Key(k));
    }
    // Answers the question shown right, with the V and F keys.
    void answerShown(bool right = true) { key(rightAnswer(model().IndiceDomSim) == right ? Qt::Key_V : Qt::Key_F); }
    SchedaEsameModel& model() { return *form->modello(); }

    // Answers every question, wrong where `wrong` says, opens the summary and ends the sheet.
    void answerAllAndEnd(const QList<int>& wrong) {
        // `q` matches the question shown only if the sheet stands on question 1 when this starts:
        // each answer goes to the question on screen, and the automatic advance brings up the
        // next.
        for (int q = 1; q <= model().NumDomXSkd_Sim; ++q)
            answerShown(!wrong.contains(q));
        click(form->Bt_FineSk);
        click(form->BtConferma);
    }

    // Runs `drive` once the window shows a composed sheet with its countdown running.
    void whenSheetStarts(std::function<void()> drive) {
        // A modal window keeps its caller blocked until it closes, so the steps that drive it must
        // be armed beforehand and run from inside its event loop.
        auto* poll = new QTimer(form.get());
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [this, poll, drive] {
            if (!form->isVisible() || !form->TimerSim->isActive())
                return;
            // Stopped before `drive` runs, since a dialog opened there turns the event loop again
            // and another tick would start the steps twice. The deletion is deferred, so the
            // captured values outlive the call.
            poll->deleteLater();
            poll->stop();
            drive();
        });
        poll->start();
    }

    std::unique_ptr<TFormSchedaEsame> form;
    QStringList calls;
    QStringList audio;
    QString reviewCaption;
};

TEST_F(FormSchedaEsameTest, QuestionPageShowsCountdownNavigatorAndAnswers) {
    EXPECT_EQ(form->LbTimeSim->text(), "20:00");
    EXPECT_EQ(form->Lb_NumDomSim->text(), "Domanda 1 di 30");
    EXPECT_FALSE(form->LbQuiz->text().isEmpty());
    EXPECT_FALSE(form->BtIndietro->isEnabled());
    ASSERT_TRUE(button("PnGroup3"));
    // Groups hold ten questions each: 30 questions make three group buttons, and the question
    // buttons go from 1 to 10 while the first group is open.
    EXPECT_EQ(button("PnGroup2")->text(), "11-20");
    EXPECT_FALSE(button("PnGroup4"));
    EXPECT_TRUE(button("PnChecks10"));
    EXPECT_FALSE(button("PnChecks11"));

    click(button("PnGroup3"));
    EXPECT_EQ(form->Lb_NumDomSim->text(), "Domanda 21 di 30");
    click(button("PnChecks25")); // question buttons move only with their option on
    EXPECT_EQ(model().IndiceDomSim, 21);

    click(form->BtVero);
    EXPECT_EQ(model().svolta(21), "V");
    EXPECT_EQ(model().IndiceDomSim, 22) << "auto-advance";
    key(Qt::Key_Left);
    // The left arrow has brought back question 21, and its stored answer shows as the pressed
    // button.
    EXPECT_TRUE(form->BtVero->isChecked());
    click(form->BtVero);
    EXPECT_FALSE(model().risposta(21)) << "the pressed answer clicked again is taken back";
    EXPECT_EQ(model().IndiceDomSim, 22) << "auto-advance after any click";
    key(Qt::Key_Left);
    EXPECT_FALSE(form->BtVero->isChecked() || form->BtFalso->isChecked());
}

TEST_F(FormSchedaEsameTest, LayoutFollowsTheScreenMode) {
    struct Case {
        TvtScreenMode mode;
        int width, figureWidth, figureHeight;
    };
    for (const Case& c : {Case{smNormal, 1024, 200, 200}, Case{smWide, 1280, 300, 255}, Case{smFilm, 1366, 355, 255}}) {
        // The layout is taken when the window is shown, hence the close and show after each change
        // of mode.
        displayState().vtScreenMode = c.mode;
        form->close();
        form->show();
        EXPECT_EQ(form->width(), c.width) << enumName(c.mode).toStdString();
        EXPECT_EQ(form->height(), 768);
        EXPECT_EQ(QSize(form->FigMaxWidth, form->FigMaxHeight), QSize(c.figureWidth, c.figureHeight));
        // Not every question has a figure. One that has is scaled until one side meets its limit:
        // in smWide it is 300 wide or 255 high.
        if (!form->JPGfigura->pixmap().isNull()) {
            const QSize figure = form->JPGfigura->pixmap().size();
            EXPECT_TRUE(figure.width() == c.figureWidth || figure.height() == c.figureHeight);
        }
    }
}

TEST_F(FormSchedaEsameTest, SummaryRefusesAnIncompleteSheetAndCarriesBookmarks) {
    // Leaves question 30 on screen and unanswered, one short of a sheet that may end.
    for (int q = 1; q <= 29; ++q)
        answerShown();
    ASSERT_EQ(model().TotaleSimSvolte, 29);
    click(form->ImgIconaBm); // bookmark on the question page (question 30)
    key(Qt::Key_Escape);
    ASSERT_TRUE(form->SpRiepilogo->isVisible());
    EXPECT_FALSE(form->BtConferma->isEnabled());
    EXPECT_EQ(form->BtConferma->text(), "TERMINA ESAME");
    auto* row30 = form->ScrollBoxQuiz->findChild<QWidget*>("PnCella_30");
    ASSERT_TRUE(row30);
    EXPECT_TRUE(row30->findChild<QPushButton*>("JfBtFlg")->isChecked());
    click(form->ScrollBoxQuiz->findChild<QWidget*>("PnCella_3")->findChild<QPushButton*>("JfBtFlg"));

    // The record count is the proof that Enter saved nothing: an ended sheet adds one record to
    // the history.
    const qsizetype historyBefore = session.CdsStoricoSchede()->RecordCount();
    key(Qt::Key_Return);
    EXPECT_TRUE(form->SpRiepilogo->isVisible()) << "Enter does not end an incomplete sheet";
    EXPECT_EQ(session.CdsStoricoSchede()->RecordCount(), historyBefore);

    click(form->BtModifica);
    EXPECT_FALSE(form->SpRiepilogo->isVisible());
    click(button("PnGroup1"));
    // The group button lands on question 1, so two steps to the right reach question 3, whose row
    // was flagged in the summary.
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    EXPECT_EQ(model().IndiceDomSim, 3);
    EXPECT_TRUE(form->ImgIconaBm->isChecked()) << "the bookmark set on the row shows on the question";
}

TEST_F(FormSchedaEsameTest, EndedSheetGoesToTheReviewOfItsFirstError) {
    const qsizetype historyBefore = session.CdsStoricoSchede()->RecordCount();
    // Queued before the sheet ends, because the result dialog opens inside the last click and
    // takes its answer from the script.
    boxes->pushAnswer(QStringLiteral("Correzione"));
    answerAllAndEnd({4, 9});

    ASSERT_EQ(boxes->shownDialogs().size(), 1);
    const ShownDialog& dialog = boxes->shownDialogs().front();
    EXPECT_EQ(dialog.caption, "Simulazione quiz fac-simile esame");
    EXPECT_TRUE(dialog.text.contains("Hai commesso 2 errori.")) << dialog.text.toStdString();
    EXPECT_EQ(dialog.buttons, QStringList({"Correzione", "Nuova", "Risultati", "Uscita"}));
    EXPECT_EQ(calls, QStringList{"correzione"});
    // Error 1 of 2, with the number of the question in brackets: question 4 comes before question
    // 9.
    EXPECT_EQ(reviewCaption, "Revisione errore della domanda n. 1/2 (4)");
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->TimerSim->isActive());

    // Both files, read back from the disk, agree with the sheet and with each other.
    ClientDataSet history;
    ASSERT_TRUE(history.LoadFromFile(GetNameArkStorico(studentSession().CodiceAllievo)));
    ASSERT_EQ(history.RecordCount(), historyBefore + 1);
    history.Last();
    const QString list = history.FieldByName("List_IdMaster_Risp_Ok").AsString();
    // Each question takes 13 characters: two brackets, three underscores, two digits of position,
    // four of IdMaster, the answer given and the outcome. Question 4 therefore starts at offset
    // 39, and 30 questions make 390.
    ASSERT_EQ(list.size(), 30 * 13);
    for (int q = 1; q <= 30; ++q) {
        const TDomandaEsame& d = session.ArrDomandeEsame()[q];
        // The last letter is the outcome, not the answer: V for a right one, F for a wrong one,
        // here only at 4 and 9. The answer given stands just before it.
        EXPECT_EQ(list.mid((q - 1) * 13, 13), QStringLiteral("[%1_%2_%3_%4]")
                                                  .arg(q, 2, 10, QLatin1Char('0'))
                                                  .arg(d.IdMaster, 4, 10, QLatin1Char('0'))
                                                  .arg(d.Svolta, (q == 4 || q == 9) ? "F" : "V"));
    }
    EXPECT_EQ(history.FieldByName("ErrScheda").AsInteger(), 2);
    EXPECT_EQ(history.FieldByName("TotDomande").AsInteger(), 30);
    ClientDataSet archive;
    ASSERT_TRUE(archive.LoadFromFile(GetNameArkAllievo(studentSession().CodiceAllievo)));
    // In the archive, the record with nRec 1 carries in Data the same sheet number as the
    // history's last record; both are 1 after this sheet.
    ASSERT_TRUE(archive.Locate("nRec", 1));
    EXPECT_EQ(history.FieldByName("NumScheda").AsInteger(), archive.FieldByName("Data").AsInteger());
    EXPECT_EQ(history.FieldByName("NumScheda").AsInteger(), 1);
}

TEST_F(FormSchedaEsameTest, DispatcherGoesBackToTheMenuUnlessTheReviewOrTheInternalMenuFollows) {
    // The dispatcher must open the window itself, modally, so the one shown by the fixture is
    // closed first.
    form->close();
    struct Case {
        const char* choice;
        const char* internalMenu;
        bool menu;
    };
    // The menu comes back only in the first case; each of the others changes one condition, the
    // review or the internal menu, and that alone must hold it back.
    for (const Case& c : {Case{"Uscita", "Disabilitata", true}, Case{"Correzione", "Disabilitata", false},
                          Case{"Uscita", "Abilitata", false}}) {
        SCOPED_TRACE(std::string(c.choice) + " " + c.internalMenu);
        // The second case leaves a caption behind. Uncleared, it would hide the menu in the third
        // case for the wrong reason.
        reviewCaption.clear();
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PEnableMenuInterno"), QString::fromLatin1(c.internalMenu));
        boxes->pushAnswer(QString::fromLatin1(c.choice));
        bool sheetTaken = false;
        whenSheetStarts([&] {
            // Stays false if the polling timer never found a running sheet, so the check below
            // also proves that the window was really driven.
            sheetTaken = form->isModal();
            answerAllAndEnd({2});
        });
        bool menu = false;
        TDispatcherHooks hooks; // the real window, found by its name, shown modally
        hooks.finestra = finestraEsameDiProgramma;
        // Returns only when the window has closed, which `answerAllAndEnd` brings about through
        // the scripted answer.
        hooks.mostraModale = [](QWidget* window) { showModal(window); };
        hooks.correzioneVisibile = [this] { return !reviewCaption.isEmpty(); };
        hooks.gotoMenuGenerale = [&] { menu = true; };
        EXPECT_TRUE(AvviaSimulazioneEsame(scoring, random, hooks));
        EXPECT_TRUE(sheetTaken);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(menu, c.menu);
    }
}

// A click or key queued before the sheet opens reaches it only once the sheet is complete: the
// draw lets no event run, so no question can take an answer the student never saw.
TEST_F(FormSchedaEsameTest, NoEventRunsWhileTheSheetIsComposed) {
    form->close();
    bool fired = false;
    // A zero timer fires on the first pass of the event loop, so `fired` tells whether `show()`
    // let one happen.
    QTimer::singleShot(0, [&] { fired = true; });
    form->show();
    EXPECT_FALSE(fired);
    EXPECT_TRUE(form->TimerSim->isActive());
    EXPECT_EQ(model().ContaSimEsame(), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fired);
}

TEST_F(FormSchedaEsameTest, CqcSheetRunsNinetyMinutesInSevenGroups) {
    form->close();
    // 70 questions fill seven groups of ten, so the last button reads 61-70 and there is no
    // eighth.
    openStudent(mqCqc1M);
    form->show();
    EXPECT_EQ(form->LbTimeSim->text(), "90:00");
    EXPECT_EQ(form->Lb_NumDomSim->text(), "Domanda 1 di 70");
    EXPECT_EQ(button("PnGroup7")->text(), "61-70");
    EXPECT_FALSE(button("PnGroup8"));

    // The summary scrolls by whole rows: one step down puts row 2 at the top.
    key(Qt::Key_Escape);
    ASSERT_TRUE(form->SpRiepilogo->isVisible());
    QScrollBar* bar = form->ScrollBoxQuiz->verticalScrollBar();
    EXPECT_EQ(bar->value(), 0);
    key(Qt::Key_Down);
    // One press moves the bar by 195, the distance from row to row. Row 2 then sits at 196 in the
    // scrolled content, one pixel below the top edge.
    EXPECT_EQ(bar->value(), 195);
    auto* row2 = form->ScrollBoxQuiz->findChild<QWidget*>("PnCella_2");
    EXPECT_EQ(row2->y() - bar->value(), 1) << "the row's top margin";
    key(Qt::Key_Up);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(FormSchedaEsameTest, AudioPlaysTheQuestionShownInTheAskedLanguage) {
    studentSession().InfoCustomAllievo.LinguaTxtDom = liItaliano;
    studentSession().InfoCustomAllievo.LinguaCommnt = liTedesco;
    // Opens the second group at its first question, number 11, whose IdMaster is the one expected
    // in every entry of `audio`.
    click(button("PnGroup2"));
    const QString shown = QString::number(session.ArrDomandeEsame()[11].IdMaster);
    click(form->Bt_FineSk); // the summary reads every question of the master
    // Back on the question page the master must stand on question 11 again, or the audio would
    // play the last question the summary read.
    click(form->BtModifica);
    key(Qt::Key_D);
    click(form->BtAudio);
    QTest::mouseClick(form->LbQuiz, Qt::LeftButton);
    // In order of the three actions: the D key and the click on the text use LinguaTxtDom, giving
    // 0, while the audio button uses LinguaCommnt, giving 2.
    EXPECT_EQ(audio, QStringList({"0:" + shown, "2:" + shown, "0:" + shown}));

    audio.clear();
    studentSession().InfoCustomAllievo.LinguaCommnt = LiNoAudio;
    click(form->BtAudio);
    EXPECT_TRUE(audio.isEmpty());
}

TEST_F(FormSchedaEsameTest, TimeOutClosesTheSummaryAndNewSheetStartsAfresh) {
    // The only answer of the sheet. The 29 questions left blank count as errors when the time runs
    // out, which is the number the dialog must give.
    answerShown();
    // Set only to be looked for in the next sheet, which must start without it.
    model().SetDomBookFlag(5, true);
    click(form->Bt_FineSk);
    boxes->pushAnswer(QStringLiteral("Nuova"));
    // Moving the test clock does not close the sheet by itself: the window notices on its next
    // timer tick, which needs the event loop, so the wait below turns it.
    clock.clock.advanceMs(20 * 60 * 1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes->shownDialogs().isEmpty(); }, 20000));
    ASSERT_EQ(boxes->shownDialogs().size(), 1);
    const ShownDialog& dialog = boxes->shownDialogs().front();
    EXPECT_TRUE(dialog.text.contains("TEMPO SCADUTO! Hai commesso 29 errori.")) << dialog.text.toStdString();
    EXPECT_FALSE(form->SpRiepilogo->isVisible());

    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->LbTimeSim->text(), "20:00");
    EXPECT_EQ(model().ContaSimEsame(), 0);
    EXPECT_FALSE(model().segnalibro(5));
    EXPECT_TRUE(form->TimerSim->isActive());
}

TEST_F(FormSchedaEsameTest, ExitClosesTheWindowAndClearsTheQuizForm) {
    boxes->pushAnswer(QStringLiteral("Uscita"));
    click(form->Bt_FineSk);
    ASSERT_TRUE(form->BtConferma->isEnabled()) << "nothing answered: the sheet may end";
    click(form->BtConferma);
    ASSERT_EQ(boxes->shownDialogs().size(), 1);
    EXPECT_EQ(boxes->shownDialogs().front().buttons, QStringList({"Correzione", "Nuova", "Risultati", "Uscita"}));
    // Leaving with "Uscita" calls only the clearing hook; the review hook would have added its own
    // entry.
    EXPECT_EQ(calls, QStringList{"clear"});
    EXPECT_FALSE(form->isVisible());
}

TEST_F(FormSchedaEsameTest, MissingFigureIsReportedUnlessTheOptionSilencesIt) {
    int withFigure = 0;
    // Looks for the first question that has a figure, since the draw decides where one falls; zero
    // means none was found.
    for (int q = 1; q <= 30 && !withFigure; ++q) {
        model().VisualizzaDomandaEsame(q);
        if (!model().LetturaDomandaDaDb().figura.isEmpty())
            withFigure = q;
    }
    ASSERT_NE(withFigure, 0);
    ASSERT_TRUE(QDir(installPaths().PathSgn).removeRecursively());
    for (const char* word : {"Disabilitata", "Abilitata"}) {
        // Holds the option for one pass of the loop, so the second word does not build on the
        // first.
        ScopedBaseOption silence(QStringLiteral("PIgnoraFileExistFile"), QString::fromLatin1(word));
        const qsizetype before = boxes->shownDialogs().size();
        // Leaves the question before going back to it, so that its figure is looked up again under
        // the new option.
        click(button("PnGroup1"));
        click(button(QStringLiteral("PnGroup%1").arg((withFigure - 1) / 10 + 1)));
        // From the first question of the group to the wanted one. For question 17 the button is
        // PnGroup2, which shows 11, and six steps to the right follow.
        for (int q = ((withFigure - 1) / 10) * 10 + 1; q < withFigure; ++q)
            key(Qt::Key_Right);
        ASSERT_EQ(model().IndiceDomSim, withFigure);
        EXPECT_TRUE(form->JPGfigura->pixmap().isNull());
        // The count taken before the moves keeps a report from the first pass from being taken for
        // one of the second.
        const bool reported = boxes->shownDialogs().size() > before &&
                              boxes->shownDialogs().back().text.startsWith("Attenzione il file della figura");
        EXPECT_EQ(reported, QLatin1String(word) == QLatin1String("Disabilitata")) << word;
    }
}

TEST_F(FormSchedaEsameTest, DebugFillingRunsSheetAfterSheetUntilSwitchedOff) {
    // Set before the window is shown again, because the length of the countdown is fixed then: 2
    // minutes in place of 20.
    StatoDebug = 2;
    form->close();
    form->show();
    EXPECT_EQ(form->LbTimeSim->text(), "02:00");
    key(Qt::Key_A);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model().SkdfFromShowAut >= 2; }, 20000));
    // The same key switches the filling off. The count read next must then stand still for 100 ms
    // while the event loop keeps turning.
    key(Qt::Key_A);
    const int ended = model().SkdfFromShowAut;
    QTest::qWait(100);
    EXPECT_EQ(model().SkdfFromShowAut, ended);
    EXPECT_GE(session.CdsStoricoSchede()->RecordCount(), ended);
    // Sheets ended by the automatic filling bring up no result dialog, otherwise the run would
    // wait for an answer after the first.
    EXPECT_TRUE(boxes->shownDialogs().isEmpty());

    key(Qt::Key_X); // the sheet listed in the debug window
    ASSERT_TRUE(liveForm<TFrmDebug>());
    // Three lines come before the questions and one after them, so question 1 is item 3.
    ASSERT_EQ(liveForm<TFrmDebug>()->ListDebug->count(), 3 + 30 + 1);
    EXPECT_EQ(liveForm<TFrmDebug>()->ListDebug->item(1)->text(), "Composizione scheda:");
    EXPECT_EQ(liveForm<TFrmDebug>()->ListDebug->item(3)->text(), QStringLiteral("1) IdMaster: %1 - nRec: %2")
                                                                     .arg(session.ArrDomandeEsame()[1].IdMaster)
                                                                     .arg(session.ArrDomandeEsame()[1].nRecAl));
    // The fixture does not own this window, so the test deletes it to keep it from outliving the
    // test.
    delete liveForm<TFrmDebug>();
}

TEST_F(FormSchedaEsameTest, Screenshots) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/");
    ASSERT_TRUE(QDir().mkpath(folder));
    boxes.reset(); // the result dialog waits for the click below, so that it can be photographed
    // The sheet ends below with 13 of its 30 questions answered, which the summary refuses unless
    // this option allows it.
    ScopedBaseOption free(QStringLiteral("PDisableExitSimEs"), QStringLiteral("Disabilitato"));
    for (int q = 1; q <= 13; ++q)
        answerShown(q != 6);
    click(form->ImgIconaBm);
    QApplication::processEvents();
    EXPECT_TRUE(form->grab().save(folder + QStringLiteral("domanda.png")));
    click(form->Bt_FineSk);
    QApplication::processEvents();
    EXPECT_TRUE(form->grab().save(folder + QStringLiteral("riepilogo.png")));

    bool grabbed = false;
    // Armed before the click on BtConferma, which returns only once the result dialog has closed.
    // The timer fires inside the dialog's own event loop, takes the picture and presses "Uscita".
    QTimer::singleShot(300, [&] {
        auto* dialog = form->findChild<MessageDialog*>(QStringLiteral("DialogoEsito"));
        if (!dialog)
            return;
        grabbed = dialog->grab().save(folder + QStringLiteral("esito.png"));
        dialog->button(QStringLiteral("Uscita"))->click();
    });
    click(form->BtConferma);
    EXPECT_TRUE(grabbed);
    EXPECT_FALSE(form->isVisible());
}

} // namespace
