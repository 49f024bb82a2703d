/*
 * Drives the quiz form through its own widgets: its layout, the way to and from the main menu, the
 * opening of the student's archive, the question on closing and the exam sheet. The menu and the
 * sheet block their caller, so the tests act on them from callbacks that run meanwhile and check
 * the form and the global state once the call has returned. Answers to message boxes are queued
 * before the action that raises the box.
 */
#include "MenuFixture.h"

#include "engine/FormSchedaEsame.h"
#include "shell/QuizFiles.h"
#include "widgets/SmoothPanel.h"

#include <QFile>
#include <QPushButton>
#include <QTextBrowser>

namespace {

class QuizFormTest : public MenuTest {};

TEST_F(QuizFormTest, LayoutFollowsScreenModeAndInternalMenu) {
    struct Case {
        TvtScreenMode mode;
        const char* internalMenu;
        int leftWidth, imageHeight, topHeight;
    };
    // With the internal menu enabled the top panel shrinks from 64 to 3 and, in wide mode, the
    // image from 441 to 370.
    const Case cases[] = {
        {smNormal, "Disabilitata", 547, 381, 64},
        {smWide, "Disabilitata", 712, 441, 64},
        {smWide, "Abilitata", 712, 370, 3},
        {smFilm, "Abilitata", 808, 370, 3},
    };
    for (const Case& c : cases) {
        // Set before the layout call, because the heights expected from it depend on this
        // parameter.
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PEnableMenuInterno"), QLatin1String(c.internalMenu));
        simVr->AdattaLayoutSchermo(c.mode);
        EXPECT_EQ(simVr->PnLeft->width(), c.leftWidth) << c.mode;
        EXPECT_EQ(simVr->SpImgQuiz->height(), c.imageHeight) << c.mode;
        EXPECT_EQ(simVr->SpImgHelp->height(), c.imageHeight) << c.mode;
        EXPECT_EQ(simVr->PanelTop->height(), c.topHeight) << c.mode;
        // QRect's bottom() is the last row inside the rectangle, so 8 leaves seven free rows: an
        // image at y 0 with height 381 ends at row 380 and the text starts at 388.
        EXPECT_EQ(simVr->SpTxtQuiz->y(), simVr->SpImgQuiz->geometry().bottom() + 8) << c.mode;
        // isVisibleTo() asks whether the button would show along with its panel, so the check does
        // not need the form on screen.
        EXPECT_EQ(simVr->BtCorrMenu->isVisibleTo(simVr->SpDomEsame), c.topHeight == 3) << c.mode;
    }
}

TEST_F(QuizFormTest, MenuChoiceShowsTheFirstQuestionAndTheMenuButtonGoesBack) {
    whileModal(
        menu.get(),
        [this] {
            for (int key : {Qt::Key_1, Qt::Key_6, Qt::Key_Return})
                releaseKey(menu.get(), key);
        },
        [this] { simVr->GotoMenuGenerale(); });
    EXPECT_TRUE(simVr->isVisible());
    EXPECT_EQ(TipoSequenza, tsNormale);
    EXPECT_EQ(simVr->SpTxtQuiz->caption(), QStringLiteral("Domande normali miste"));
    EXPECT_FALSE(simVr->MemoDom->toPlainText().trimmed().isEmpty());
    EXPECT_EQ(simVr->ProgressivoDomanda, 1);

    // Escape in the menu logs the student out, which has to hide the form and close the archive as
    // well.
    whileModal(
        menu.get(), [this] { releaseKey(menu.get(), Qt::Key_Escape); }, [this] { simVr->BtMenu->click(); });
    EXPECT_FALSE(simVr->isVisible());
    EXPECT_FALSE(ArchivioAllievoAperto);
}

TEST_F(QuizFormTest, ActivationOpensTheExistingArchiveAndBuildsOnlyAMissingOne) {
    ASSERT_EQ(answerTopic(QString(), QStringLiteral("Normali"), 2), 2);
    ASSERT_TRUE(session().SaveDatabaseAllievo());
    // The archive on disk already holds two answers. Clearing the flag makes the next activation
    // open it again, and a rebuilt, empty one would give 0 in the count below.
    ArchivioAllievoAperto = false;
    simVr->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(ArchivioAllievoAperto);
    int done = 0;
    for (archive().First(); !archive().Eof(); archive().Next())
        done += archive().FieldByName(QStringLiteral("dtNormali")).IsNull() ? 0 : 1;
    EXPECT_EQ(done, 2); // the answers are still there
    simVr->hide();

    ArchivioAllievoAperto = false;
    CodiceAllievo = 2;
    // Student 2 must start without a file, or finding one after the activation would prove
    // nothing.
    ASSERT_FALSE(QFile::exists(GetNameArkAllievo(2)));
    simVr->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ArchivioAllievoAperto);
    EXPECT_TRUE(QFile::exists(GetNameArkAllievo(2)));
    simVr->hide();
}

TEST_F(QuizFormTest, CloseAsksAndNoKeepsTheForm) {
    simVr->show();
    QCoreApplication::processEvents();
    // close() does not return until the box has been answered, so the answer has to be waiting
    // beforehand.
    boxes.pushAnswer(QStringLiteral("No"));
    EXPECT_FALSE(simVr->close());
    EXPECT_TRUE(simVr->isVisible());
    boxes.pushAnswer(QStringLiteral("Si"));
    EXPECT_TRUE(simVr->close());
    ASSERT_EQ(boxes.shownDialogs().size(), 2);
    EXPECT_EQ(boxes.shownDialogs()[0].caption, QStringLiteral("Uscita da Vantorigo"));
}

TEST_F(QuizFormTest, ExamChoiceOpensAComposedSheetAndComesBackToTheMenu) {
    Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PEnableMenuInterno"), QStringLiteral("Disabilitata"));
    auto sheet = std::make_unique<TFormSchedaEsame>();
    int menus = 0;
    int composed = 0;
    bool sheetSeen = false;
    // Each time a modal window comes up: the first menu chooses the exam, the sheet (once its
    // countdown runs) is ended with "Uscita", and the menu it returns to logs out.
    QTimer poll;
    // A timer of 0 ms also fires inside the event loops of modal windows. That is how one handler
    // reaches the menu, the sheet and the second menu while GotoMenuGenerale() is still blocking.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (menu->isVisible()) {
            ++menus;
            const QList<int> keys = menus == 1 ? QList<int>{Qt::Key_7, Qt::Key_Return} : QList<int>{Qt::Key_Escape};
            for (int key : keys)
                releaseKey(menu.get(), key);
        } else if (sheet->isVisible() && sheet->TimerSim->isActive() && !sheetSeen) {
            // Set before the clicks so that later polls leave the sheet alone and its questions
            // are counted only once.
            sheetSeen = true;
            // The array is read from index 1 to 30, and it is read before the sheet is ended. A
            // question counts as composed when its IdMaster is above 0.
            for (int q = 1; q <= 30; ++q)
                composed += session().ArrDomandeEsame()[q].IdMaster > 0 ? 1 : 0;
            boxes.pushAnswer(QStringLiteral("Uscita"));
            sheet->Bt_FineSk->click();
            sheet->BtConferma->click();
        }
    });
    poll.start(0);
    simVr->GotoMenuGenerale();
    poll.stop();

    EXPECT_TRUE(sheetSeen);
    EXPECT_EQ(TipoSequenza, tsEsame);
    EXPECT_EQ(composed, 30);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(menus, 2) << "back to the main menu after the sheet";
    ASSERT_FALSE(boxes.shownDialogs().isEmpty());
    EXPECT_TRUE(boxes.shownDialogs().front().buttons.contains(QStringLiteral("Uscita")));
    EXPECT_TRUE(boxes.problems().isEmpty()) << boxes.problems().join('\n').toStdString();
}

} // namespace
