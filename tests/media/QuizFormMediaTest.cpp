/*
 * Presses the quiz form's buttons and checks what reaches the video window, the textbook, the
 * results window and the topic chooser. The form runs on a real demo archive, while the hooks
 * replace its surroundings: the video goes to a fake that records each plan, and other hooks are
 * set by the tests that need them. Where a press opens a window or a message box, the answer or a
 * timer is prepared beforehand, because the press itself waits for it. Expected clips follow from
 * the fields of the current master record, so the record has to be set before the press.
 */
#include "MediaFixture.h"

#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "dataset/ClientDataSet.h"
#include "engine/ClipPlayback.h"
#include "packages/JfPkgImages.h"
#include "platform/ClipMask.h"
#include "quiz/EngineForms.h"
#include "quiz/FormArgomenti.h"
#include "quiz/FormSimVr.h"
#include "shell/LoginLinks.h"
#include "students/QuizFiles.h"
#include "support/DemoTreeFixture.h"
#include "support/ScopedOption.h"
#include "textbook/FormLibro.h"
#include "widgets/BadgeButton.h"
#include "widgets/SmoothPanel.h"

#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QTimer>

#include <memory>

namespace {

// Records what the quiz form asks of the video window; the clip it gets is read to the end.
class FakeQuizVideo : public TQuizVideo {
public:
    // Takes over the clip, which is gone when this returns; only the bytes read from it stay in
    // served. It always reports success, so the form goes on as if the clip were on show.
    bool startClip(std::unique_ptr<platform::MaskedClipReader> clip, const TClipPlan& plan, const QRect& area,
                   QString&) override {
        plans.append(plan);
        served = clip->readAll();
        this->area = area;
        showing = true;
        return true;
    }
    bool clipShowing() const override { return showing; }
    void replayClip() override { ++replays; }
    // Counts each call, even when nothing is showing, so tests compare the count before and after
    // a step.
    void closeClip() override {
        ++closes;
        showing = false;
    }

    QList<TClipPlan> plans;
    QByteArray served;
    QRect area;
    bool showing = false;
    int replays = 0;
    int closes = 0;
};

// The quiz form on the small demo tree with student 1 of the car licence, its master on the first
// statement; clips come from the test's clip folders and go to a fake video window.
class QuizFormMediaTest : public MediaTest {
protected:
    // The order matters: the form needs the built demo tree, and the student's archive has to be
    // created and opened before the master can be placed on its first record.
    void SetUp() override {
        MediaTest::SetUp();
        demoTree = std::make_unique<DemoTreeFixture>(folder);
        ASSERT_TRUE(demoTree->built()) << demoTree->error().toStdString();
        form = std::make_unique<TFormSimVr>();
        form->Session().noticeDelays.beforeRebuild = 1;
        studentSession().ModoQuiz = mqAuto;
        OperateMode = omStandAlone;
        studentSession().CodiceAllievo = 1;
        ASSERT_TRUE(form->Session().CreaNuovoAllievo(1, mqAuto));
        studentSession().ArchivioAllievoAperto = form->Session().ApriArchivioAllievo(1, true, mqAuto);
        ASSERT_TRUE(studentSession().ArchivioAllievoAperto);
        master().First();
        form->hooks.video = &video;
        // The caption the tests expect back once a clip is closed.
        form->SpImgHelp->setCaption(QStringLiteral("Foto di aiuto/commento"));
    }
    void TearDown() override {
        // The form holds a pointer to video, which is declared after it and would be destroyed
        // first. Releasing the form here keeps that pointer valid for its whole life, and comes
        // before the globals are reset.
        form.reset();
        MediaTest::TearDown();
    }

    ClientDataSet& master() { return form->Session().CdsMaster(); }
    QString field(const char* name) { return master().FieldByName(QLatin1String(name)).AsString(); }
    // Changes the current record only, so the fields belong to whichever statement the master
    // stands on.
    void setFields(const QList<QPair<QString, QString>>& values) {
        ASSERT_TRUE(master().Edit());
        for (const auto& [name, value] : values)
            master().FieldByName(name).SetAsString(value);
        ASSERT_TRUE(master().Post());
    }
    // A clip stored masked, with a recognisable body.
    QString storeMasked(const QString& fileName) {
        const QByteArray body = QByteArrayLiteral("....clip ") + fileName.toUtf8();
        // The mask is chosen by the file name, so the name must carry its real stored extension
        // (.RKS, .RKV or .RKA).
        writeFile(fileName, platform::clipMaskForStored(fileName)->mask + body);
        return fileName;
    }
    // Reads the block and question of the current record, so its result changes when the master
    // moves.
    QString explanationFile() {
        return installPaths().PathVid + QStringLiteral("Explain/") + field("Blocco") + QLatin1Char('_') +
               field("Domanda") + QStringLiteral("_00.RKS");
    }

    ScopedOption aiuto{Opzioni.Param_EBase, QStringLiteral("PVisualizzaAiuto"), QStringLiteral("Abilitato")};
    ScopedOption noFade{Opzioni.Param_EDisplay, QStringLiteral("PImgsFormsFade"), QStringLiteral("Disabilitata")};
    std::unique_ptr<DemoTreeFixture> demoTree;
    std::unique_ptr<TFormSimVr> form;
    FakeQuizVideo video;
};

// Runs the video button through the situations that choose a different clip, then checks replay,
// closing and that no stored file was altered.
TEST_F(QuizFormMediaTest, VideoButtonPlaysTheClipOfTheMomentAndLeavesTheStoredClipsAsTheyWere) {
    // Video2 with Edl2 "10/50" gives clip 8 from 10 to 50; Video3 has no marks here, so clip 9 is
    // expected with 0 and 0.
    setFields({{"Video2", "8"}, {"Edl2", "10/50"}, {"Video3", "9"}, {"Figura", "659"}});
    storeMasked(explanationFile());
    storeMasked(installPaths().PathVid + QStringLiteral("Flm8.RKS"));
    storeMasked(installPaths().PathVid + QStringLiteral("Flm9.RKV"));
    storeMasked(installPaths().PathCrs + QStringLiteral("Crs657.RKA"));
    // Taken once all clips are stored, so that any file changed, added or removed by playing shows
    // in the comparison at the end.
    const auto before = checksums(folder.path() + QStringLiteral("clips/"));

    // The crossroads table of the crossroads window knows figure 659 and the crossroads it animates.
    const TCrossroadsTable table = [](const QString& incrocio, int& start, int& end) {
        if (incrocio != QLatin1String("659") && incrocio != QLatin1String("657"))
            return false;
        // Both numbers have three characters, so start is 4 for either. Only end tells them apart:
        // 120 proves that the row of crossroads 657 was used, where the figure's own row would
        // give 99.
        start = incrocio.size() + 1;
        end = incrocio == QLatin1String("657") ? 120 : 99;
        return true;
    };
    // The inputs are the correction state, the help option and whether the form has a crossroads
    // table; the rest is the plan expected from them.
    struct Case {
        const char* name;
        bool correction;
        const char* help;
        bool crossroadsTable;
        QString played;
        QString title;
        int start, end;
    };
    // The played name carries the extension of the real format: .RKS becomes .MP4, .RKV becomes
    // .MPG and .RKA becomes .AVI.
    const QList<Case> cases = {
        {"help shown", false, "Abilitato", false, installPaths().PathVid + "Flm8.MP4", "Video di aiuto", 10, 50},
        {"help hidden", false, "Disabilitato", false, installPaths().PathVid + "Flm9.MPG", "Video di ripasso", 0, 0},
        {"correction", true, "Abilitato", false, explanationFile().replace(".RKS", ".MP4"),
         "Video di commento all'errore", 0, 0},
        {"correction of a crossroads", true, "Abilitato", true, installPaths().PathCrs + "Crs657.AVI",
         "Precedenza animata [Click sull'animazione]", 4, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opzioni.Param_EBase.SetParameter(QStringLiteral("PVisualizzaAiuto"), QLatin1String(c.help));
        form->Exercise().BloccoCommento = c.correction;
        // Set in each round, since the form is shared by the cases and would otherwise keep the
        // table of the one before.
        form->hooks.tabellaIncroci = c.crossroadsTable ? table : TCrossroadsTable();
        // Only the plans are cleared; the replay and close counters run on through the cases and
        // are compared by difference.
        video.plans.clear();

        form->BtVideo->click();
        ASSERT_EQ(video.plans.size(), 1);
        const TClipPlan& plan = video.plans.first();
        EXPECT_EQ(plan.file.played, c.played);
        EXPECT_EQ(plan.title, c.title);
        EXPECT_EQ(plan.start, c.start);
        EXPECT_EQ(plan.end, c.end);
        // The stored file starts with mask, but the bytes served must start with standard: the
        // form has to pass on the reader and not the raw file.
        EXPECT_TRUE(video.served.startsWith(platform::clipMaskForStored(plan.file.existing)->standard));
        EXPECT_EQ(video.area.size(), form->FiComFigura->size());
        EXPECT_EQ(form->SpImgHelp->caption(), c.title);

        // While it shows, the button plays it again from its start instead of opening another.
        const int replays = video.replays;
        form->BtVideo->click();
        // Still one plan: the second press must not reach startClip.
        EXPECT_EQ(video.plans.size(), 1);
        EXPECT_EQ(video.replays, replays + 1);

        // Opening another window closes the clip and gives the photo panel its caption back.
        const int closes = video.closes;
        form->BtLibro->click();
        EXPECT_EQ(video.closes, closes + 1);
        EXPECT_EQ(form->SpImgHelp->caption(), QStringLiteral("Foto di aiuto/commento"));
    }
    // A clip on show goes with the quiz form.
    form->show();
    form->BtVideo->click();
    ASSERT_TRUE(video.showing);
    // Hiding alone must close the clip, with no other button pressed.
    form->hide();
    EXPECT_FALSE(video.showing);
    EXPECT_EQ(form->SpImgHelp->caption(), QStringLiteral("Foto di aiuto/commento"));
    EXPECT_TRUE(boxes.shownDialogs().isEmpty());
    EXPECT_EQ(checksums(folder.path() + QStringLiteral("clips/")), before);
}

// Covers two failures with different outcomes: without a file nothing is played, while without
// crossroads marks the clip still plays in full.
TEST_F(QuizFormMediaTest, MissingClipIsReportedAndMissingCrossroadsIsPlayedWithoutMarks) {
    form->Exercise().BloccoCommento = true;
    // Queued before the press, because the message box opens and is answered during click().
    boxes.pushAnswer(QStringLiteral("Ok"));
    form->BtVideo->click();
    EXPECT_TRUE(video.plans.isEmpty());
    ASSERT_EQ(boxes.shownDialogs().size(), 1);
    EXPECT_TRUE(boxes.shownDialogs().first().text.contains(
        QStringLiteral("È avvenuto un errore durante la riproduzione del video.")));
    EXPECT_EQ(form->SpImgHelp->caption(), QStringLiteral("Foto di aiuto/commento"));

    // The table knows the figure but not the crossroads it animates: reported, then played anyway.
    setFields({{"Figura", "659"}});
    storeMasked(installPaths().PathCrs + QStringLiteral("Crs657.RKA"));
    // Start and end are written even when the lookup fails. The plan below must still have 0 and
    // 0, which shows that the values of a failed lookup are dropped.
    form->hooks.tabellaIncroci = [](const QString& incrocio, int& start, int& end) {
        start = 7;
        end = 70;
        return incrocio == QLatin1String("659");
    };
    boxes.pushAnswer(QStringLiteral("Ok"));
    form->BtVideo->click();
    // The recorder keeps the earlier box, so the new one is the second.
    ASSERT_EQ(boxes.shownDialogs().size(), 2);
    EXPECT_TRUE(boxes.shownDialogs().last().text.contains(
        QStringLiteral("Errore durante la visualizzazione della procedenza animata.")));
    ASSERT_EQ(video.plans.size(), 1);
    EXPECT_EQ(video.plans.first().start, 0);
    EXPECT_EQ(video.plans.first().end, 0);
    EXPECT_TRUE(boxes.problems().isEmpty());
}

TEST_F(QuizFormMediaTest, BookButtonOpensTheBookOnTheStatementsPage) {
    TJfPkgImages book;
    QString error;
    ASSERT_TRUE(book.LoadFromFile(installPaths().PathLib + MasterFilesForModeQuiz(mqAuto).book, &error))
        << error.toStdString();
    ASSERT_GE(book.Images()->Count(), 2);
    // Pages are addressed by their Id, not by their position in the book.
    const int secondPage = book.Images()->GetItems(1)->Id();
    setFields({{"Libro1", QString::number(secondPage)}});
    form->hooks.mostraLibro = [&book](int pagina) { ApriLibro(&book, pagina); };

    // Presses a button and returns the page the book showed. The click is expected to return only
    // after the book has closed, so a repeating timer reads the page and presses exit while the
    // window is up. The starting value -2 means the book never appeared, which keeps it apart from
    // -1, the book opened on no page.
    const auto pageOpened = [](QPushButton* button) {
        int page = -2;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (liveForm<TFormLibro>() && liveForm<TFormLibro>()->isVisible()) {
                page = liveForm<TFormLibro>()->NumeroPagBook();
                liveForm<TFormLibro>()->BtExitLib->click();
            }
        });
        check.start(0);
        button->click();
        EXPECT_EQ(liveForm<TFormLibro>(), nullptr);
        return page;
    };
    for (QPushButton* button : {form->BtLibro, form->BtCorrErrLib})
        EXPECT_EQ(pageOpened(button), secondPage) << button->objectName().toStdString();
    // A page reference that is no number opens the book on no page.
    setFields({{"Libro1", QStringLiteral("abc")}});
    EXPECT_EQ(pageOpened(form->BtLibro), -1);
}

TEST_F(QuizFormMediaTest, ResultsButtonOpensTheResultsOfThePracticeAndKeepsTheQuestion) {
    // Moves off the first record, and the hook below jumps to the last one, so the final Id check
    // passes only if the form puts the master back.
    master().Next();
    const int question = master().FieldByName(QStringLiteral("Id")).AsInteger();
    QList<int> contexts;
    form->hooks.mostraRisultati = [&](int entryContext) {
        contexts.append(entryContext);
        master().Last();
    };
    for (TTipoSequenza kind : {tsDifficile, tsErrore}) {
        studentSession().TipoSequenza = kind;
        form->BtStatistiche->click();
    }
    // Difficult questions open context 2 and errors context 0, in the order of the loop.
    EXPECT_EQ(contexts, QList<int>({2, 0}));
    EXPECT_EQ(master().FieldByName(QStringLiteral("Id")).AsInteger(), question);

    // An exception from the hook must end as a message box and not escape from the click.
    form->hooks.mostraRisultati = [](int) { throw std::runtime_error("finestra non creata"); };
    boxes.pushAnswer(QStringLiteral("Ok"));
    form->BtStatistiche->click();
    ASSERT_EQ(boxes.shownDialogs().size(), 1);
    EXPECT_TRUE(boxes.shownDialogs().first().text.contains(
        QStringLiteral("È avvenuto un errore durante l'apertura della finestra dei risultati.")));
}

// Loads a question in topic order, which brings up the topic chooser, and answers it from a timer
// while CaricaDomanda waits.
TEST_F(QuizFormMediaTest, TopicChooserWithTheInnerMenuLeavesTheResultsButtonDisabled) {
    ScopedOption innerMenu(Opzioni.Param_EDisplay, QStringLiteral("PEnableMenuInterno"), QStringLiteral("Abilitata"));
    TFormArgomenti chooser;
    studentSession().TipoOrdineSq = toArgSequenziale;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (chooser.isVisible()) {
            // Stopped before the clicks, so that a further tick cannot press the topic button a
            // second time.
            answer.stop();
            chooser.topicButtons.first()->click();
            chooser.ArkOK->click();
        }
    });
    answer.start(0);
    form->CaricaDomanda(1, tsNormale);
    // The first topic button stands for bit 1, not bit 0, so the chosen set is 1 << 1 = 2.
    EXPECT_EQ(chooser.ArgomentiScelti, TTopicSet(1u << 1));
    EXPECT_FALSE(form->BtStatistiche->isEnabled());
}

TEST_F(QuizFormMediaTest, PressOnACorrectionMovesOnExceptOnAButton) {
    registerEngineForms();
    form->show();
    // Lets the window be shown and laid out before widget positions are turned into screen
    // positions.
    QCoreApplication::processEvents();
    // Returns true when the press ended the correction. The state is set anew each time, since an
    // earlier press may have cleared it. clickUnlockCommento gets no position, so the cursor
    // itself is moved to the middle of the widget first.
    const auto pressAt = [this](QWidget* widget) {
        form->Exercise().ProgressivoDomanda = 1;
        form->Exercise().BloccoCommento = true;
        QCursor::setPos(widget->mapToGlobal(widget->rect().center()));
        loginLinks().clickUnlockCommento();
        return !form->Exercise().BloccoCommento;
    };
    // Made visible explicitly, so that there is a button under the cursor for this press.
    form->BtVideo->show();
    EXPECT_FALSE(pressAt(form->BtVideo));
    EXPECT_FALSE(pressAt(form->BtLibro));
    EXPECT_TRUE(pressAt(form->FiComFigura));
    form->hide();
}

} // namespace
