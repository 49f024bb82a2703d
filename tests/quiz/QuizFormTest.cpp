/*
 * Runs the quiz form as a student uses it, on the small demo tree: its layouts, the way in from
 * the main menu, practice answered by button and key, figures and audio, the check after thirty
 * answers, and the exam with the review of its errors. Tests enter either through startPractice,
 * which skips the menu, or through GotoMenuGenerale, which opens modal windows that a timer has to
 * answer while the call is still running. The form's session, the student session and the options
 * are shared state, so what one step answers or sets carries over to the next. Stored answers are
 * mostly read from a saved copy of the archive.
 */
#include "MenuFixture.h"

#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "engine/PendingWorkStore.h"
#include "platform/Compositing.h"
#include "quiz/BlockCheckPanel.h"
#include "quiz/FormSchedaEsame.h"
#include "settings/Opzioni.h"
#include "shell/LoginLinks.h"
#include "students/QuizFiles.h"
#include "support/FakeAudioPlayer.h"
#include "support/FakeClock.h"
#include "support/ScopedFake.h"
#include "widgets/SmoothPanel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>

namespace {

class QuizFormTest : public MenuTest {
protected:
    // Shows the quiz form and starts normal questions in mixed order, as the top menus do.
    void startPractice() {
        // The form is shown and its events are run before the order is chosen, because its
        // activation is handled there; that is also where an archive not yet open gets opened.
        simVr->show();
        QCoreApplication::processEvents();
        simVr->MenuOrdinamentoItemClick(1);
    }
    TExercise& exercise() { return simVr->Exercise(); }
    // Looks up the question now on the form in the master. The result holds only until the form
    // moves on, so ask again after each answer that brings a new question.
    bool rightAnswer() {
        return session().CdsMaster().Lookup("Id", {exercise().IdDomandaAllievo}, "Risposta").toBool();
    }
    // Picks the button that answers as asked: for a false statement rightAnswer() is false, so
    // right = true gives TbRispostaF and right = false gives TbRispostaV.
    QPushButton* answerButton(bool right) { return rightAnswer() == right ? simVr->TbRispostaV : simVr->TbRispostaF; }
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // A key as a person types it; the previous key's 300 ms are over.
    void typeKey(int key) {
        // Ends the key guard by calling its timer's handler directly, so that tests need not wait
        // out the interval.
        simVr->KeyDelayTimer();
        QTest::keyClick(simVr.get(), Qt::Key(key));
    }
    // The archive record as saved, whether or not the sequence's view still holds it.
    QVariant stored(int idMaster, const char* field) {
        // Looking the record up in a copy loaded from disk leaves the archive's current record and
        // view as they are, which matters in the middle of a sequence. Each call overwrites the
        // same file.
        const QString file = folder.file(QStringLiteral("copia.rkd"));
        ClientDataSet copy;
        EXPECT_TRUE(archive().SaveToFile(file) && copy.LoadFromFile(file));
        return copy.Lookup("IdMaster", {idMaster}, QLatin1String(field));
    }
};

// The expected sizes are in pixels. With the internal menu the top strip shrinks from 64 to 3 and
// the images are 370 high in both wide and film mode; without it the image height depends on the
// mode.
TEST_F(QuizFormTest, LayoutFollowsScreenModeAndInternalMenu) {
    struct Case {
        TvtScreenMode mode;
        const char* internalMenu;
        int leftWidth, imageHeight, topHeight;
    };
    const Case cases[] = {
        {smNormal, "Disabilitata", 547, 381, 64},
        {smWide, "Disabilitata", 712, 441, 64},
        {smWide, "Abilitata", 712, 370, 3},
        {smFilm, "Abilitata", 808, 370, 3},
    };
    for (const Case& c : cases) {
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PEnableMenuInterno"), QLatin1String(c.internalMenu));
        simVr->AdattaLayoutSchermo(c.mode);
        EXPECT_EQ(simVr->PnLeft->width(), c.leftWidth) << c.mode;
        EXPECT_EQ(simVr->SpImgQuiz->height(), c.imageHeight) << c.mode;
        EXPECT_EQ(simVr->SpImgHelp->height(), c.imageHeight) << c.mode;
        EXPECT_EQ(simVr->PanelTop->height(), c.topHeight) << c.mode;
        // QRect::bottom() is the last row inside the rectangle, y + height - 1, so adding 8 leaves
        // 7 free rows between the image panel and the text panel.
        EXPECT_EQ(simVr->SpTxtQuiz->y(), simVr->SpImgQuiz->geometry().bottom() + 8) << c.mode;
        // The form is not shown in this test, so isVisible() would be false for each widget;
        // isVisibleTo asks whether the button would show once its panel does.
        EXPECT_EQ(simVr->BtCorrMenu->isVisibleTo(simVr->SpDomEsame), c.topHeight == 3) << c.mode;
    }
}

// The longest statement and the longest help text of every demo master, in every language
// column, shown in every screen layout: each must show whole, with no scroll bar.
TEST_F(QuizFormTest, LongestTextsOfTheMastersShowWholeInEveryLayout) {
    struct Longest {
        QString file, question, help;
    };
    // One entry per master file. The longest text is measured in characters, across the four
    // language columns for the question and across the help and comment columns for the help; of
    // equal lengths the first is kept.
    QList<Longest> longest;
    for (const QFileInfo& file : QDir(demoTree->root()).entryInfoList({QStringLiteral("*.RKD")}, QDir::Files)) {
        ClientDataSet master;
        ASSERT_TRUE(master.LoadFromFile(file.filePath())) << master.ErrorString().toStdString();
        Longest entry{file.fileName(), {}, {}};
        for (master.First(); !master.Eof(); master.Next()) {
            for (const char* column : {"Testo", "Lingua1", "Lingua2", "Lingua3"}) {
                const QString text = master.FieldByName(QLatin1String(column)).AsString();
                if (text.size() > entry.question.size())
                    entry.question = text;
            }
            for (const char* column : {"Aiuto", "Commento"}) {
                const QString text = master.FieldByName(QLatin1String(column)).AsString();
                if (text.size() > entry.help.size())
                    entry.help = text;
            }
        }
        longest << entry;
    }
    // Without enough masters the loops below would have little or nothing to check and the test
    // would pass for no reason.
    ASSERT_GE(longest.size(), 5);

    simVr->show();
    simVr->MemoDom->show();
    const TvtScreenMode modes[] = {smNormal, smWide, smFilm};
    for (const char* internalMenu : {"Disabilitata", "Abilitata"}) {
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PEnableMenuInterno"), QLatin1String(internalMenu));
        for (const TvtScreenMode mode : modes) {
            // The layout goes first and the texts after it, so that each text is placed in the box
            // size of the mode under test.
            simVr->AdattaLayoutSchermo(mode);
            for (const Longest& entry : longest) {
                // The broken bar of the three-statement kinds adds a line break in CAP-B.
                studentSession().ModoQuiz = entry.question.contains(QChar(0xA6)) ? mqCapB : mqAuto;
                simVr->VisualizzaTestoDomanda(entry.question);
                simVr->mostraCommento(entry.help);
                // Pending layout work has to be done before the document height and the scroll
                // range are read.
                QCoreApplication::processEvents();
                for (QTextBrowser* box : {simVr->MemoDom, simVr->MemoHelp}) {
                    const std::string where = entry.file.toStdString() + " " + box->objectName().toStdString() +
                                              " mode " + std::to_string(mode) + " menu " + internalMenu;
                    // The height and the scroll range show that nothing is cut off; the lower
                    // limit of 14 pixels on the font keeps a text from passing merely by being
                    // shrunk until it fits.
                    EXPECT_LE(box->document()->size().height(), box->contentsRect().height()) << where;
                    EXPECT_EQ(box->verticalScrollBar()->maximum(), 0) << where;
                    EXPECT_GE(box->font().pixelSize(), 14) << where;
                }
            }
        }
    }
    studentSession().ModoQuiz = mqAuto;
}

TEST_F(QuizFormTest, LayoutIsTheSameWhetherThePanelsHaveCaptionsYet) {
    // The form is laid out again on every show, by then with the captions of the last question.
    const auto places = [this] {
        return QList<QRect>{simVr->PnBtnRisposta->geometry(), simVr->MemoDom->geometry(),
                            simVr->FiDomFigura->geometry(), simVr->FiComFigura->geometry(),
                            simVr->MemoHelp->geometry()};
    };
    // The same mode is laid out twice, first with empty captions and then with set ones, so a
    // difference in the rectangles can only come from the captions.
    for (SmoothPanel* panel : {simVr->SpImgQuiz, simVr->SpTxtQuiz, simVr->SpImgHelp, simVr->SpTxtHelp})
        panel->setCaption(QString());
    simVr->AdattaLayoutSchermo(smFilm);
    const QList<QRect> uncaptioned = places();
    for (SmoothPanel* panel : {simVr->SpImgQuiz, simVr->SpTxtQuiz, simVr->SpImgHelp, simVr->SpTxtHelp})
        panel->setCaption(QStringLiteral("Domande"));
    simVr->AdattaLayoutSchermo(smFilm);
    EXPECT_EQ(places(), uncaptioned);
}

TEST_F(QuizFormTest, MenuChoiceShowsTheFirstQuestionAndTheMenuButtonGoesBack) {
    // GotoMenuGenerale does not return while the menu is up, so the keys are sent from the timer
    // inside whileModal: 1 for normal questions, 6 for mixed order, Enter to confirm.
    whileModal(
        menu.get(),
        [this] {
            for (int key : {Qt::Key_1, Qt::Key_6, Qt::Key_Return})
                releaseKey(menu.get(), key);
        },
        [this] { simVr->GotoMenuGenerale(); });
    EXPECT_TRUE(simVr->isVisible());
    EXPECT_EQ(studentSession().TipoSequenza, tsNormale);
    EXPECT_EQ(simVr->SpTxtQuiz->caption(), QStringLiteral("Domande normali miste"));
    EXPECT_EQ(simVr->MenuOrdinamento->text(), QStringLiteral("ORDINE MISTO")) << "the order menu says what runs";
    EXPECT_FALSE(simVr->MemoDom->toPlainText().trimmed().isEmpty());
    EXPECT_EQ(simVr->Exercise().ProgressivoDomanda, 1);

    // Going back to the menu and leaving it with Esc logs the student out, which hides the form
    // and closes his archive.
    whileModal(
        menu.get(), [this] { releaseKey(menu.get(), Qt::Key_Escape); }, [this] { simVr->BtMenu->click(); });
    EXPECT_FALSE(simVr->isVisible());
    EXPECT_FALSE(studentSession().ArchivioAllievoAperto);
}

// The first show fades in only where fades are chosen and the display shows them, and the first
// question is loaded under the fade: the student waits for nothing but the fade.
TEST_F(QuizFormTest, TheFirstShowFadesInOnlyWhereTheFadeIsSeenAndTheQuestionComesUnderIt) {
    struct Case {
        const char* setting;
        int translucency;
        bool fades;
    };
    // Only the second case may fade: it has both the setting and the compositor. Each of the
    // others lacks one of the two.
    for (const Case& c : {Case{"Disabilitata", 1, false}, Case{"Abilitata", 1, true}, Case{"Abilitata", 0, false}}) {
        SCOPED_TRACE(std::string(c.setting) + (c.translucency ? " with" : " without") + " a compositor");
        platform::setWindowTranslucencyForTesting(c.translucency);
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PImgsFormsFade"), QLatin1String(c.setting));
        simVr->setWindowOpacity(0); // as never shown
        whileModal(
            menu.get(),
            [this] {
                for (int key : {Qt::Key_1, Qt::Key_6, Qt::Key_Return})
                    releaseKey(menu.get(), key);
            },
            [this] { simVr->GotoMenuGenerale(); });
        // Checked before the fade is waited for: the question has to be there already while the
        // window is still partly transparent.
        EXPECT_FALSE(simVr->MemoDom->toPlainText().trimmed().isEmpty());
        EXPECT_EQ(simVr->windowOpacity() < 1.0, c.fades);
        EXPECT_EQ(simVr->TmFade->isActive(), c.fades);
        // WaitForMoreEvents sleeps until something arrives instead of spinning; the running fade
        // timer makes sure that something does.
        while (simVr->TmFade->isActive())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        EXPECT_DOUBLE_EQ(simVr->windowOpacity(), 1.0);
        // Hidden again so that the next case goes through a new show.
        simVr->hide();
    }
    platform::setWindowTranslucencyForTesting(-1);
}

TEST_F(QuizFormTest, ActivationOpensTheExistingArchiveAndBuildsOnlyAMissingOne) {
    ASSERT_EQ(answerTopic(QString(), QStringLiteral("Normali"), 2), 2);
    // The two answers must be on disk before the open flag is cleared, because the form then reads
    // the archive from its file. Had it built a new one instead, the count below would be 0.
    ASSERT_TRUE(session().SaveDatabaseAllievo());
    studentSession().ArchivioAllievoAperto = false;
    simVr->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(studentSession().ArchivioAllievoAperto);
    int done = 0;
    for (archive().First(); !archive().Eof(); archive().Next())
        done += archive().FieldByName(QStringLiteral("dtNormali")).IsNull() ? 0 : 1;
    EXPECT_EQ(done, 2); // the answers are still there
    simVr->hide();

    studentSession().ArchivioAllievoAperto = false;
    // Student 2 has no archive file, and the assertion below proves it, so the file found after
    // the show was made by the form's activation.
    studentSession().CodiceAllievo = 2;
    ASSERT_FALSE(QFile::exists(GetNameArkAllievo(2)));
    simVr->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(studentSession().ArchivioAllievoAperto);
    EXPECT_TRUE(QFile::exists(GetNameArkAllievo(2)));
    simVr->hide();
}

TEST_F(QuizFormTest, CloseAsksAndNoKeepsTheForm) {
    simVr->show();
    QCoreApplication::processEvents();
    // The answer is queued before the call, since close() asks its question and takes the answer
    // before it returns. Each close() uses up one.
    boxes.pushAnswer(QStringLiteral("No"));
    EXPECT_FALSE(simVr->close());
    EXPECT_TRUE(simVr->isVisible());
    boxes.pushAnswer(QStringLiteral("Si"));
    EXPECT_TRUE(simVr->close());
    ASSERT_EQ(boxes.shownDialogs().size(), 2);
    EXPECT_EQ(boxes.shownDialogs()[0].caption, QStringLiteral("Uscita da Vantorigo"));
}

// The school's share cut off while the student practises: his answer waits on the station, the
// logout and a person's exit say so, and the answer reaches his archive once the share is back.
TEST_F(QuizFormTest, ALogoutDuringACutSaysWhereTheAnswersWait) {
    session().setStationStore(PendingWorkStore(folder.file(QStringLiteral("postazione"))));
    startPractice();
    // Noted before the click: a right answer moves the form on, and the id would then be that of
    // the next question.
    const int answered = exercise().IdDomandaAllievo;
    const QString schede = installPaths().PathAll;
    // Renaming the folder stands in for the cut share: paths beneath it stop existing while the
    // form still has the archive open.
    ASSERT_TRUE(QDir().rename(schede, folder.file(QStringLiteral("via"))));
    click(answerButton(true));
    QString context;
    simVr->LogOutAllievo(context);
    EXPECT_FALSE(studentSession().ArchivioAllievoAperto);
    const QString told = boxes.shownTexts().join('\n');
    EXPECT_TRUE(told.contains(QStringLiteral("conservate su questa postazione"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("anche dopo l'uscita dal programma"))) << told.toStdString();
    ASSERT_TRUE(loginLinks().waitingWorkNotice);
    EXPECT_FALSE(loginLinks().waitingWorkNotice().isEmpty());

    // The folder comes back before the delivery is asked for. After it the notice has to be empty,
    // and the archive is then read straight from its file, so an answer held only in memory would
    // not pass.
    ASSERT_TRUE(QDir().rename(folder.file(QStringLiteral("via")), schede));
    session().deliverWaitingWork();
    EXPECT_TRUE(loginLinks().waitingWorkNotice().isEmpty());
    ClientDataSet saved;
    ASSERT_TRUE(saved.LoadFromFile(GetNameArkAllievo(1)));
    EXPECT_FALSE(saved.Lookup("IdMaster", {answered}, QStringLiteral("dtNormali")).isNull());
}

TEST_F(QuizFormTest, ExamChoiceOpensAComposedSheetAndComesBackToTheMenu) {
    Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PEnableMenuInterno"), QStringLiteral("Disabilitata"));
    auto sheet = std::make_unique<TFormSchedaEsame>();
    int menus = 0;
    // Counts the places of the exam array that hold a real master id; the array is used from 1 to
    // 30, so a complete sheet gives 30.
    int composed = 0;
    bool sheetSeen = false;
    // Each time a modal window comes up: the first menu chooses the exam, the sheet (once its
    // countdown runs) is ended with "Uscita", and the menu it returns to logs out.
    QTimer poll;
    // The timer has no interval, so it also fires inside the event loops of the modal windows that
    // GotoMenuGenerale opens one after the other. The window that is visible tells which step has
    // been reached.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (menu->isVisible()) {
            ++menus;
            const QList<int> keys = menus == 1 ? QList<int>{Qt::Key_7, Qt::Key_Return} : QList<int>{Qt::Key_Escape};
            for (int key : keys)
                releaseKey(menu.get(), key);
        } else if (sheet->isVisible() && sheet->TimerSim->isActive() && !sheetSeen) {
            // Set before the clicks below, so that a tick arriving while the sheet closes does not
            // end it a second time.
            sheetSeen = true;
            for (int q = 1; q <= 30; ++q)
                composed += session().ArrDomandeEsame()[q].IdMaster > 0 ? 1 : 0;
            boxes.pushAnswer(QStringLiteral("Uscita"));
            sheet->Bt_FineSk->click();
            sheet->BtConferma->click();
        }
    });
    poll.start(0);
    // Returns only after the whole round of menu, sheet and menu again, so the checks below see
    // the final state.
    simVr->GotoMenuGenerale();
    poll.stop();

    EXPECT_TRUE(sheetSeen);
    EXPECT_EQ(studentSession().TipoSequenza, tsEsame);
    EXPECT_EQ(composed, 30);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(menus, 2) << "back to the main menu after the sheet";
    ASSERT_FALSE(boxes.shownDialogs().isEmpty());
    EXPECT_TRUE(boxes.shownDialogs().front().buttons.contains(QStringLiteral("Uscita")));
    EXPECT_TRUE(boxes.problems().isEmpty()) << boxes.problems().join('\n').toStdString();
}

TEST_F(QuizFormTest, AnswersByButtonAndKeysAndAWrongOneWaitsOnTheCorrection) {
    startPractice();
    ASSERT_EQ(exercise().ProgressivoDomanda, 1);
    EXPECT_FALSE(simVr->MemoDom->toPlainText().trimmed().isEmpty());
    EXPECT_TRUE(simVr->PnBtnRisposta->isVisible());
    EXPECT_TRUE(simVr->LbInfoQuiz->text().contains(QStringLiteral("1 / "))) << simVr->LbInfoQuiz->text().toStdString();

    // Each question's id is kept before it is answered, because stored() is asked for it after the
    // form has gone on.
    const int first = exercise().IdDomandaAllievo;
    click(answerButton(true));
    EXPECT_EQ(exercise().ProgressivoDomanda, 2) << "a right answer goes straight on";
    EXPECT_TRUE(stored(first, "rsNormali").toBool());
    EXPECT_FALSE(stored(first, "dtNormali").isNull());

    const int second = exercise().IdDomandaAllievo;
    // The key is the wrong one on purpose: F when the statement is true, V when it is false.
    typeKey(rightAnswer() ? Qt::Key_F : Qt::Key_V);
    EXPECT_TRUE(exercise().BloccoCommento);
    EXPECT_TRUE(simVr->BtOkCommento->isVisible());
    EXPECT_TRUE(simVr->SpNoVF->isVisible());
    // When the right answer is true the student chose false, so the mark over false has to show;
    // otherwise it must not.
    EXPECT_EQ(simVr->NoFalso->isVisibleTo(simVr->SpNoVF), rightAnswer()) << "the wrong choice is crossed out";
    EXPECT_EQ(simVr->SpTxtHelp->caption(), QStringLiteral("Testo di commento all'errore"));
    EXPECT_EQ(simVr->SpImgHelp->caption(), QStringLiteral("Foto di commento all'errore"));
    EXPECT_TRUE(simVr->LbInfoQuiz->text().contains(QStringLiteral("ERRORE, INVECE LA RISPOSTA")));
    EXPECT_FALSE(stored(second, "rsErrori").toBool());
    // A mistake in the normal sequence is recorded under two kinds, Normali and Errori, and both
    // carry the same time.
    EXPECT_EQ(stored(second, "dtErrori"), stored(second, "dtNormali"));

    // V leads from the correction to question 3 and must not count as an answer to it. C then has
    // to leave the form on that question, hence 3 and not 4 below.
    typeKey(Qt::Key_V);
    typeKey(Qt::Key_C);
    EXPECT_EQ(exercise().ProgressivoDomanda, 3) << "V left the correction, C is not a way on";
    EXPECT_FALSE(simVr->BtOkCommento->isVisible());
    EXPECT_FALSE(simVr->SpNoVF->isVisible());
    const QString answered = stored(second, "dtNormali").toString();

    // Worked out once for question 3 and used for both presses; asking again after the first would
    // give the answer to question 4.
    const int key = rightAnswer() ? Qt::Key_V : Qt::Key_F;
    // The guard runs on the wall clock: stretched, so that a busy machine's slow answer cannot
    // outlast it before the second key arrives.
    simVr->KeyDelay->setInterval(60000);
    typeKey(key);
    ASSERT_EQ(exercise().ProgressivoDomanda, 4);
    // Sent directly and not through typeKey, which would end the guard that this step tests.
    QTest::keyClick(simVr.get(), Qt::Key(key));
    EXPECT_EQ(exercise().ProgressivoDomanda, 4) << "a second key within 300 ms gives no answer";
    EXPECT_EQ(stored(second, "dtNormali").toString(), answered);

    boxes.pushAnswer(QStringLiteral("No"));
    // typeKey also ends the stretched guard, so Esc is not swallowed by it.
    typeKey(Qt::Key_Escape);
    ASSERT_EQ(boxes.shownDialogs().size(), 1);
    EXPECT_EQ(boxes.shownDialogs()[0].caption, QStringLiteral("Ritorno al menu principale"));
    EXPECT_TRUE(simVr->isVisible());
    EXPECT_TRUE(exercise().PermessoDiRispondere) << "No keeps the question";

    // The doubtful "false" needs no look at the right answer: the comment has to appear either
    // way, and the record goes under Dubbie with the result false.
    const int doubtful = exercise().IdDomandaAllievo;
    click(simVr->LbDubbF);
    EXPECT_TRUE(exercise().BloccoCommento) << "a doubtful answer shows its comment";
    EXPECT_FALSE(stored(doubtful, "dtDubbie").isNull());
    EXPECT_FALSE(stored(doubtful, "rsDubbie").toBool());
    click(simVr->BtOkCommento);
    EXPECT_EQ(exercise().ProgressivoDomanda, 5);
    EXPECT_TRUE(boxes.problems().isEmpty()) << boxes.problems().join('\n').toStdString();
}

TEST_F(QuizFormTest, KeysSpeakTheQuestionAndRepeatTheComment) {
    // The fake stands in for the real player and records the files it is told to play, so no sound
    // device is needed.
    ScopedFake<FakeAudioPlayer, platform::setAudioPlayer> player;
    BassAvviato = true;
    // The path ends in a slash because file names are appended to it as they are.
    installPaths().PathAud = folder.path() + QStringLiteral("Audio/");
    studentSession().InfoCustomAllievo.LinguaTxtDom = liItaliano;
    studentSession().InfoCustomAllievo.LinguaCommnt = liItaliano;
    startPractice();
    const auto field = [this](const char* name) {
        return session().CdsMaster().FieldByName(QLatin1String(name)).AsString();
    };
    // Creates an empty file, with its folder, and returns its name. Content is not needed, since
    // the test compares only the names handed to the fake player.
    const auto place = [](const QString& file) {
        QDir().mkpath(QFileInfo(file).path());
        QFile(file).open(QIODevice::WriteOnly);
        return file;
    };
    // Both names are built from the master's current record, so they have to be made after
    // startPractice and before the form moves to another question.
    const QString question =
        place(installPaths().PathAud + QStringLiteral("Italiano/it_IT_") + field("Audio1") + ".ogg");
    // The question number is padded to two digits: "7" becomes "007" and then "07", while "12"
    // becomes "0012" and then "12".
    const QString comment = place(installPaths().PathAud + QStringLiteral("Commenti/") + field("Blocco") + "_" +
                                  QStringLiteral("00%1").arg(field("Domanda").trimmed()).right(2) + ".ogg");

    typeKey(Qt::Key_A);
    EXPECT_EQ(player.fake.played, QStringList{question});
    typeKey(rightAnswer() ? Qt::Key_F : Qt::Key_V);
    ASSERT_TRUE(exercise().BloccoCommento);
    EXPECT_FALSE(player.fake.playing) << "the answer stops the reading";
    typeKey(Qt::Key_C);
    // value(1) yields an empty string when nothing more was played, so a missing comment fails the
    // comparison instead of reading past the end of the list.
    EXPECT_EQ(player.fake.played.value(1), comment) << "C repeats the comment";
    EXPECT_TRUE(exercise().BloccoCommento);
    const int corrected = exercise().ProgressivoDomanda;
    typeKey(Qt::Key_N);
    EXPECT_EQ(exercise().ProgressivoDomanda, corrected + 1);
    EXPECT_FALSE(exercise().BloccoCommento) << "N left the correction and, coming up, answered nothing";
    EXPECT_TRUE(exercise().PermessoDiRispondere);
    EXPECT_FALSE(player.fake.playing) << "the next question stops the comment";

    // The count of played files stands at 2, the question and its comment, and pressing A without
    // an audio language must not raise it.
    studentSession().InfoCustomAllievo.LinguaCommnt = LiNoAudio;
    typeKey(Qt::Key_A);
    EXPECT_EQ(player.fake.played.size(), 2) << "no audio language, nothing is read";
    BassAvviato = false;
}

TEST_F(QuizFormTest, FiguresAndPhotosAndTheirMissingFiles) {
    startPractice();
    // An empty name, a zero and a text that is no number all count as "no figure": the caption
    // says so, and no notice about a missing file appears.
    for (const QString& none : {QString(), QStringLiteral("0"), QStringLiteral("abc")}) {
        simVr->DisplayFigura(none);
        EXPECT_EQ(simVr->SpImgQuiz->caption(), QStringLiteral("Domanda senza figura")) << none.toStdString();
        EXPECT_FALSE(simVr->FiDomFigura->isVisible());
    }
    simVr->DisplayFigura(QStringLiteral("3"));
    EXPECT_EQ(simVr->SpImgQuiz->caption(), QStringLiteral("Figura 3"));
    EXPECT_TRUE(simVr->FiDomFigura->isVisible());
    EXPECT_FALSE(simVr->FiDomFigura->pixmap().isNull());

    simVr->DisplayFoto(QStringLiteral("1"));
    EXPECT_TRUE(simVr->FiComFigura->isVisible());
    EXPECT_EQ(simVr->FiComFigura->pixmap().width(), simVr->FiComFigura->width());
    // The photo takes the full width of its label and a height of width / 1.333, so a label 400
    // wide would give 300.
    EXPECT_EQ(simVr->FiComFigura->pixmap().height(), qRound(simVr->FiComFigura->width() / 1.333));
    simVr->DisplayFoto(QString());
    EXPECT_FALSE(simVr->FiComFigura->isVisible()) << "no photo, no fading: the picture goes";
    EXPECT_TRUE(boxes.shownDialogs().isEmpty());

    // A name with a blank before the number keeps it in the file name; the teacher's option hides
    // the notices.
    simVr->DisplayFigura(QStringLiteral(" 3"));
    EXPECT_EQ(simVr->SpImgQuiz->caption(), QStringLiteral("Figura 3"));
    // No photo has this number, so this is the second notice; the first came from the figure name
    // with the blank.
    simVr->DisplayFoto(QStringLiteral("999"));
    ASSERT_EQ(boxes.shownDialogs().size(), 2);
    EXPECT_EQ(boxes.shownDialogs()[0].text.toStdString(),
              (QStringLiteral("Attenzione il file della figura \"") + installPaths().PathSgn +
               QStringLiteral(" 3.JPG\" non esiste."))
                  .toStdString());
    EXPECT_EQ(boxes.shownDialogs()[1].text.toStdString(),
              (QStringLiteral("Attenzione il file della foto \"") + installPaths().PathFot +
               QStringLiteral("999.RKP\" non esiste."))
                  .toStdString());
    EXPECT_FALSE(simVr->FiDomFigura->isVisible());
    EXPECT_FALSE(simVr->FiComFigura->isVisible());
    // With the option on, the same two missing files must add no notice, so the count stays at 2.
    Opzioni.Param_EBase.SetParameter(QStringLiteral("PIgnoraFileExistFile"), QStringLiteral("Abilitata"));
    simVr->DisplayFigura(QStringLiteral(" 3"));
    simVr->DisplayFoto(QStringLiteral("999"));
    EXPECT_EQ(boxes.shownDialogs().size(), 2);
}

// The quiz form made ready while the menu waits (laid out, its panels drawn, the photo's backdrop
// made) shows the first question as a form that never was.
TEST_F(QuizFormTest, AFormMadeReadyAheadShowsTheSameFirstQuestion) {
    Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PImgsFormsFade"), QStringLiteral("Abilitata"));
    const auto firstQuestion = [this] {
        simVr->show();
        // In mixed order by difficulty: the same first question every time.
        studentSession().TipoOrdineSq = toMista;
        // Both pictures start from question 1 of the same sequence, so they can be compared pixel
        // by pixel.
        simVr->CaricaDomanda(1, tsDifficile);
        QCoreApplication::processEvents();
        // The date and time would differ between the two pictures, so they are cleared just before
        // the form is grabbed.
        simVr->JfL_DATAORA->clear();
        return simVr->grab().toImage();
    };
    const QImage neverReady = firstQuestion();
    ASSERT_FALSE(neverReady.isNull());
    const int shownId = exercise().IdDomandaAllievo;

    // A new form brings a new session with no archive open, so student 1's is opened again below.
    // From here on session() and exercise() refer to the new form.
    simVr = std::make_unique<TFormSimVr>();
    ASSERT_TRUE(session().ApriArchivioAllievo(1, true, mqAuto));
    simVr->prepareFirstPicture();
    EXPECT_FALSE(simVr->isVisible());
    // The ids are compared as well, further down, so that a different question is not mistaken for
    // a drawing fault.
    EXPECT_EQ(firstQuestion(), neverReady);
    EXPECT_EQ(exercise().IdDomandaAllievo, shownId);
}

TEST_F(QuizFormTest, ThirtyAnswersBringTheBlockCheck) {
    // The three settings differ in how the check appears: a panel that leaves by itself, a panel
    // that waits for a click, and a message box.
    for (const char* word : {"Temporizzata", "Abilitata", "Finestra"}) {
        SCOPED_TRACE(word);
        Opzioni.Param_EBase.SetParameter(QStringLiteral("PStopVerificaSk"), QLatin1String(word));
        startPractice();
        // The thirtieth answer must lead to a thirty-first question, or the form could not go on
        // after the check.
        ASSERT_GE(archive().RecordCount(), 31);
        // One wrong answer and 28 right ones make 29, so the check must not have come yet. The
        // answer after them completes the block with exactly one error.
        click(answerButton(false));
        click(simVr->BtOkCommento);
        for (int n = 2; n <= 29; ++n)
            click(answerButton(true));
        EXPECT_FALSE(simVr->SpPopupFineSk->isVisible());
        ASSERT_EQ(exercise().ProgressivoScheda, 1);

        // Only this setting asks through a message box, and it does so during the thirtieth click,
        // so its answer has to be waiting beforehand.
        if (QLatin1String(word) == QLatin1String("Finestra"))
            boxes.pushAnswer(QStringLiteral("Continua"));
        click(answerButton(true));
        EXPECT_EQ(exercise().ProgressivoDomanda, 31);
        // The block number has gone up and the error count starts again at 0; the error of the
        // finished block is found only in the figures shown.
        EXPECT_EQ(exercise().ProgressivoScheda, 2);
        EXPECT_EQ(exercise().ErroriPerScheda, 0);
        BlockCheckPanel* panel = simVr->SpPopupFineSk;
        if (QLatin1String(word) == QLatin1String("Finestra")) {
            ASSERT_EQ(boxes.shownDialogs().size(), 1);
            EXPECT_EQ(boxes.shownDialogs()[0].caption, QStringLiteral("Verifica scheda svolta"));
            EXPECT_TRUE(boxes.shownDialogs()[0].text.contains(QStringLiteral("Totale errori commessi: 1 su 1 scheda.")))
                << boxes.shownDialogs()[0].text.toStdString();
            EXPECT_FALSE(panel->isVisible());
            // What follows concerns the sliding panel, which this setting does not use.
            continue;
        }
        ASSERT_TRUE(panel->isVisible());
        EXPECT_TRUE(panel->slidIn());
        EXPECT_EQ(panel->x(), panel->targetLeft());
        EXPECT_TRUE(panel->LbPopupFineSk->text().contains(QStringLiteral("1&nbsp;errori")));
        // Only the timed panel runs its own timer and invites the student to carry on; the other
        // tells him to click.
        const bool timed = QLatin1String(word) == QLatin1String("Temporizzata");
        EXPECT_EQ(panel->TimerSkOff->isActive(), timed);
        EXPECT_EQ(panel->LbCaption2FineSk->text(),
                  timed ? QStringLiteral("Rispondi pure alla domanda corrente")
                        : QStringLiteral("Cliccare qui per proseguire con l'esercitazione"));
        click(answerButton(true));
        EXPECT_FALSE(panel->isVisible()) << "an answer takes the panel out";
        click(simVr->LbInfoQuiz);
        EXPECT_TRUE(panel->isVisible()) << "a click on the strip shows the figures again";
        click(panel);
        EXPECT_FALSE(panel->isVisible());
        // Hidden so that the next setting starts from a new show of the form.
        simVr->hide();
    }
    EXPECT_TRUE(boxes.problems().isEmpty()) << boxes.problems().join('\n').toStdString();
}

TEST_F(QuizFormTest, CorrezioneOpensTheReviewOfTheScoredSheet) {
    // The review's buttons take no click in the double-click interval after they appear.
    ScopedFakeClock clock;
    // Moves the fake clock past the interval in which new buttons ignore clicks, without any real
    // waiting.
    const auto settle = [&] { clock.clock.advanceMs(QApplication::doubleClickInterval()); };
    Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PEnableMenuInterno"), QStringLiteral("Disabilitata"));
    auto sheet = std::make_unique<TFormSchedaEsame>();
    int menus = 0;
    int sheets = 0;
    bool ended = false;
    // The menu chooses the exam; the first sheet is answered with two errors, at 4 and 9, and ended
    // with "Correzione"; a second one, if any, is left with "Uscita" for the menu, which logs out.
    QTimer poll;
    // Works through the windows as they come up. During the review neither the menu nor the sheet
    // is visible, so ticks do nothing until "Nuova" opens another sheet.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (menu->isVisible()) {
            ++menus;
            for (int key : menus == 1 ? QList<int>{Qt::Key_7, Qt::Key_Return} : QList<int>{Qt::Key_Escape})
                releaseKey(menu.get(), key);
        } else if (sheet->isVisible() && sheet->TimerSim->isActive() && sheets == 1 && ended) {
            ++sheets;
            boxes.pushAnswer(QStringLiteral("Uscita"));
            sheet->Bt_FineSk->click();
            sheet->BtConferma->click();
        } else if (sheet->isVisible() && sheet->TimerSim->isActive() && !ended) {
            ended = true;
            ++sheets;
            SchedaEsameModel& model = *sheet->modello();
            // The question has to be displayed before svoltaGiusta() is read, as both that and the
            // answer given refer to the current one. The comparison turns the right answer round
            // for 4 and 9 only: if V is right, question 3 gets V and question 4 gets F.
            for (int q = 1; q <= model.NumDomXSkd_Sim; ++q) {
                model.VisualizzaDomandaEsame(q);
                const bool vero = (model.svoltaGiusta() == QLatin1String("V")) != (q == 4 || q == 9);
                model.BtVeroFalsoClick(vero ? QStringLiteral("V") : QStringLiteral("F"), true);
            }
            boxes.pushAnswer(QStringLiteral("Correzione"));
            sheet->Bt_FineSk->click();
            sheet->BtConferma->click();
        }
    });
    poll.start(0);
    simVr->GotoMenuGenerale();
    ASSERT_TRUE(ended);
    // The call may return before the review has shown its first error, so its caption is waited
    // for; the 4 in brackets is the question's place in the sheet.
    ASSERT_TRUE(QTest::qWaitFor([this] { return simVr->SpDomEsame->caption().endsWith(QStringLiteral("(4)")); }));

    EXPECT_EQ(menus, 1) << "the review, not the menu, follows the sheet";
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(simVr->isVisible());
    // The caption counts errors and not questions: error 1 of 2, which is question 4 of the sheet.
    EXPECT_EQ(simVr->SpDomEsame->caption(), QStringLiteral("Revisione errore della domanda n. 1/2 (4)"));
    for (QPushButton* menu : {simVr->MenuGenerale, simVr->MenuOrdinamento, simVr->MenuProgram})
        EXPECT_GE(menu->width(), menu->sizeHint().width()) << "its caption shows whole";
    const TDomandaEsame& fourth = session().ArrDomandeEsame()[4];
    EXPECT_EQ(exercise().IdDomandaAllievo, fourth.IdMaster);
    EXPECT_EQ(simVr->TbRispostaV->isChecked(), fourth.Svolta == QLatin1String("V")) << "the answer given shows";
    EXPECT_TRUE(simVr->LbInfoQuiz->text().contains(QStringLiteral("ERRORE, INVECE LA RISPOSTA")));
    EXPECT_TRUE(simVr->BtErrorSimPre->isVisible());
    EXPECT_TRUE(simVr->BtErrorSimPost->isVisible() && simVr->BtErrorSimPost->isEnabled());

    // The review only displays. A click on the other answer must change neither the stored error
    // time nor the button that stays pressed.
    const QVariant before = stored(fourth.IdMaster, "dtErrori");
    click(fourth.Svolta == QLatin1String("V") ? simVr->TbRispostaF : simVr->TbRispostaV);
    EXPECT_EQ(stored(fourth.IdMaster, "dtErrori"), before) << "the scored sheet takes no answer";
    EXPECT_EQ(simVr->TbRispostaV->isChecked(), fourth.Svolta == QLatin1String("V"));

    EXPECT_FALSE(simVr->BtErrorSimPre->icon().isNull()) << "an arrow tells back from forth";
    EXPECT_FALSE(simVr->BtErrorSimPost->icon().isNull());
    EXPECT_EQ(simVr->BtErrorSimPre->text(), simVr->BtErrorSimPost->text());
    // The arrows have only just appeared and would drop the click without this step.
    settle();
    click(simVr->BtErrorSimPost);
    EXPECT_EQ(simVr->SpDomEsame->caption(), QStringLiteral("Revisione errore della domanda n. 2/2 (9)"));
    EXPECT_EQ(exercise().IdDomandaAllievo, session().ArrDomandeEsame()[9].IdMaster);
    // On the last error there is nothing further to go to, so the forward arrow gives way to the
    // button for a new sheet.
    EXPECT_TRUE(simVr->BtNuovaSchedaEsame->isVisible()) << "the demo archive can give another sheet";
    EXPECT_FALSE(simVr->BtErrorSimPost->isVisible());

    // The key goes back to the first error; there the back arrow disappears while "Nuova" stays.
    typeKey(Qt::Key_Left);
    EXPECT_EQ(simVr->SpDomEsame->caption(), QStringLiteral("Revisione errore della domanda n. 1/2 (4)"));
    EXPECT_FALSE(simVr->BtErrorSimPre->isVisible());
    EXPECT_TRUE(simVr->BtNuovaSchedaEsame->isVisible());

    // No settle() here on purpose: the button has just come up, and this click has to be ignored.
    click(simVr->BtNuovaSchedaEsame);
    EXPECT_EQ(sheets, 1) << "a click on \"Nuova\" just shown where the back button was is dropped";
    EXPECT_TRUE(simVr->SpDomEsame->isVisible());
    settle();
    // This click runs the second sheet and the menu after it before it returns, so the timer may
    // be stopped only afterwards; without it nobody would answer those windows.
    click(simVr->BtNuovaSchedaEsame);
    poll.stop();
    EXPECT_EQ(sheets, 2) << "\"Nuova\" starts another sheet";
    EXPECT_EQ(menus, 2) << "after which the menu comes back";
    EXPECT_FALSE(simVr->SpDomEsame->isVisible());
    EXPECT_TRUE(boxes.problems().isEmpty()) << boxes.problems().join('\n').toStdString();
}

} // namespace
